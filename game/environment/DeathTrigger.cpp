/*
 * Turns a collider entering the trigger into one hit sized to its target.
 */
#include "game/environment/DeathTrigger.h"

#include "engine/scene/GameObject.h"
#include "game/enemies/IDamagable.h"
#include "game/frame/ReferencingUtility.h"

namespace Envirnoment {

void DeathTrigger::OnTriggerEnter(Engine::Collider* other) {
    if (!other) return;
    auto* damagable = Utility::ReferencingUtility::GetPhysRef<Data::Contracts::IDamagable>(other);
    if (!damagable) return;
    // Read before the hit, so the damage equals what is left, such as 35 of 100; a null health
    // gives 0.
    Data::Contracts::IHealth* health = damagable->Target();
    damagable->TakeDamage(health ? health->CurrentHealth() : 0, Data::Elements::ElementType::Other);
    other->gameObject()->SetActive(false);
}

}  // namespace Envirnoment
