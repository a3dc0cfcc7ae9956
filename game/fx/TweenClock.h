#pragma once
// The clocks the tweeners read. Engine time and delta are the engine's scaled frame clock; the
// update-system time is the game clock of the update dispatcher. The game never changes the
// dispatcher's time scale, so the two agree in practice, but each tweener reads the clock it is
// specified to.

#include "engine/core/Clock.h"
#include "game/frame/UpdateSystem.h"

namespace Tweening::TweenClock {

// Seconds since start-up, scaled.
inline float EngineTime() {
    return Engine::Clock::Main().time();
}
// Seconds of the current frame, scaled.
inline float EngineDelta() {
    return Engine::Clock::Main().deltaTime();
}
// UpdateSystem::TimeTotal, seconds.
inline float UpdateTime() {
    return UpdateSys::UpdateSystem::TimeTotal();
}

}  // namespace Tweening::TweenClock
