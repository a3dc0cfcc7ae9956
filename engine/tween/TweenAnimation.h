#pragma once
// TweenAnimation: a tween placed by a designer on an object, animating one property of that object
// (its transform, its graphic or canvas group, or its rectangle) from the current value to the end
// value. With autoPlay it starts when the component starts; Play, Pause and Restart drive it.
// The tween is bound to the animated component, so destroying the object ends it.

#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace Engine {

class TweenAnimation final : public Behaviour {
public:
    enum class Kind {
        Move,         // world position to endValue
        LocalMove,    // local position to endValue
        Scale,        // local scale to endValue
        Rotate,       // world Euler angles to endValue (shortest way)
        LocalRotate,  // local Euler angles to endValue (shortest way)
        Fade,         // alpha of the object's CanvasGroup, else of its Graphic, to endFloat
        Color,        // colour of the object's Graphic to endColor
        AnchorPos,    // anchored position of the object's RectTransform to endValue's x and y
        SizeDelta,    // size delta of the object's RectTransform to endValue's x and y
    };

    TweenAnimation() = default;
    SPELLRAIL_CLONABLE(TweenAnimation)
    std::string TypeName() const override { return "TweenAnimation"; }

    // Resumes a paused animation; otherwise starts a new one from the current value.
    void Play();
    void Pause();
    // Puts the property back to where the animation first started from and plays it again.
    void Restart();
    bool IsPlaying() const { return _run._tween.IsPlaying(); }
    const Tween& tween() const { return _run._tween; }

    // Designer settings; changes apply to the next start.
    Kind kind = Kind::Scale;
    Vector3 endValue = Vector3::one();
    float endFloat = 1.0f;
    Engine::Color endColor = Engine::Color::white();
    bool isRelative = false;  // the end value is added to the start value
    float duration = 1.0f;    // seconds
    float delay = 0.0f;       // seconds
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    bool autoPlay = true;
    bool ignoreTimeScale = false;

    template <class V>
    void Reflect(V& v) {
        v("kind", kind);
        v("endValue", endValue);
        v("endFloat", endFloat);
        v("endColor", endColor);
        v("isRelative", isRelative);
        v("duration", duration);
        v("delay", delay);
        v("ease", ease);
        v("loops", loops);
        v("loopType", loopType);
        v("autoPlay", autoPlay);
        v("ignoreTimeScale", ignoreTimeScale);
    }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Reads the property as a vector of up to four components.
    bool Capture(Vector4& out) const;
    void Apply(const Vector4& value);
    Tween Create();

    // Runtime state: a copy starts with its own.
    struct RunState {
        Tween _tween;
        Vector4 _origin;  // the value before the first start, for Restart
        bool _hasOrigin = false;
    };
    FreshOnCopy<RunState> _run;
};

}  // namespace Engine

template <>
struct Engine::Assets::EnumInfo<Engine::TweenAnimation::Kind> {
    using K = Engine::TweenAnimation::Kind;
    static constexpr std::string_view What = "tween animation kind";
    static constexpr std::pair<K, std::string_view> Names[] = {
        {K::Move, "Move"},     {K::LocalMove, "LocalMove"},     {K::Scale, "Scale"},
        {K::Rotate, "Rotate"}, {K::LocalRotate, "LocalRotate"}, {K::Fade, "Fade"},
        {K::Color, "Color"},   {K::AnchorPos, "AnchorPos"},     {K::SizeDelta, "SizeDelta"},
    };
};
