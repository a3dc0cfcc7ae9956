#pragma once
// The low-rate dispatcher: each registered object ticks at its own UpdateTickRate, with a small random
// offset per interval so that objects with the same rate spread over different frames. Tick times run
// on the engine's frame delta, not scaled by UpdateSystem::TimeScale. Registration is deferred as in
// UpdateSystem: changes apply at the beginning of the next tick pass. Main thread only.

#include <cstddef>

#include "game/frame/UpdateContracts.h"

namespace UpdateSys {

class TickUpdateSystem {
public:
    TickUpdateSystem() = delete;

    // Bounds of the random offset added to every interval, in seconds.
    static constexpr float DistributionMinRange = -0.02f;
    static constexpr float DistributionMaxRange = 0.02f;

    static void StartTickUpdate(ITickUpdatable& o);
    static void StopTickUpdate(ITickUpdatable& o);

    // Hooks the tick pass into the running engine's Phase::Update, as UpdateSystem::Init does.
    static void Init();

    // The tick pass; the engine loop calls it once per frame in the frame phase, tests directly.
    // frameDeltaTime: the engine's frame delta in seconds.
    static void RunTickPass(float frameDeltaTime);

    static size_t TickCount();
    static void Reset();
};

}  // namespace UpdateSys
