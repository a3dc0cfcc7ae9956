#pragma once
// TwoBoneIK: an arm's reach toward a target. After the frame's animation (late phase) it bends the
// three-bone chain upper -> lower -> end (each a child of the one before) so that the end reaches
// the target, blended with the animated pose by the position weight (0 leaves the pose, 1 reaches
// fully; a target out of reach is pointed at with the arm stretched). Listeners of Solved run right
// after each solve, so they can stick things to the solved pose.

#include <string>

#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace Engine {

class TwoBoneIK final : public Behaviour {
public:
    TwoBoneIK() = default;
    std::string TypeName() const override { return "TwoBoneIK"; }
    SPELLRAIL_CLONABLE(TwoBoneIK)

    // 0..1, clamped.
    float positionWeight() const { return _positionWeight; }
    void SetPositionWeight(float weight);
    Transform* target() const { return _target.get(); }

    // Bends the chain toward the target now (the late phase calls it every frame), then fires Solved.
    void Solve();
    FreshOnCopy<Subject<Unit>> Solved;

    // Set in code (tools, tests).
    void Set(Transform* upper, Transform* lower, Transform* end, Transform* target) {
        _upper = upper;
        _lower = lower;
        _end = end;
        _target = target;
    }

    template <class V>
    void Reflect(V& v) {
        v("_upper", _upper, {.nonEmpty = true});
        v("_lower", _lower, {.nonEmpty = true});
        v("_end", _end, {.nonEmpty = true});
        v("_target", _target, {.nonEmpty = true});
        v("_positionWeight", _positionWeight, {.min = 0, .max = 1});
    }

protected:
    void LateUpdate() override { Solve(); }

private:
    void Bend(Vector3 goal);

    Ref<Transform> _upper, _lower, _end, _target;
    float _positionWeight = 0;
};

}  // namespace Engine
