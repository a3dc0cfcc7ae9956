#pragma once
// The per-element multiplier table every damageable thing carries (designer data on each object).

#include <vector>

#include "game/enemies/ElementType.h"

namespace Data::Elements {

struct DamageMultiplier {
    ElementType Element = ElementType::Other;
    float Value = 1;

    template <class V>
    void Reflect(V& v) {
        v("Element", Element);
        v("Value", Value);
    }
};

class DamageSettings {
public:
    float DefaultMultiplier = 1;
    std::vector<DamageMultiplier> DamageMultipliers;

    // The Value of the first entry for `type`, as stored (0 makes the target immune to it, above 1
    // weaker); DefaultMultiplier when no entry has it. Later entries for the same element are
    // never reached.
    float GetMultiplier(ElementType type) const;

    template <class V>
    void Reflect(V& v) {
        v("DefaultMultiplier", DefaultMultiplier);
        v("DamageMultipliers", DamageMultipliers);
    }
};

}  // namespace Data::Elements
