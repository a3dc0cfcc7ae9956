#pragma once
// SpellHandAnimator: plays the casting hand's attack animation when a spell starts.

#include <cstdint>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class SpellHandAnimator final : public Engine::Behaviour {
public:
    SpellHandAnimator() = default;
    std::string TypeName() const override { return "SpellHandAnimator"; }
    SPELLRAIL_CLONABLE(SpellHandAnimator)

    // Fires the attack trigger.
    void PlayAttack();

    template <class V>
    void Reflect(V& v) {
        v("m_Animator", m_Animator);
        v("m_BaseAttack", m_BaseAttack);
    }

protected:
    void Awake() override { m_BaseAttackHash = Engine::StringToHash(m_BaseAttack); }

private:
    Engine::Ref<Engine::Animator> m_Animator;
    std::string m_BaseAttack;
    int32_t m_BaseAttackHash = 0;  // the hash of m_BaseAttack, kept with the asset
};
