#pragma once
// Every collider inside a box turned like the object, with half-sizes `m_BoxExtents` along its
// right, up and forward axes. The box starts at the object and reaches forward twice the z
// half-size; it is centred on the object sideways and vertically.

#include "engine/assets/RemapFields.h"
#include "game/hands/Detection/Detector.h"

namespace Hands::Detection {

class BoxOverlapDetector : public OverlapDetector {
public:
    SPELLRAIL_CLONABLE(BoxOverlapDetector)
    std::string TypeName() const override { return "BoxOverlapDetector"; }

    int Detect(std::span<Engine::Collider*> buffer) override;

    // The object's position plus its forward axis times the z half-size.
    Engine::Vector3 Center() const;
    Engine::Vector3 BoxExtents() const { return m_BoxExtents; }
    void SetBoxExtents(Engine::Vector3 value) { m_BoxExtents = value; }

    template <class V>
    void Reflect(V& v) {
        OverlapDetector::Reflect(v);
        v("m_BoxExtents", m_BoxExtents);
    }

private:
    Engine::Vector3 m_BoxExtents;
};

}  // namespace Hands::Detection
