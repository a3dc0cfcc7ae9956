#pragma once
// Popup: a floating text that rises and fades. Show() places its root at `_startPos` and, over
// `_duration` seconds, moves it toward `_endPos` along `_posToLifetime` and sets its alpha from
// `_alphaToLifetime` (both curves over the lifetime 0..1), then hides it. Hidden when created.

#include <string>

#include "engine/assets/RemapFields.h"
#include "engine/core/Curve.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/frame/UpdateContracts.h"

namespace UI {

class Popup final : public Engine::Behaviour, public UpdateSys::IUpdatable {
public:
    Popup() = default;
    std::string TypeName() const override { return "Popup"; }
    SPELLRAIL_CLONABLE(Popup)

    void Show(std::string text);
    void Show();
    void SetText(std::string text);

    void OnSystemUpdate(float deltaTime) override;

    template <class V>
    void Reflect(V& v) {
        v("_root", _root);
        v("_canvasGroup", _canvasGroup);
        v("_text", _text);
        v("_startPos", _startPos);
        v("_endPos", _endPos);
        v("_duration", _duration);
        v("_alphaToLifetime", _alphaToLifetime);
        v("_posToLifetime", _posToLifetime);
    }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    // Places the root and sets the alpha for lifetime `t` (0..1).
    void Apply(float t);

    Engine::Ref<Engine::GameObject> _root;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::Text> _text;
    Engine::Vector2 _startPos{0, 0};
    Engine::Vector2 _endPos{0, 500};
    float _duration = 2;  // seconds
    Engine::AnimationCurve _alphaToLifetime = Engine::AnimationCurve::Constant(0, 1, 1);
    Engine::AnimationCurve _posToLifetime = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    // Runtime state: a copy starts with its own.
    struct RunState {
        float _elapsed = 0;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace UI
