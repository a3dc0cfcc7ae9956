#pragma once
// Sweeps a sphere of `_radius` from the object's position along its forward axis, `_maxDistance`
// long, and reports every collider it meets (also those the sphere starts in, at distance 0).

#include "engine/assets/RemapFields.h"
#include "game/hands/Detection/Detector.h"

namespace Hands::Detection {

class SphereCastDetector : public CastDetector {
public:
    SPELLRAIL_CLONABLE(SphereCastDetector)
    std::string TypeName() const override { return "SphereCastDetector"; }

    int Detect(std::span<Engine::RaycastHit> buffer) override;

    float Radius() const { return _radius; }
    void SetRadius(float value) { _radius = value; }

    template <class V>
    void Reflect(V& v) {
        CastDetector::Reflect(v);
        v("_radius", _radius);
    }

protected:
    int Sweep(Engine::Vector3 origin, Engine::Vector3 direction, std::span<Engine::RaycastHit> buffer) const;
    float _radius = 0;
};

}  // namespace Hands::Detection
