#pragma once
// SplineController: carries its object along a Spline at a speed.
//
// Each advance moves the object forward by speed x dt along the curve. Whenever it reaches or
// passes a control point lying ahead of where it was, it stops exactly on that point, reports it
// through PointPassed, and only then goes on with the rest of the step if its speed is still above
// 0 (a handler that sets the speed to 0 makes it stay on the point). The point it starts on, or is
// standing on, is never reported. At the end of the spline it stays.
//
// Its rotation turns toward the path's orientation at its place at `turnSpeed` degrees per second,
// moving or stopped, so after a stop it comes to face along the path there (turnSpeed <= 0 turns at
// once). Controllers advance once per frame in the engine's module phase.

#include <string>

#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/spline/Spline.h"

namespace Engine {

class SplineController final : public Behaviour {
public:
    SplineController() = default;
    ~SplineController() override;
    SPELLRAIL_CLONABLE(SplineController)
    std::string TypeName() const override { return "SplineController"; }

    // The spline to ride; the controller is put at its start (relative position 0), rotation kept.
    void SetSpline(Spline* spline);
    Spline* spline() const { return _spline.get(); }

    // Relative position 0..1 along the spline (clamped); moves the object there at once, no reports.
    float relativePosition() const;
    void SetRelativePosition(float t);
    // Distance along the spline, in the spline's own units.
    float distance() const { return _run._distance; }

    // World units per second; 0 = stopped. Negative speeds are taken as 0 (the path runs one way).
    float speed() const { return _speed; }
    void SetSpeed(float unitsPerSecond) { _speed = unitsPerSecond > 0 ? unitsPerSecond : 0; }
    // Degrees per second toward the path orientation; <= 0 turns at once. Default 180.
    float turnSpeed() const { return _turnSpeed; }
    void SetTurnSpeed(float degreesPerSecond) { _turnSpeed = degreesPerSecond; }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 forward() const;
    void SetRotation(Quaternion rotation);

    // Each control point reached while moving forward, with its object.
    Subject<GameObject*>& PointPassed() { return _run._pointPassed; }

    // Moves and turns for a frame of `dt` seconds (what the frame loop does).
    void Advance(float dt);
    // Advances every enabled controller, in the order they were enabled.
    static void AdvanceAll(float dt);

    template <class V>
    void Reflect(V& v) {
        v("_spline", _spline);
        v("_speed", _speed, {.min = 0});
        v("_turnSpeed", _turnSpeed);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Place();

    Ref<Spline> _spline;
    float _speed = 0;
    float _turnSpeed = 180;
    // Runtime state: a copy starts with its own.
    struct RunState {
        float _distance = 0;
        uint64_t _placement = 0;  // bumped whenever the spline or the place is set from outside
        Subject<GameObject*> _pointPassed;
    };
    FreshOnCopy<RunState> _run;
};

}  // namespace Engine
