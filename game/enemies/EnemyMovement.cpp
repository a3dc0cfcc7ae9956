/*
 * Gives movement components a default position, that of their own transform.
 */
#include "game/enemies/EnemyMovement.h"

#include "engine/scene/Transform.h"

namespace Enemies {

Engine::Vector3 EnemyMovement::Position() const {
    return transform()->position();
}

}  // namespace Enemies
