#pragma once
// Runtime: the frame loop. One Runtime exists at a time; creating it gives a clean world (objects,
// routines, clock), destroying it tears every object down.
//
// THE FRAME ORDER (Frame(dt)); this comment is the one place it is written down:
//  1. Clock advance (frame count, game / real time). Queued focus and pause events are delivered.
//     Due scene operations finish: a load builds its scene, runs the Awakes and OnEnables of the new
//     objects in hierarchy order, then fires sceneLoaded; an unload tears its scene down (as Destroy
//     would) and fires sceneUnloaded. Then Phase::FrameStart hooks.
//  2. Fixed steps, 0..n, while the accumulator holds a whole step (fixedDeltaTime, default 1/50 s).
//     Each step: FixedUpdate behaviours -> Phase::FixedUpdate hooks -> Phase::PhysicsStep hooks ->
//     Phase::Contacts hooks -> NextFixedStep routines.
//  3. Phase::Input hooks; then Start of every component enabled but not started yet.
//  4. Update behaviours -> Phase::Update hooks -> WaitSeconds / NextFrame / Frames / Until routines
//     -> Phase::Modules hooks (by HookOrder: navigation, splines, tweens, animation, poses,
//     particles).
//  5. LateUpdate behaviours -> Phase::LateUpdate hooks.
//  6. EndOfFrame routines -> deferred destroys (teardown order in engine/scene/World.h) ->
//     Phase::FrameEnd hooks (a front end reads the finished frame here).
// Start-up, before the first frame: StartupStage::BeforeFirstScene hooks, the first scene is built
// (Awakes, sceneLoaded), StartupStage::AfterFirstScene hooks; then frames. The first Frame boots a
// runtime that was not booted.
//
// Within a phase, hooks run by ascending priority, then in the order they were added. Hooks added
// while their phase runs start with the next run of that phase.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Rx.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/SceneManager.h"

namespace Engine {

enum class Phase : uint8_t {
    FrameStart,
    FixedUpdate,
    PhysicsStep,
    Contacts,
    Input,
    Update,
    Modules,
    LateUpdate,
    FrameEnd
};
constexpr int kPhaseCount = 9;

// Priorities of the engine's own modules inside a phase; game passes use 0.
namespace HookOrder {
inline constexpr int Navigation = 100;
inline constexpr int Splines = 200;
inline constexpr int Tweens = 300;
inline constexpr int Animation = 400;
inline constexpr int Poses = 410;  // skeleton poses from the animators' states
inline constexpr int Particles = 500;
}  // namespace HookOrder

enum class StartupStage : uint8_t { BeforeFirstScene, AfterFirstScene };

struct RuntimeSettings {
    float fixedDeltaTime = 0.02f;  // seconds per fixed step
    int targetFrameRate = -1;      // frames per second; <= 0: the platform default (60)
    double utcStart = 0;           // UTC seconds at start-up (the front end reads the OS clock)
    int64_t tickStart = 0;         // tick counter at start-up, ms
    std::string firstScene;        // registered scene built at start-up; empty: none
    std::string dataDirectory;     // Application::persistentDataPath
    std::string identifier = "com.spellrail.game";
};

class Runtime {
public:
    explicit Runtime(RuntimeSettings settings = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The live runtime; nullptr when there is none.
    static Runtime* Current();

    Clock& clock() { return _clock; }
    SceneManager& scenes() { return _scenes; }
    Application& application() { return _application; }

    // Calls `fn` in `phase` every frame (or fixed step) until the handle is disposed.
    Disposable AddPhaseHook(Phase phase, int priority, std::function<void()> fn);
    // Runs at start-up; added after Boot it never runs (logged as a warning).
    void AddStartupHook(StartupStage stage, std::function<void()> fn);

    // Start-up; idempotent.
    void Boot();
    bool booted() const { return _booted; }
    // One frame lasting `seconds` of real time (game time is capped and scaled, see Clock).
    void Frame(double seconds);
    // One frame lasting frameInterval().
    void Frame() { Frame(frameInterval()); }

    // Frames per second the front end aims at; <= 0 means the platform default of 60.
    int targetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    double frameInterval() const { return 1.0 / (_targetFrameRate > 0 ? _targetFrameRate : 60); }

    // A request to end the program (Application::Quit); the front end's loop stops.
    void RequestQuit(int exitCode = 0);
    bool quitRequested() const { return _quitRequested; }
    int exitCode() const { return _exitCode; }

private:
    struct Hook {
        int priority;
        uint64_t seq;
        std::function<void()> fn;
    };
    struct PhaseHooks {
        std::vector<Hook> hooks;
        std::vector<Hook> pending;  // added while the phase runs
        bool running = false;
        bool dirty = false;
    };
    void RunPhase(Phase phase);
    void RunFixedStep();

    Clock _clock;
    SceneManager _scenes;
    Application _application;
    PhaseHooks _phases[kPhaseCount];
    std::vector<std::function<void()>> _startup[2];
    double _accumulator = 0;
    int _targetFrameRate;
    std::string _firstScene;
    bool _booted = false;
    bool _quitRequested = false;
    int _exitCode = 0;
};

}  // namespace Engine
