#pragma once
// A protective element held in hand: while it is held the enemy moves with the shield's animation
// set; once it breaks the body goes back to its default set.

#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/RemapFields.h"
#include "game/enemies/Protection/ProtectiveElement.h"

namespace Enemies {
class EnemyBody;
}

namespace Enemies::Protection {

class Shield final : public ProtectiveElement {
public:
    Shield() = default;
    SPELLRAIL_CLONABLE(Shield)
    std::string TypeName() const override { return "Shield"; }

    void Break() override;

    template <class V>
    void Reflect(V& v) {
        ProtectiveElement::Reflect(v);
        v("_animatorController", _animatorController, {.nonEmpty = true});
    }

protected:
    void Awake() override;

private:
    Shield(const Shield& other) : ProtectiveElement(other), _animatorController(other._animatorController) {}

    Engine::Assets::AssetRef<Engine::RuntimeAnimatorController> _animatorController;
    Engine::Ref<EnemyBody> _enemyBody;
};

}  // namespace Enemies::Protection
