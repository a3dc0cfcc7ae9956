/*
 * Keeps one set of registered objects for each update kind and runs them from the engine's phases.
 * Start and stop calls go to the matching set, which holds them until its next pass applies them.
 * Each pass scales the engine's delta by the shared timeScale, applies pending changes, then calls
 * the objects, logging and stopping those that throw. Only the frame pass advances timeTotal. Init
 * has to run before the engine drives any of this, and Reset undoes it.
 */
#include "game/frame/UpdateSystem.h"

#include <cmath>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/ModuleState.h"
#include "engine/runtime/Runtime.h"
#include "game/frame/DispatchSet.h"
#include "game/frame/UpdateFailureLog.h"

namespace UpdateSys {

namespace {

struct State {
    Detail::DispatchSet<IUpdatable> updates;
    Detail::DispatchSet<ISecondUpdatable> secondUpdates;
    Detail::DispatchSet<IFixedUpdatable> fixedUpdates;
    Detail::DispatchSet<ILateUpdatable> lateUpdates;
    float timeScale = 1.0f;
    float timeTotal = 0.0f;
    Engine::CompositeDisposable hooks;
};

// Never destroyed: objects with static lifetime may still leave it while the program exits.
State& S() {
    // Created on first use, so a static initialiser in another source file can already register
    // objects here.
    static State* state = new State;
    return *state;
}

}  // namespace

namespace Detail {
// The overload picks the set by contract type and touches that set alone, so an object with
// several contracts needs one Forget for each.
void Forget(IUpdatable& o) {
    S().updates.Forget(o);
}
void Forget(ISecondUpdatable& o) {
    S().secondUpdates.Forget(o);
}
void Forget(IFixedUpdatable& o) {
    S().fixedUpdates.Forget(o);
}
void Forget(ILateUpdatable& o) {
    S().lateUpdates.Forget(o);
}
}  // namespace Detail

void UpdateSystem::StartUpdate(IUpdatable& o) {
    S().updates.Start(o);
}
void UpdateSystem::StopUpdate(IUpdatable& o) {
    S().updates.Stop(o);
}
void UpdateSystem::StartSecondUpdate(ISecondUpdatable& o) {
    S().secondUpdates.Start(o);
}
void UpdateSystem::StopSecondUpdate(ISecondUpdatable& o) {
    S().secondUpdates.Stop(o);
}
void UpdateSystem::StartFixedUpdate(IFixedUpdatable& o) {
    S().fixedUpdates.Start(o);
}
void UpdateSystem::StopFixedUpdate(IFixedUpdatable& o) {
    S().fixedUpdates.Stop(o);
}
void UpdateSystem::StartLateUpdate(ILateUpdatable& o) {
    S().lateUpdates.Start(o);
}
void UpdateSystem::StopLateUpdate(ILateUpdatable& o) {
    S().lateUpdates.Stop(o);
}

float UpdateSystem::TimeScale() {
    return S().timeScale;
}
void UpdateSystem::SetTimeScale(float scale) {
    // The isfinite test is needed because NaN compares false with everything and would pass the
    // sign check. Zero is allowed.
    if (!std::isfinite(scale) || scale < 0.0f)
        throw Engine::ArgumentOutOfRangeError(
            "UpdateSystem:: TimeScale must be finite and not negative, got " + std::to_string(scale));
    S().timeScale = scale;
}
float UpdateSystem::TimeTotal() {
    return S().timeTotal;
}
void UpdateSystem::SetTimeTotal(float seconds) {
    // Negative totals are accepted. A NaN would survive every later addition, so it is refused
    // here.
    if (!std::isfinite(seconds))
        throw Engine::ArgumentOutOfRangeError("UpdateSystem:: TimeTotal must be finite");
    S().timeTotal = seconds;
}

void UpdateSystem::Init() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (runtime == nullptr) throw Engine::MissingObjectError("UpdateSystem:: Init needs a running engine");
    State& s = S();
    // Drops the hooks of an earlier Init, so that a repeated call does not run each pass twice per
    // phase. The runtime check comes first, so a failed call leaves the existing hooks alone.
    s.hooks.Clear();
    Engine::Clock& clock = runtime->clock();
    // The lambdas hold the clock by reference and read the delta at each call, so the hooks must
    // not outlive this runtime.
    s.hooks.Add(runtime->AddPhaseHook(Engine::Phase::FixedUpdate, 0,
                                      [&clock] { RunFixedPass(clock.fixedDeltaTime()); }));
    s.hooks.Add(
        runtime->AddPhaseHook(Engine::Phase::Update, 0, [&clock] { RunFramePass(clock.deltaTime()); }));
    s.hooks.Add(
        runtime->AddPhaseHook(Engine::Phase::LateUpdate, 0, [&clock] { RunLatePass(clock.deltaTime()); }));
}

