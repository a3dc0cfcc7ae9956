#include "game/hands/Detection/RaySphereDetector.h"

namespace Hands::Detection {

int RaySphereDetector::Detect(std::span<Engine::RaycastHit> buffer) {
    if (!m_bWithRay) return SphereCastDetector::Detect(buffer);
    return Sweep(m_Ray.origin, m_Ray.direction, buffer);
}

int RaySphereDetector::Detect(const Engine::Ray& alongRay, std::span<Engine::RaycastHit> buffer) {
    m_Ray = alongRay;
    m_bWithRay = true;
    // The editor's debug line along the ray has no counterpart outside the editor.
    int count = Detect(buffer);
    m_bWithRay = false;
    return count;
}

int RaySphereDetector::Detect(Engine::Vector3 fromPos, Engine::Vector3 dir,
                              std::span<Engine::RaycastHit> buffer) {
    return Detect(Engine::Ray(fromPos, dir), buffer);
}

}  // namespace Hands::Detection
