#pragma once
// ABColorTweener: animates the colour of an interface graphic between two colours (MoveTowards or
// Lerp). A jump sets the colour and fires the state's subject without changing CurrentState.

#include "engine/assets/RemapFields.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "game/fx/Tweener.h"

namespace Tweening {

class ABColorTweener final : public ABTweener {
public:
    ABColorTweener() = default;
    std::string TypeName() const override { return "ABColorTweener"; }
    SPELLRAIL_CLONABLE(ABColorTweener)

    ABState CurrentState() const override { return _run._currentState; }
    void SetCurrentState(ABState state) override { _run._currentState = state; }
    void DoA() override;
    void DoB() override;
    void ForceA() override;
    void ForceB() override;
    void Stop() override;

    void OnSystemUpdate(float deltaTime) override;

    template <class V>
    void Reflect(V& v) {
        v("_aColor", _aColor);
        v("_bColor", _bColor);
        v("_graphicToTween", _graphicToTween);
        v("_tweenType", _tweenType);
        v("_durationSpeed", _durationSpeed);
    }

private:
    void Start(ABState heading);

    Engine::Color _aColor = Engine::Color::white();
    Engine::Color _bColor = Engine::Color::white();
    Engine::Ref<Engine::Graphic> _graphicToTween;
    TweenType _tweenType = TweenType::MoveTowards;
    float _durationSpeed = 1;  // seconds, or channel units per second for MoveTowards

    // Runtime state: a copy starts with its own.
    struct RunState {
        ABState _currentState = ABState::AState;
        ABState _heading = ABState::AState;
        float _startTime = 0;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Tweening
