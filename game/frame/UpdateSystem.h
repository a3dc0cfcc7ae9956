#pragma once
// The game's own frame driver. Components register the update contracts they implement while they
// need to run; each pass calls every registered object once with a delta time.
//
// Registration is deferred: a start or stop only records the change, and the change is applied at the
// beginning of the next pass of that kind. An object may start or stop itself or any other object from
// inside a callback without disturbing the running pass, and the last call before a pass wins. An
// exception thrown by a callback is logged and the object is stopped; the rest of the pass runs.
//
// The engine loop drives the passes after Init(): the frame pass (frame update, then second update)
// in the frame phase, the fixed pass once per physics step, the late pass in the late phase. Main
// thread only.

#include <cstddef>

#include "game/frame/UpdateContracts.h"

namespace UpdateSys {

class UpdateSystem {
public:
    UpdateSystem() = delete;

    static void StartUpdate(IUpdatable& o);
    static void StopUpdate(IUpdatable& o);
    static void StartSecondUpdate(ISecondUpdatable& o);
    static void StopSecondUpdate(ISecondUpdatable& o);
    static void StartFixedUpdate(IFixedUpdatable& o);
    static void StopFixedUpdate(IFixedUpdatable& o);
    static void StartLateUpdate(ILateUpdatable& o);
    static void StopLateUpdate(ILateUpdatable& o);

    // Factor applied to every delta time this dispatcher hands out (default 1; 0 freezes the game
    // clock while the passes still run). Must be finite and not negative.
    static float TimeScale();
    static void SetTimeScale(float scale);
    // The game clock in seconds: the sum of the scaled frame delta times since start-up.
    static float TimeTotal();
    static void SetTimeTotal(float seconds);

    // Hooks the passes into the running engine's phases: the fixed pass in Phase::FixedUpdate, the
    // frame pass in Phase::Update, the late pass in Phase::LateUpdate. Called once, after the first
    // scene has loaded (see InstallUpdateDispatchers); calling it again re-hooks into the current
    // runtime. Throws MissingObjectError when no runtime exists.
    static void Init();

    // The passes themselves. The engine loop calls them; tests call them directly.
    // frameDeltaTime: the engine's frame delta in seconds (1/60 at the game's frame rate).
    static void RunFramePass(float frameDeltaTime);
    // fixedDeltaTime: the engine's fixed physics step in seconds (1/50 by default).
    static void RunFixedPass(float fixedDeltaTime);
    static void RunLatePass(float frameDeltaTime);

    // Registered objects per kind, not counting pending changes.
    static size_t UpdateCount();
    static size_t SecondUpdateCount();
    static size_t FixedUpdateCount();
    static size_t LateUpdateCount();

    // Unregisters everything and restores TimeScale 1 and TimeTotal 0, so each runtime starts clean.
    static void Reset();
};

}  // namespace UpdateSys
