#pragma once
// A timed element effect, as designers set it inside hand configurations and hazards. At most one
// effect per element is active on a target; re-applying one refreshes it.

#include "game/enemies/ElementType.h"

namespace Data::Elements {

struct ElementEffect {
    ElementType Element = ElementType::Other;
    // Seconds the effect lasts after its last application.
    float Duration = 0;
    // Health removed per second while it lasts; 0 or less: no damage.
    float DamagePerSecond = 0;
    // While at least one immobilising effect is active, the enemy is held still.
    bool IsImmobilizing = false;

    template <class V>
    void Reflect(V& v) {
        v("Element", Element);
        v("Duration", Duration, {.min = 0});
        v("DamagePerSecond", DamagePerSecond);
        v("IsImmobilizing", IsImmobilizing);
    }
};

}  // namespace Data::Elements
