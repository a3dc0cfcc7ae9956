/*
 * Asks the physics engine for the colliders touching a sphere centred on the object, as it stands
 * at the moment of the call.
 */
#include "game/hands/Detection/SphereOverlapDetector.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"

namespace Hands::Detection {

int SphereOverlapDetector::Detect(std::span<Engine::Collider*> buffer) {
    return Engine::Physics::OverlapSphereNonAlloc(transform()->position(), m_OverlapRadius, buffer, _layers);
}

}  // namespace Hands::Detection
