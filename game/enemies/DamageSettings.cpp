/*
 * Finds an element's damage multiplier by a linear scan, so table order decides between
 * duplicates.
 */
#include "game/enemies/DamageSettings.h"

namespace Data::Elements {

float DamageSettings::GetMultiplier(ElementType type) const {
    for (const DamageMultiplier& m : DamageMultipliers)
        if (m.Element == type) return m.Value;
    return DefaultMultiplier;
}

}  // namespace Data::Elements