void UpdateSystem::RunFramePass(float frameDeltaTime) {
    State& s = S();
    // Computed once, so a callback that changes the time scale affects later passes, not the rest
    // of this one or its second updates. At scale 0.5 a frame of 0.02 s gives 0.01.
    const float dt = frameDeltaTime * s.timeScale;
    // Applying first refuses a pass run from inside this one before the clock moves.
    s.updates.Apply();
    // Advanced before the callbacks run, so they read a TimeTotal that already includes this
    // frame.
    s.timeTotal += dt;
    s.updates.Dispatch([dt](IUpdatable& o) { o.OnSystemUpdate(dt); },
                       [&s](IUpdatable* failed) {
                           Detail::LogFrameUpdateFailure(Detail::CulpritOrGone(failed));
                           // This only records a stop for the frame update; the object's other
                           // registrations stay. A null means the object is gone, which leaves
                           // nothing to stop.
                           if (failed != nullptr) s.updates.Stop(*failed);
                       });

    // A second pass over the same frame, after every frame update; it applies its own pending
    // changes only now, so a second update started during the frame update already runs.
    Detail::RunGuardedPass(s.secondUpdates, "[Update] ",
                           [dt](ISecondUpdatable& o) { o.OnSystemSecondUpdate(dt); });
}

void UpdateSystem::RunFixedPass(float fixedDeltaTime) {
    State& s = S();
    // Leaves timeTotal alone; adding fixed steps as well would count the same time twice.
    const float dt = fixedDeltaTime * s.timeScale;
    Detail::RunGuardedPass(s.fixedUpdates, "[FixedUpdate] ",
                           [dt](IFixedUpdatable& o) { o.OnSystemFixedUpdate(dt); });
}

void UpdateSystem::RunLatePass(float frameDeltaTime) {
    State& s = S();
    const float dt = frameDeltaTime * s.timeScale;
    Detail::RunGuardedPass(s.lateUpdates, "[LateUpdate] ",
                           [dt](ILateUpdatable& o) { o.OnSystemLateUpdate(dt); });
}

size_t UpdateSystem::UpdateCount() {
    return S().updates.ActiveCount();
}
size_t UpdateSystem::SecondUpdateCount() {
    return S().secondUpdates.ActiveCount();
}
size_t UpdateSystem::FixedUpdateCount() {
    return S().fixedUpdates.ActiveCount();
}
size_t UpdateSystem::LateUpdateCount() {
    return S().lateUpdates.ActiveCount();
}

void UpdateSystem::Reset() {
    State& s = S();
    s.updates.Clear();
    s.secondUpdates.Clear();
    s.fixedUpdates.Clear();
    s.lateUpdates.Clear();
    s.timeScale = 1.0f;
    s.timeTotal = 0.0f;
    s.hooks.Clear();
}

namespace {
// Nothing reads this bool; its initialiser exists to register Reset.
[[maybe_unused]] const bool g_resetRegistered =
    Engine::ModuleState::AddResetHook(Engine::ModuleState::ResetStage::Game, [] { UpdateSystem::Reset(); });
}  // namespace

}  // namespace UpdateSys
