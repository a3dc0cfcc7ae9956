#pragma once
// GameScreen: the heads-up display during play. It fades in when a level starts and out when the
// level is decided or the game returns to the lobby.

#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/fx/Tweener.h"

namespace UI {
class SoftCurrencyPanel;
}

namespace UI::Screens {

class GameScreen final : public Engine::Behaviour {
public:
    GameScreen() = default;
    std::string TypeName() const override { return "GameScreen"; }
    SPELLRAIL_CLONABLE_OUT_OF_LINE(GameScreen)

    bool IsActive() const { return _run._isActive; }

    template <class V>
    void Reflect(V& v) {
        v("_root", _root);
        v("_fadeTweener", _fadeTweener);
        v("_softCurrencyPanel", _softCurrencyPanel);
    }

protected:
    void Awake() override;
    void Start() override;

private:
    void FadeOut();

    Engine::Ref<Engine::GameObject> _root;
    Engine::Ref<Tweening::ABTweener> _fadeTweener;      // B shown, A hidden
    Engine::Ref<SoftCurrencyPanel> _softCurrencyPanel;  // optional
    // Runtime state: a copy starts with its own.
    struct RunState {
        bool _isActive = false;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace UI::Screens
