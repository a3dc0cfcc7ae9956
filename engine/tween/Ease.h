#pragma once
// Easing functions: map a normalised time in [0, 1] to a progress value. Every ease gives 0 at 0 and
// 1 at 1; the back and elastic families overshoot in between.

#include <string_view>

#include "engine/assets/Reflect.h"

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

// Names for designer data.
template <>
struct Engine::Assets::EnumInfo<Engine::Ease> {
    static constexpr std::string_view What = "ease";
    static constexpr std::pair<Engine::Ease, std::string_view> Names[] = {
        {Engine::Ease::Linear, "Linear"},
        {Engine::Ease::InSine, "InSine"},
        {Engine::Ease::OutSine, "OutSine"},
        {Engine::Ease::InOutSine, "InOutSine"},
        {Engine::Ease::InQuad, "InQuad"},
        {Engine::Ease::OutQuad, "OutQuad"},
        {Engine::Ease::InOutQuad, "InOutQuad"},
        {Engine::Ease::InCubic, "InCubic"},
        {Engine::Ease::OutCubic, "OutCubic"},
        {Engine::Ease::InOutCubic, "InOutCubic"},
        {Engine::Ease::InQuart, "InQuart"},
        {Engine::Ease::OutQuart, "OutQuart"},
        {Engine::Ease::InOutQuart, "InOutQuart"},
        {Engine::Ease::InQuint, "InQuint"},
        {Engine::Ease::OutQuint, "OutQuint"},
        {Engine::Ease::InOutQuint, "InOutQuint"},
        {Engine::Ease::InExpo, "InExpo"},
        {Engine::Ease::OutExpo, "OutExpo"},
        {Engine::Ease::InOutExpo, "InOutExpo"},
        {Engine::Ease::InCirc, "InCirc"},
        {Engine::Ease::OutCirc, "OutCirc"},
        {Engine::Ease::InOutCirc, "InOutCirc"},
        {Engine::Ease::InElastic, "InElastic"},
        {Engine::Ease::OutElastic, "OutElastic"},
        {Engine::Ease::InOutElastic, "InOutElastic"},
        {Engine::Ease::InBack, "InBack"},
        {Engine::Ease::OutBack, "OutBack"},
        {Engine::Ease::InOutBack, "InOutBack"},
        {Engine::Ease::InBounce, "InBounce"},
        {Engine::Ease::OutBounce, "OutBounce"},
        {Engine::Ease::InOutBounce, "InOutBounce"},
    };
};
