#pragma once
// The elements of harm. Other is untyped harm (kills, death zones, homing sparks); Water,
// Electricity and Fire have rules of their own on enemies; the rest matter through multiplier
// tables and the effect visuals enemies look up by element.

#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/assets/Reflect.h"

namespace Data::Elements {

enum class ElementType : int32_t {
    Other = 0,
    Water = 1,
    Electricity = 2,
    Fire = 3,
    Steel = 4,
    Earth = 5,
    Air = 6,
    Light = 7,
    Dark = 8,
    MetalLiquid = 9,
    Green = 10,
    Glass = 11,
    Meteor = 12,
    Flamer = 13,
    Ice = 14,
    Whirlpool = 15,
};

}  // namespace Data::Elements

template <>
struct Engine::Assets::EnumInfo<Data::Elements::ElementType> {
    using E = Data::Elements::ElementType;
    static constexpr std::string_view What = "element";
    static constexpr std::pair<E, std::string_view> Names[] = {
        {E::Other, "Other"},
        {E::Water, "Water"},
        {E::Electricity, "Electricity"},
        {E::Fire, "Fire"},
        {E::Steel, "Steel"},
        {E::Earth, "Earth"},
        {E::Air, "Air"},
        {E::Light, "Light"},
        {E::Dark, "Dark"},
        {E::MetalLiquid, "MetalLiquid"},
        {E::Green, "Green"},
        {E::Glass, "Glass"},
        {E::Meteor, "Meteor"},
        {E::Flamer, "Flamer"},
        {E::Ice, "Ice"},
        {E::Whirlpool, "Whirlpool"},
    };
};
