/*
 * Turns changes of the enabled flag into World calls and forwards routine requests to the
 * RoutineScheduler, checking handles against the behaviour's own list before stopping or querying
 * one.
 */
#include "engine/scene/Behaviour.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/World.h"

namespace Engine {

void Behaviour::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    // Done before the early return, so the update loops' flag follows _enabled even on a detached
    // or destroyed behaviour.
    RefreshUpdatable();
    if (!gameObject() || IsDestroyed()) return;
    if (value) {
        // Before Awake, or on an inactive object, just the flag changes and no enable call is
        // made.
        if (_awoken && gameObject()->activeInHierarchy()) World::Get().Enable(*this);
    } else if (_enableCalled) {
        // Tested through _enableCalled, so a behaviour that has had no OnEnable gets no unmatched
        // OnDisable.
        World::Get().Disable(*this);
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return _enabled && gameObject() && !IsDestroyed() && gameObject()->activeInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return RoutineScheduler::Get().Start(*this, std::move(routine));
}
void Behaviour::StopRoutine(RoutineHandle handle) {
    // Only this behaviour's own routines.
    for (auto& h : _routines)
        if (h == handle) {
            RoutineScheduler::Get().Stop(handle);
            return;
        }
}
void Behaviour::StopAllRoutines() {
    RoutineScheduler::Get().StopAll(*this);
}
bool Behaviour::IsRoutineRunning(RoutineHandle handle) const {
    for (auto& h : _routines)
        if (h == handle) return RoutineScheduler::Get().IsRunning(handle);
    return false;
}

// The base versions mark the behaviour as not wanting that callback; the loop then drops it.
void Behaviour::Update() {
    _wants &= static_cast<uint8_t>(~kWantsUpdate);
}
void Behaviour::FixedUpdate() {
    _wants &= static_cast<uint8_t>(~kWantsFixedUpdate);
}
void Behaviour::LateUpdate() {
    _wants &= static_cast<uint8_t>(~kWantsLateUpdate);
}

}  // namespace Engine
