#pragma once
// A sphere-cast detector that can sweep along a given ray instead of its own forward axis. The ray
// is held only for the length of one Detect(ray, buffer) call; outside it the detector behaves as a
// plain sphere-cast detector.

#include "engine/assets/RemapFields.h"
#include "game/hands/Detection/SphereCastDetector.h"

namespace Hands::Detection {

class RaySphereDetector : public SphereCastDetector {
public:
    SPELLRAIL_CLONABLE(RaySphereDetector)
    std::string TypeName() const override { return "RaySphereDetector"; }

    // From the stored ray's origin along its direction while a ray is held, else as the base.
    int Detect(std::span<Engine::RaycastHit> buffer) override;
    // Holds `alongRay`, sweeps along it through Detect(buffer), lets it go.
    virtual int Detect(const Engine::Ray& alongRay, std::span<Engine::RaycastHit> buffer);
    // The ray from `fromPos` along `dir` (normalised).
    virtual int Detect(Engine::Vector3 fromPos, Engine::Vector3 dir, std::span<Engine::RaycastHit> buffer);

    bool HoldsRay() const { return m_bWithRay; }

private:
    Engine::Ray m_Ray;
    bool m_bWithRay = false;
};

}  // namespace Hands::Detection
