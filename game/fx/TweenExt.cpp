/*
 * Computes one tween step for floats, vectors and colours. Each DoOperation overload switches on
 * the type and works only from its arguments, so the caller keeps the progress. Types an overload
 * lacks end in an exception.
 */
#include "game/fx/TweenExt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Errors.h"

namespace Tweening::TweenExt {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Mathf::Clamp01;

namespace {
[[noreturn]] void Unsupported(TweenType type, const char* what) {
    throw Engine::NotImplementedError("TweenExt:: tween type " + std::to_string(static_cast<int>(type)) +
                                      " is not supported for " + what);
}
}  // namespace

float BackEaseInOut(float start, float end, float t) {
    constexpr float s = 1.70158f * 1.525f;
    float c = end - start;
    // Doubles t so each half of the curve spans one unit; only the upper end is capped.
    t = 2.0f * std::min(t, 1.0f);
    // First half, dipping behind the start: t = 0.25 becomes 0.5, and 0.25 * (3.595 * 0.5 - 2.595)
    // / 2 is about -0.0997 of the way.
    if (t < 1.0f) return start + c / 2.0f * (t * t * ((s + 1.0f) * t - s));
    // Second half mirrors the first, with t now from -1 to 0: 0.75 becomes -0.5 and lands at about
    // 1.0997, past the end, before settling at 1.
    t -= 2.0f;
    return start + c / 2.0f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
}

float DoOperation(TweenType type, float current, float target, float time) {
    switch (type) {
        case TweenType::MoveTowards:
            return Engine::Mathf::MoveTowards(current, target, time);
        case TweenType::Lerp:
            return current + (target - current) * Clamp01(time);
        default:
            Unsupported(type, "a float");
    }
}

Vector2 DoOperation(TweenType type, Vector2 current, Vector2 target, float time) {
    switch (type) {
        case TweenType::MoveTowards: {
            Vector2 d = target - current;
            float sq = d.sqrMagnitude();
            // Equal points return early, as the division below needs a nonzero distance. The sign
            // test matters because squaring hides it: a negative step must move away from the
            // target, not snap to it. From (0, 0) to (3, 4) with step 2, 25 exceeds 4 and the
            // result is (1.2, 1.6).
            if (sq == 0 || (time >= 0 && sq <= time * time)) return target;
            return current + d / std::sqrt(sq) * time;
        }
        case TweenType::Lerp:
            return current + (target - current) * Clamp01(time);
        case TweenType::InOutBack:
            return {BackEaseInOut(current.x, target.x, time), BackEaseInOut(current.y, target.y, time)};
        default:
            Unsupported(type, "a 2-vector");
    }
}

Vector3 DoOperation(TweenType type, Vector3 current, Vector3 target, float time) {
    switch (type) {
        case TweenType::MoveTowards:
            return Vector3::MoveTowards(current, target, time);
        case TweenType::Lerp:
            return current + (target - current) * Clamp01(time);
        case TweenType::InOutBack:
            return {BackEaseInOut(current.x, target.x, time), BackEaseInOut(current.y, target.y, time),
                    BackEaseInOut(current.z, target.z, time)};
        default:
            Unsupported(type, "a 3-vector");
    }
}

Color DoOperation(TweenType type, Color current, Color target, float time) {
    using Engine::Mathf::MoveTowards;
    switch (type) {
        // Channels move independently, so those with less to cover arrive sooner and the hue can
        // shift on the way.
        case TweenType::MoveTowards:
            return {MoveTowards(current.r, target.r, time), MoveTowards(current.g, target.g, time),
                    MoveTowards(current.b, target.b, time), MoveTowards(current.a, target.a, time)};
        case TweenType::Lerp:
            return current + (target - current) * Clamp01(time);
        default:
            Unsupported(type, "a colour");
    }
}

}  // namespace Tweening::TweenExt
