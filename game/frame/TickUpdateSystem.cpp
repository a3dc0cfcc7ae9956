#include "game/frame/TickUpdateSystem.h"

#include "engine/core/Errors.h"
#include "engine/core/ModuleState.h"
#include "engine/core/Random.h"
#include "engine/runtime/Runtime.h"
#include "game/frame/UpdateFailureLog.h"

namespace UpdateSys {

namespace {

struct State {
    Detail::DispatchSet<ITickUpdatable> tickables;
    Engine::CompositeDisposable hooks;
};

// Never destroyed: objects with static lifetime may still leave it while the program exits.
State& S() {
    static auto* state = new State;
    return *state;
}
Detail::DispatchSet<ITickUpdatable>& Tickables() {
    return S().tickables;
}

}  // namespace

namespace Detail {
void Forget(ITickUpdatable& o) {
    Tickables().Forget(o);
}
}  // namespace Detail

void TickUpdateSystem::StartTickUpdate(ITickUpdatable& o) {
    Tickables().Start(o);
}
void TickUpdateSystem::StopTickUpdate(ITickUpdatable& o) {
    Tickables().Stop(o);
}

void TickUpdateSystem::Init() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (runtime == nullptr)
        throw Engine::MissingObjectError("TickUpdateSystem:: Init needs a running engine");
    State& s = S();
    s.hooks.Clear();
    Engine::Clock& clock = runtime->clock();
    s.hooks.Add(
        runtime->AddPhaseHook(Engine::Phase::Update, 0, [&clock] { RunTickPass(clock.deltaTime()); }));
}

void TickUpdateSystem::RunTickPass(float frameDeltaTime) {
    auto& set = Tickables();
    const float dt = frameDeltaTime;
    Detail::RunGuardedPass(set, "[Update] ", [dt](ITickUpdatable& o) {
        float t = o.TimeBeforeTickUpdate() - dt;
        if (t <= 0.0f) {
            o.OnSystemTickUpdate(dt);
            // A late tick is not made up: the overshoot below zero is dropped.
            t = o.UpdateTickRate() + Engine::Random::Range(DistributionMinRange, DistributionMaxRange);
        }
        // Not reached when the tick threw, so a failed object keeps its countdown.
        o.SetTimeBeforeTickUpdate(t);
    });
}

size_t TickUpdateSystem::TickCount() {
    return Tickables().ActiveCount();
}
void TickUpdateSystem::Reset() {
    Tickables().Clear();
    S().hooks.Clear();
}

namespace {
[[maybe_unused]] const bool g_resetRegistered = Engine::ModuleState::AddResetHook(
    Engine::ModuleState::ResetStage::Game, [] { TickUpdateSystem::Reset(); });
}  // namespace

}  // namespace UpdateSys
