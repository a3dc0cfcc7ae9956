#pragma once
// FailScreen: after a lost level it fades in with "Level {0}" (the number of the level on screen)
// and offers a restart, which returns to the lobby with the same level loaded again.

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/analytics/AdContracts.h"
#include "game/fx/SoundEventAsset.h"
#include "game/fx/Tweener.h"

namespace UI::Screens {

class FailScreen final : public Engine::Behaviour, public Data::Contracts::IInterstitialListener {
public:
    FailScreen() = default;
    std::string TypeName() const override { return "FailScreen"; }

    bool IsActive() const { return _isActive; }

    void Toggle(bool state);
    // Restart: back to the lobby, only while the screen is shown.
    void ReloadLevel();

    void InterstitialAdClosedEvent() override {}
    void InterstitialAdShowFailedEvent() override {}

    template <class V>
    void Reflect(V& v) {
        v("_root", _root);
        v("_levelFailedText", _levelFailedText);
        v("_levelFailedStr", _levelFailedStr);
        v("_fadeTweener", _fadeTweener);
        v("_restartBtn", _restartBtn);
        v("_failSound", _failSound);
    }

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::GameObject> _root;
    Engine::Ref<Engine::Text> _levelFailedText;
    std::string _levelFailedStr = "Level {0}";
    Engine::Ref<Tweening::ABTweener> _fadeTweener;  // B shown, A hidden
    Engine::Ref<Engine::Button> _restartBtn;
    std::shared_ptr<Audio::AudioEvent> _failSound;  // as the screen shows

    bool _isActive = false;
};

}  // namespace UI::Screens
