/*
 * Places a box by the object's transform and asks the physics engine which colliders on the
 * detector's layers it overlaps; Detect takes the box centre from Center() on each call.
 */
#include "game/hands/Detection/BoxOverlapDetector.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"

namespace Hands::Detection {

Engine::Vector3 BoxOverlapDetector::Center() const {
    // With a z half-size of 2 the centre lies 2 units ahead, so the box covers 0 to 4 units along
    // forward.
    return transform()->position() + transform()->forward() * m_BoxExtents.z;
}

int BoxOverlapDetector::Detect(std::span<Engine::Collider*> buffer) {
    return Engine::Physics::OverlapBoxNonAlloc(Center(), m_BoxExtents, buffer, transform()->rotation(),
                                               _layers);
}

}  // namespace Hands::Detection
