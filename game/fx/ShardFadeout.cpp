/*
 * Times the shrink with two clocks: the delay counts down by the caller's deltaTime, the shrink
 * follows the update system's total time.
 */
#include "game/fx/ShardFadeout.h"

#include <algorithm>

#include "game/frame/UpdateSystem.h"

namespace FX {

void ShardFadeout::Begin(float delay, float duration) {
    _fadeoutTimer = delay;
    _fadeoutDuration = duration;
    _fadeoutStartTime = UpdateSys::UpdateSystem::TimeTotal() + delay;
}

ShardFadeout::Stage ShardFadeout::Step(float deltaTime, float& scale) {
    // Zero still counts as waiting, so even a delay of 0 gives one full-size step.
    if (_fadeoutTimer >= 0) {
        _fadeoutTimer -= deltaTime;
        scale = 1;
        return Stage::Waiting;
    }
    // A duration of 0 or less finishes at once instead of dividing by it.
    float t = _fadeoutDuration > 0
                  ? (UpdateSys::UpdateSystem::TimeTotal() - _fadeoutStartTime) / _fadeoutDuration
                  : 1;
    if (t >= 1) {
        scale = 0;
        return Stage::Done;
    }
    scale = 1 - std::clamp(t, 0.0f, 1.0f);
    return Stage::Shrinking;
}

}  // namespace FX
