#pragma once
// ABOffsetTweener: moves the four edges of an interface rectangle relative to its anchors. State A
// puts the lower-left corner offset at _ALeftTop and the upper-right one at -_ARightBottom; B
// likewise. Always linear, no delay; CurrentState is never changed.

#include "engine/assets/RemapFields.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/fx/Tweener.h"

namespace Tweening {

class ABOffsetTweener final : public ABTweener {
public:
    ABOffsetTweener() = default;
    std::string TypeName() const override { return "ABOffsetTweener"; }
    SPELLRAIL_CLONABLE(ABOffsetTweener)

    ABState CurrentState() const override { return _run._currentState; }
    void SetCurrentState(ABState state) override { _run._currentState = state; }
    void DoA() override;
    void DoB() override;
    // Set the offsets and stop, reporting nothing.
    void ForceA() override;
    void ForceB() override;
    void Stop() override;

    void OnSystemUpdate(float deltaTime) override;

    template <class V>
    void Reflect(V& v) {
        v("_objToTween", _objToTween);
        v("_tweenDuration", _tweenDuration);
        v("_ALeftTop", _ALeftTop);
        v("_ARightBottom", _ARightBottom);
        v("_BLeftTop", _BLeftTop);
        v("_BRightBottom", _BRightBottom);
    }

private:
    void Begin(ABState heading);
    void Jump(ABState state);
    void Apply(Engine::Vector2 min, Engine::Vector2 max);

    Engine::Ref<Engine::RectTransform> _objToTween;
    float _tweenDuration = 1;  // seconds
    Engine::Vector2 _ALeftTop, _ARightBottom, _BLeftTop, _BRightBottom;

    // Runtime state: a copy starts with its own.
    struct RunState {
        ABState _currentState = ABState::AState;
        ABState _heading = ABState::AState;
        Engine::Vector2 _startMin, _startMax;
        float _startTime = 0;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Tweening
