/*
 * Gives the tutorials a point to aim at, falling back to the enemy's own position when body or
 * head is missing.
 */
#include "game/tutorials/EnemyHead.h"

#include "engine/scene/GameObject.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyBone.h"

namespace Tutorials {

Engine::Vector3 HeadOf(const Enemies::Enemy& enemy) {
    Enemies::EnemyBody* body = enemy.Body();
    Enemies::EnemyBone* head = body ? body->Head() : nullptr;
    return head ? head->transform()->position() : enemy.transform()->position();
}

}  // namespace Tutorials
