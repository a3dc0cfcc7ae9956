#include "game/enemies/Protection/Shield.h"

#include "engine/scene/GameObject.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"

namespace Enemies::Protection {

void Shield::Awake() {
    ProtectiveElement::Awake();
    EnemyBody* body = gameObject()->GetComponent<EnemyBody>();
    if (!body) body = gameObject()->GetComponentInParent<EnemyBody>();
    // On a ragdoll bone the body is not an ancestor: it is the enemy's.
    if (!body)
        if (Enemy* enemy = gameObject()->GetComponentInParent<Enemy>()) body = enemy->Body();
    _enemyBody = body;
    if (body) body->SetAnimatorController(_animatorController.get());
}

void Shield::Break() {
    ProtectiveElement::Break();
    if (EnemyBody* body = _enemyBody.get()) body->SetDefaultAnimatorController();
}

}  // namespace Enemies::Protection
