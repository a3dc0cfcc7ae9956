#pragma once
// Easing functions: map a normalised time in [0, 1] to a progress value. Every ease gives 0 at 0 and
// 1 at 1; the back and elastic families overshoot in between.

#include <string_view>

namespace Engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int EaseCount = static_cast<int>(Ease::InOutBounce) + 1;
// Default overshoot of the back eases (10 % past the target for OutBack).
inline constexpr float DefaultBackOvershoot = 1.70158f;

namespace Easing {
// Progress at normalised time `t` (0..1; values outside are clamped). `overshoot` only affects the
// back eases; InOutBack scales it by 1.525 as usual, so its default peaks about 10 % past both ends.
float Evaluate(Ease ease, float t, float overshoot = DefaultBackOvershoot);
// The enum name ("InOutBack"); "Unknown" for a value outside the enum.
std::string_view Name(Ease ease);
// Parses a name as written by Name(); false (and `out` untouched) for an unknown name.
bool TryParse(std::string_view name, Ease& out);
}  // namespace Easing

}  // namespace Engine
