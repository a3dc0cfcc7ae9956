/*
 * Runs the sphere cast with the component's radius, length and layers. Detect aims it from the
 * object's own pose, while Sweep takes any origin and direction so that a derived detector can
 * reuse the same settings.
 */
#include "game/hands/Detection/SphereCastDetector.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"

namespace Hands::Detection {

int SphereCastDetector::Detect(std::span<Engine::RaycastHit> buffer) {
    return Sweep(transform()->position(), transform()->forward(), buffer);
}

int SphereCastDetector::Sweep(Engine::Vector3 origin, Engine::Vector3 direction,
                              std::span<Engine::RaycastHit> buffer) const {
    return Engine::Physics::SphereCastNonAlloc(origin, _radius, direction, buffer, _maxDistance, _layers);
}

}  // namespace Hands::Detection
