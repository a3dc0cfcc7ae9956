/*
 * Declares the overlap detector whose volume is a sphere, so only the object's position matters
 * and its rotation has no effect.
 */
#pragma once
// Every collider within `m_OverlapRadius` of the object's position.

#include "engine/assets/RemapFields.h"
#include "game/hands/Detection/Detector.h"

namespace Hands::Detection {

class SphereOverlapDetector : public OverlapDetector {
public:
    SPELLRAIL_CLONABLE(SphereOverlapDetector)
    std::string TypeName() const override { return "SphereOverlapDetector"; }

    int Detect(std::span<Engine::Collider*> buffer) override;

    float OverlapRadius() const { return m_OverlapRadius; }
    void SetOverlapRadius(float value) { m_OverlapRadius = value; }

    template <class V>
    void Reflect(V& v) {
        // The base part runs first, so `_layers` is visited together with the radius.
        OverlapDetector::Reflect(v);
        v("m_OverlapRadius", m_OverlapRadius);
    }

private:
    // Passed to the query as it is, without the transform's scale; stays 0 until it is set or
    // loaded.
    float m_OverlapRadius = 0;
};

}  // namespace Hands::Detection
