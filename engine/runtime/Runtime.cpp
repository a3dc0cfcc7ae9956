/*
 * Drives the program frame by frame: the live Runtime owns the clock, scenes and application, and
 * Frame runs world updates, phase hooks and routines in a fixed sequence. The constructor
 * publishes the instance through a global pointer, which the Current functions and the hook
 * handles consult, and the destructor clears it last. Hooks are kept sorted per phase; those added
 * during a pass wait until it ends, while disposal empties the callback at once and leaves the
 * entry for a later sweep.
 */
#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/ModuleState.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {
Runtime* g_current = nullptr;
// Process-wide, so a stale handle from an earlier runtime never matches a hook of a later one.
uint64_t g_nextHookSeq = 1;
// Slack for the fixed-step accumulator: a frame that holds a whole step on paper runs it even when
// float sums land a hair below.
constexpr double kStepSlack = 1e-7;

// A std::exception is logged and swallowed here, so one failing hook neither stops the hooks after
// it nor leaves RunPhase with its running flag set.
template <class Fn>
void Guarded(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
}
}  // namespace

// Reaches the application through the live runtime, and throws where Runtime::Current would return
// nullptr.
Application& Application::Current() {
    if (!g_current) throw std::logic_error("Application::Current: no Runtime exists");
    return g_current->application();
}

Runtime* Runtime::Current() {
    return g_current;
}

Runtime::Runtime(RuntimeSettings settings) : _targetFrameRate(settings.targetFrameRate) {
    if (g_current) throw std::logic_error("Runtime: only one Runtime may exist at a time");
    // Comes after the check, so a refused second Runtime leaves the live one's module state
    // untouched.
    ModuleState::ResetAll();
    g_current = this;
    Clock::SetMain(&_clock);
    _clock.SetFixedDeltaTime(settings.fixedDeltaTime);
    _clock.SetUtcStart(settings.utcStart);
    _clock.SetTickStart(settings.tickStart);
    _application.SetPersistentDataPath(std::move(settings.dataDirectory));
    _application.SetIdentifier(std::move(settings.identifier));
    _firstScene = std::move(settings.firstScene);
    _scenes.SetFrameSource([this] { return _clock.frameCount(); });
}

Runtime::~Runtime() {
    // Objects' teardown callbacks may still reach the runtime; it goes away after them.
    World::Reset();
    _scenes.Clear();
    Clock::SetMain(nullptr);
    // From here on, disposing a leftover hook handle does nothing, because its check against
    // g_current fails.
    g_current = nullptr;
}

Disposable Runtime::AddPhaseHook(Phase phase, int priority, std::function<void()> fn) {
    PhaseHooks& ph = _phases[static_cast<int>(phase)];
    uint64_t seq = g_nextHookSeq++;
    Hook hook{priority, seq, std::move(fn)};
    // Inserting into hooks during a pass could reallocate the vector while RunPhase is calling a
    // function stored in it, so the new hook waits in pending.
    if (ph.running) {
        ph.pending.push_back(std::move(hook));
    } else {
        // upper_bound lands after equal priorities, which keeps the order of adding: with 0, 100,
        // 100, 300 in the list, a new 100 goes in at index 3.
        auto at = std::upper_bound(ph.hooks.begin(), ph.hooks.end(), priority,
                                   [](int p, const Hook& h) { return p < h.priority; });
        ph.hooks.insert(at, std::move(hook));
    }
    // The handle remembers the sequence number, not a position, since later inserts and sweeps
    // move hooks around.
    return Disposable([this, phase, seq] {
        if (g_current != this) return;  // the runtime is gone
        PhaseHooks& p = _phases[static_cast<int>(phase)];
        // Emptying the callback instead of erasing the entry keeps the indices steady for a pass
        // that may be under way.
        for (auto* list : {&p.hooks, &p.pending})
            for (auto& h : *list)
                if (h.seq == seq) h.fn = nullptr;
        p.dirty = true;
    });
}

void Runtime::AddStartupHook(StartupStage stage, std::function<void()> fn) {
    if (_booted) {
        Log::Warning("Runtime: a start-up hook was added after start-up and will not run");
        return;
    }
    _startup[static_cast<int>(stage)].push_back(std::move(fn));
}

