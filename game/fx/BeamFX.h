#pragma once
// BeamFX: something drawn between two points that the game moves every step: a hand's beam, an area
// hand's blast cone, the arcs of electricity towers. It owns a start and an end transform; the start
// is turned to face the end. Beams are either fixed children of a hand (shown and hidden by it) or
// pooled arcs that live between Commission and Decommission; a level's clean-up returns pooled arcs
// still out.

#include "engine/assets/Reflect.h"
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/frame/Pooling/IGenericPoolElement.h"

namespace FX {

class BeamFX : public Pooling::IGenericPoolElement {
public:
    std::string TypeName() const override { return "BeamFX"; }

    bool IsAvailable() const override { return true; }
    // Taken from a pool: tracked for the level's clean-up, then shown.
    void Commission() override;
    // Back to the pool (only while commissioned): untracked, hidden, returned.
    void Decommission() override;

    // World positions of the two ends.
    virtual void SetStart(Engine::Vector3 pos);
    // The end stops `_endOffset` short of `pos`, measured along the start's forward axis before the
    // start turns to face it.
    virtual void SetEnd(Engine::Vector3 pos);

    Engine::Transform* StartPoint() const { return _start.get(); }
    Engine::Transform* EndPoint() const { return _end.get(); }
    // Set in code (tools, tests).
    void SetPoints(Engine::Transform* start, Engine::Transform* end) {
        _start = start;
        _end = end;
    }

    template <class V>
    void Reflect(V& v) {
        v("_start", _start, {.nonEmpty = true});
        v("_end", _end, {.nonEmpty = true});
        v("_endOffset", _endOffset);
    }

protected:
    BeamFX() = default;

private:
    Engine::Ref<Engine::Transform> _start;
    Engine::Ref<Engine::Transform> _end;
    float _endOffset = 0.5f;  // world units
};

}  // namespace FX
