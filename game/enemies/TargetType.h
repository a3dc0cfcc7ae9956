#pragma once
// The kinds of target weapons pick their damage by.

#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/assets/Reflect.h"

namespace Data::Contracts {

// No damageable reports Other; weapons treat it like Obstacle.
enum class TargetType : int32_t { Creature = 0, Obstacle = 1, ProtectiveElement = 2, Other = 3 };

// Base damage by target type for weapons that carry one value per kind (beam and area hands):
// creatures take `creatureDamage`, protective elements `protectionDamage`, anything else
// `obstacleDamage`. Per-second values; the caller multiplies by the step time.
inline float GetDamageFor(TargetType type, float creatureDamage, float protectionDamage,
                          float obstacleDamage) {
    switch (type) {
        case TargetType::Creature:
            return creatureDamage;
        case TargetType::ProtectiveElement:
            return protectionDamage;
        default:
            return obstacleDamage;
    }
}

}  // namespace Data::Contracts

template <>
struct Engine::Assets::EnumInfo<Data::Contracts::TargetType> {
    using E = Data::Contracts::TargetType;
    static constexpr std::string_view What = "target type";
    static constexpr std::pair<E, std::string_view> Names[] = {{E::Creature, "Creature"},
                                                               {E::Obstacle, "Obstacle"},
                                                               {E::ProtectiveElement, "ProtectiveElement"},
                                                               {E::Other, "Other"}};
};
