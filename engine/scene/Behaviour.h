#pragma once
// Behaviour: a component with an enabled flag, a lifecycle and routines.
//
// Lifecycle (driven by the scene bookkeeping and the frame loop, see engine/runtime/Runtime.h for
// the frame order):
//   Awake      once, when the object is first active in the hierarchy (at creation, or at the first
//              activation of an object created inactive); runs even if the component is disabled
//   OnEnable   each time the component becomes active and enabled
//   Start      once, before its first Update, in the frame after it was first enabled
//   OnDisable  each time it stops being active and enabled (also before destruction)
//   OnDestroy  once, at the end of the frame in which it was destroyed, if it was awoken
// Update, FixedUpdate and LateUpdate are opt-in: a behaviour that overrides one is called every frame
// (or fixed step) once started; one that does not is dropped from that list after the first call.
// Overrides must not call the Behaviour versions.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace Engine {

class Behaviour : public Component {
public:
    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    std::string TypeName() const override { return "Behaviour"; }

    // Starts `routine` owned by this behaviour. Refused (empty handle, logged error) when the object
    // is inactive or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), _enabled(other._enabled) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();

private:
    friend class World;
    friend class RoutineScheduler;
    enum : uint8_t { kWantsUpdate = 1, kWantsFixedUpdate = 2, kWantsLateUpdate = 4 };
    uint8_t _wants = kWantsUpdate | kWantsFixedUpdate | kWantsLateUpdate;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableCalled = false;  // OnEnable delivered and not yet matched by OnDisable
    bool _started = false;
    bool _startQueued = false;
    bool _objectActive =
        false;  // copy of the object's activeInHierarchy, so the update loop stays on this object
    // Started, enabled and on an active object: what the update loops test, kept in one flag so
    // that a pass reads one byte per behaviour before its call.
    bool _updatable = false;
    void RefreshUpdatable() { _updatable = _started && _enabled && _objectActive; }
    std::vector<RoutineHandle> _routines;
};

}  // namespace Engine
