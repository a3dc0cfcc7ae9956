#pragma once
// Detectors: small scene components on a hand's rig that answer which colliders lie in a volume
// right now. Each takes its position and orientation from its object and runs exactly one physics
// query into a buffer its caller owns and reuses, so no call allocates. Every Detect writes hits
// from index 0 and returns how many it wrote, never more than the buffer holds; entries past the
// count are left as they were. Only colliders on `_layers` are found; triggers count as the
// engine's global query setting says.

#include <span>

#include "engine/core/Math.h"
#include "engine/physics/LayerMaskData.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Behaviour.h"

namespace Engine {
class Collider;
}

namespace Hands::Detection {

class Detector : public Engine::Behaviour {
public:
    Engine::LayerMask Layers() const { return _layers; }
    void SetLayers(Engine::LayerMask layers) { _layers = layers; }

    template <class V>
    void Reflect(V& v) {
        v("_layers", _layers);
    }

protected:
    Detector() = default;
    Engine::LayerMask _layers;
};

// Sweeps a shape through the volume and reports every collider it meets.
class CastDetector : public Detector {
public:
    virtual int Detect(std::span<Engine::RaycastHit> buffer) = 0;

    // Length of the sweep, world units.
    float MaxDistance() const { return _maxDistance; }
    void SetMaxDistance(float value) { _maxDistance = value; }

    template <class V>
    void Reflect(V& v) {
        Detector::Reflect(v);
        v("_maxDistance", _maxDistance);
    }

protected:
    CastDetector() = default;
    float _maxDistance = 0;
};

// Reports every collider inside the volume.
class OverlapDetector : public Detector {
public:
    virtual int Detect(std::span<Engine::Collider*> buffer) = 0;

protected:
    OverlapDetector() = default;
};

}  // namespace Hands::Detection
