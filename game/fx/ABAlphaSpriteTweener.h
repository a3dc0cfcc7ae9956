#pragma once
// ABAlphaSpriteTweener: fades the alpha of a list of sprites (each keeps its colour) along a curve:
// the alpha is curve(x), x running 1 -> 0 towards A and 0 -> 1 towards B. Sprites are drawn as
// interface graphics. A tween fires OnTween every frame and reports the state it ends in.

#include <vector>

#include "engine/assets/RemapFields.h"
#include "engine/core/Curve.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "game/fx/Tweener.h"

namespace Tweening {

class ABAlphaSpriteTweener final : public ABTweener {
public:
    ABAlphaSpriteTweener() = default;
    std::string TypeName() const override { return "ABAlphaSpriteTweener"; }
    SPELLRAIL_CLONABLE(ABAlphaSpriteTweener)

    ABState CurrentState() const override { return _run._currentState; }
    void SetCurrentState(ABState state) override { _run._currentState = state; }
    void DoA() override;
    void DoB() override;
    void ForceA() override;
    void ForceB() override;
    void Stop() override;

    void OnSystemUpdate(float deltaTime) override;

    float DurationToB() const { return _durationToB; }
    void SetDurationToB(float seconds) { _durationToB = seconds; }

    template <class V>
    void Reflect(V& v) {
        v("_tweenType", _tweenType);
        v("_customCurve", _customCurve);
        v("_ignoreUpdateTimeScale", _ignoreUpdateTimeScale);
        v("_durationToA", _durationToA);
        v("_durationToB", _durationToB);
        v("_sprites", _sprites);
    }

private:
    void Start(ABState leaving, float from, float to, float duration);
    void SetAlpha(float alpha);
    float AlphaAt(float x) const;
    float Clock() const;

    TweenType _tweenType = TweenType::CustomCurve;
    Engine::AnimationCurve _customCurve = Engine::AnimationCurve::Constant(0, 1, 1);
    bool _ignoreUpdateTimeScale = false;
    float _durationToA = 0;  // seconds
    float _durationToB = 0;
    std::vector<Engine::Ref<Engine::Graphic>> _sprites;

    // Runtime state: a copy starts with its own.
    struct RunState {
        ABState _currentState = ABState::AState;
        float _startTime = 0;
        float _duration = 0;
        float _from = 0, _to = 0;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Tweening