void Runtime::RunPhase(Phase phase) {
    PhaseHooks& ph = _phases[static_cast<int>(phase)];
    ph.running = true;
    for (size_t i = 0; i < ph.hooks.size(); ++i)
        if (ph.hooks[i].fn) Guarded(ph.hooks[i].fn);
    ph.running = false;
    // The sweep comes before the merge, so a hook both added and disposed during this pass is
    // dropped without entering the sorted list.
    if (ph.dirty) {
        std::erase_if(ph.hooks, [](const Hook& h) { return !h.fn; });
        std::erase_if(ph.pending, [](const Hook& h) { return !h.fn; });
        ph.dirty = false;
    }
    if (!ph.pending.empty()) {
        for (auto& h : ph.pending) {
            auto at = std::upper_bound(ph.hooks.begin(), ph.hooks.end(), h.priority,
                                       [](int p, const Hook& x) { return p < x.priority; });
            ph.hooks.insert(at, std::move(h));
        }
        ph.pending.clear();
    }
}

void Runtime::Boot() {
    if (_booted) return;
    // Set before the hooks run: a nested Boot returns at once, and AddStartupHook refuses
    // additions, so the lists walked below cannot grow mid-loop.
    _booted = true;
    for (auto& fn : _startup[0]) Guarded(fn);
    if (!_firstScene.empty()) _scenes.LoadNow(_firstScene);
    for (auto& fn : _startup[1]) Guarded(fn);
    _startup[0].clear();
    _startup[1].clear();
}

void Runtime::RunFixedStep() {
    World& world = World::Get();
    _clock.BeginFixedStep();
    world.RunUpdates(UpdateKind::FixedUpdate);
    RunPhase(Phase::FixedUpdate);
    RunPhase(Phase::PhysicsStep);
    RunPhase(Phase::Contacts);
    RoutineScheduler::Get().RunFixedStepEnd();
    _clock.EndFixedStep();
}

void Runtime::Frame(double seconds) {
    // Comes before BeginFrame, so on a first frame the start-up hooks and the first scene's
    // builder run before the clock advances.
    Boot();
    World& world = World::Get();
    RoutineScheduler& routines = RoutineScheduler::Get();
    // 1. clock, application events, scene operations
    double dt = _clock.BeginFrame(seconds);
    routines.BeginFrame(static_cast<uint64_t>(_clock.frameCount()), _clock.timeAsDouble());
    _application.DeliverQueuedEvents();
    _scenes.RunDue(_clock.frameCount());
    RunPhase(Phase::FrameStart);
    // 2. fixed steps
    _accumulator += dt;
    // Read once, so a fixed step length changed during a step takes effect in the next frame.
    const double step = _clock.fixedDeltaTime();
    // The remainder carries over: with a step of 0.02, a dt of 0.05 runs two steps and leaves
    // 0.01, and another 0.05 then makes 0.06 and runs three.
    while (_accumulator + kStepSlack >= step) {
        // The slack can admit a step when the accumulator is just short of it, so the remainder is
        // clamped at 0 instead of going negative.
        _accumulator = std::max(0.0, _accumulator - step);
        RunFixedStep();
    }
    // 3. input, Start
    RunPhase(Phase::Input);
    world.RunStarts();
    // 4. Update, frame hooks, routines, later modules
    world.RunUpdates(UpdateKind::Update);
    RunPhase(Phase::Update);
    routines.RunFramePhase();
    RunPhase(Phase::Modules);
    // 5. late phase
    world.RunUpdates(UpdateKind::LateUpdate);
    RunPhase(Phase::LateUpdate);
    // 6. end of frame
    routines.RunEndOfFrame();
    world.FlushDestroys();
    RunPhase(Phase::FrameEnd);
}

// Just records the request: the current frame still runs to its end, and a later call replaces the
// exit code.
void Runtime::RequestQuit(int exitCode) {
    _quitRequested = true;
    _exitCode = exitCode;
}

}  // namespace Engine
