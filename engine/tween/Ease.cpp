/*
 * Turns normalised time into eased progress and converts eases to and from their names. Evaluate
 * settles the end points first, so the formulas in its switch only see times strictly between 0
 * and 1. Some curves are their counterpart turned round, 1 - f(1 - t), and several InOut curves
 * join two half-size copies at t = 0.5. Name and TryParse look names up in the enum table of the
 * header.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace Engine::Easing {

namespace {

constexpr float HalfPi = Mathf::PI * 0.5f;

// Four parabolas with the same steepness, meeting at 1 where the ball would touch the target. The
// first reaches 1 at t = 1 / 2.75, about 0.364; the later ones dip to 0.75, 0.9375 and 0.984375.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t) {
    // The sine does not vanish at t = 0, where the formula gives about -0.0005, so both ends are
    // set by hand.
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    constexpr float period = 0.3f;
    constexpr float shift = period / 4.0f;
    float u = t - 1.0f;
    return -std::pow(2.0f, 10.0f * u) * std::sin((u - shift) * (2.0f * Mathf::PI) / period);
}

}  // namespace

// NaN fails the first comparison and so yields 0.
float Evaluate(Ease ease, float t, float overshoot) {
    // Exact end points, so a finished tween lands on its target bit for bit.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * HalfPi);
        case Ease::OutSine:
            return std::sin(t * HalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(Mathf::PI * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // Both halves meet at 0.5; t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // u runs from -1 to 0 over the second half; t = 0.75 gives u = -0.5 and a result of
            // 0.9375.
            float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = t - 1.0f;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            float u = t - 1.0f;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u * u * u + 1.0f;
        }
        case Ease::InExpo:
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f || t >= 1.0f) return t;
            // The exponents are 0 at t = 0.5, so both branches give 0.5 there.
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                            : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            float u = 2.0f * t - 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return 1.0f - InElastic(1.0f - t);
        case Ease::InOutElastic:
            return t < 0.5f ? 0.5f * InElastic(2.0f * t) : 0.5f + 0.5f * (1.0f - InElastic(2.0f - 2.0f * t));
        case Ease::InBack:
            // Negative while t is below overshoot / (overshoot + 1), about 0.63 by default; this
            // is the pull back before the move.
            return t * t * ((overshoot + 1.0f) * t - overshoot);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
        }
        case Ease::InOutBack: {
            float s = overshoot * 1.525f;
            float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * u * u * ((s + 1.0f) * u - s);
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // t = 0.25 samples the turned-round bounce at 0.5, at half height.
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                            : 0.5f + 0.5f * OutBounce(2.0f * t - 1.0f);
    }
    // Reached only by a value outside the enum, which then acts as Linear.
    return t;
}

std::string_view Name(Ease ease) {
    std::string_view name = Assets::EnumName(ease);
    return name.empty() ? std::string_view("Unknown") : name;
}

bool TryParse(std::string_view name, Ease& out) {
    auto value = Assets::EnumValue<Ease>(name);
    if (!value) return false;
    out = *value;
    return true;
}

}  // namespace Engine::Easing
