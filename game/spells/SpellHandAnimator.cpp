/*
 * Fires the hand's attack trigger by the hash Awake made.
 */
#include "game/spells/SpellHandAnimator.h"

void SpellHandAnimator::PlayAttack() {
    if (m_Animator) m_Animator->SetTrigger(m_BaseAttackHash);
}
