#pragma once
// GameScreen: the heads-up display during play. It fades in when a level starts and out when the
// level is decided or the game returns to the lobby.

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/fx/Tweener.h"

namespace UI::Screens {

class GameScreen final : public Engine::Behaviour {
public:
    GameScreen() = default;
    std::string TypeName() const override { return "GameScreen"; }

    bool IsActive() const { return _isActive; }

    template <class V>
    void Reflect(V& v) {
        v("_root", _root);
        v("_fadeTweener", _fadeTweener);
    }

protected:
    void Awake() override;
    void Start() override;

private:
    void FadeOut();

    Engine::Ref<Engine::GameObject> _root;
    Engine::Ref<Tweening::ABTweener> _fadeTweener;  // B shown, A hidden
    bool _isActive = false;
};

}  // namespace UI::Screens
