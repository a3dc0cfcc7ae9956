#include "game/spells/SpellHandAnimator.h"

void SpellHandAnimator::PlayAttack() {
    if (m_Animator) m_Animator->SetTrigger(m_BaseAttackHash);
}

void SpellHandAnimator::Set(Engine::Animator* animator, std::string baseAttack) {
    m_Animator = animator;
    m_BaseAttack = std::move(baseAttack);
    m_BaseAttackHash = Engine::StringToHash(m_BaseAttack);
}
