#pragma once
// One ambient sound set of a level (designer data, kind "ambient"): the sound, how it fades in and
// out, and how many times it plays before the next set takes over. The ambient player cross-fades
// between a level's sets.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/assets/AssetRef.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Curve.h"
#include "game/fx/AudioClipAsset.h"

namespace FX::SFX {

class AmbientSFXData final : public Engine::Assets::Asset {
public:
    static constexpr std::string_view AssetKind = "ambient";

    AmbientSFXData() = default;

    // The ambient sound; always set in a loaded pack.
    std::shared_ptr<Engine::AudioClip> Clip() const { return m_SFX ? m_SFX->clip() : nullptr; }
    const Engine::AnimationCurve& FadeinCurve() const { return m_FadeinCurve; }
    const Engine::AnimationCurve& FadeoutCurve() const { return m_FadeoutCurve; }
    // Plays before the next set: 0 = once without looping, negative = forever.
    int32_t Cycles() const { return m_Cycles; }
    // Time of the curve's last key; 0 for a curve with fewer than two keys.
    float FadeinTime() const { return CurveTime(m_FadeinCurve); }
    float FadeoutTime() const { return CurveTime(m_FadeoutCurve); }

    template <class V>
    void Reflect(V& v) {
        v("m_SFX", m_SFX, {.required = true, .nonEmpty = true});
        v("m_FadeinCurve", m_FadeinCurve);
        v("m_FadeoutCurve", m_FadeoutCurve);
        v("m_Cycles", m_Cycles, {.required = true});
    }

private:
    static float CurveTime(const Engine::AnimationCurve& c) {
        return c.length() < 2 ? 0.0f : c.LastKeyTime();
    }

    Engine::Assets::AssetRef<Sounds::AudioClipAsset> m_SFX;
    Engine::AnimationCurve m_FadeinCurve = Engine::AnimationCurve::Linear(0, 0, 0.5f, 1);
    Engine::AnimationCurve m_FadeoutCurve = Engine::AnimationCurve::Linear(0, 1, 0.5f, 0);
    int32_t m_Cycles = 0;
};

}  // namespace FX::SFX
