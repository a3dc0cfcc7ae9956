/*
 * Runs a timed sweep that hands finished elements back to their pools. Start launches the loop,
 * which adds up fixed steps and calls CheckAndReturn once the limit is reached; that call gathers
 * the available elements of every pool before it decommissions them.
 */
#include "game/frame/Pooling/AutoPooler.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "game/frame/EngineExt.h"
#include "game/frame/Pooling/PoolingExt.h"

namespace Pooling {

void AutoPooler::AfterCreate() {
    PoolingExt::UseForExtensions(this);
}

void AutoPooler::Start() {
    StartRoutine(ReclaimLoop());
}

Engine::Routine AutoPooler::ReclaimLoop() {
    for (;;) {
        co_await Engine::NextFixedStep();
        if (!isActiveAndEnabled()) co_return;
        _timer += Engine::Clock::Main().fixedDeltaTime();
        if (_timer >= MoveBackToPoolEachX) {
            CheckAndReturn();
            // With steps of 2 and a limit of 5 the check runs at 6, and the extra 1 is dropped,
            // not carried over.
            _timer = 0;
        }
    }
}

void AutoPooler::CheckAndReturn() {
    try {
        // Cleared first as well: a walk cut short by an exception must not leave stale entries.
        _cache.clear();
        // Collected before decommissioning: an element that hands itself back leaves
        // InUseElements, which would disturb this walk.
        for (const auto& pool : Pools())
            for (IGenericPoolElement* element : pool->InUseElements)
                if (element->IsAvailable()) _cache.push_back(element);
        for (IGenericPoolElement* element : _cache) element->Decommission();
        _cache.clear();
    } catch (const std::exception& e) {
        Engine::Log::Error(
            Utility::EngineExt::ComponentName(this) + " Internal object error thrown: " + e.what(), this);
    }
}

}  // namespace Pooling
