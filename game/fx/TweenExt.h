#pragma once
// The shared step function of the tweeners. For MoveTowards `time` is the largest step allowed (a
// speed times a delta); for the other types it is the fraction of the way, 0 to 1. A type that a
// value does not support raises NotImplementedError (the update system then logs it and drops the
// tweener).

#include "engine/core/Math.h"
#include "game/fx/Tweener.h"

namespace Tweening::TweenExt {

// MoveTowards and Lerp.
float DoOperation(TweenType type, float current, float target, float time);
// MoveTowards, Lerp and InOutBack (per component).
Engine::Vector2 DoOperation(TweenType type, Engine::Vector2 current, Engine::Vector2 target, float time);
Engine::Vector3 DoOperation(TweenType type, Engine::Vector3 current, Engine::Vector3 target, float time);
// MoveTowards (each channel by at most `time`) and Lerp.
Engine::Color DoOperation(TweenType type, Engine::Color current, Engine::Color target, float time);

// Back ease-in-out from `start` to `end` with overshoot 1.70158 x 1.525; t above 1 counts as 1, t
// below 0 is not clamped. 0 at t = 0, about -0.0997 at 0.25, 0.5 at 0.5, 1 at 1.
float BackEaseInOut(float start, float end, float t);

}  // namespace Tweening::TweenExt
