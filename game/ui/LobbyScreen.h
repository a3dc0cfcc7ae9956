#pragma once
// LobbyScreen: the panel before a level: the level number and the ways into the labs. A tap anywhere
// on its own surface (the object it sits on and what lies below it; the buttons are drawn beside it,
// under the same root) starts the level once the level's scene has loaded; in the late phase after the
// tap the same touch is handed to whatever control lies under the finger once the lobby is gone (the
// hand controls), so one touch both starts the level and begins aiming.

#include <memory>

#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "game/frame/UpdateContracts.h"

namespace UI {
class SoftCurrencyPanel;
}

namespace UI::Screens {

class LobbyScreen final : public Engine::Behaviour,
                          public Engine::IPointerDownHandler,
                          public UpdateSys::ILateUpdatable {
public:
    LobbyScreen() = default;
    std::string TypeName() const override { return "LobbyScreen"; }
    SPELLRAIL_CLONABLE_OUT_OF_LINE(LobbyScreen)

    bool IsActive() const { return _run._isActive; }
    bool LevelGenerated() const { return _run._levelGenerated; }

    void Toggle(bool state);
    // Starts the level, while the lobby is shown and the level's scene has loaded.
    void OnPlayBtnClicked();

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnSystemLateUpdate(float deltaTime) override;

    template <class V>
    void Reflect(V& v) {
        v("_root", _root);
        v("_levelText", _levelText);
        v("_playBtn", _playBtn);
        v("_labBtn", _labBtn);
        v("_craftLabBtn", _craftLabBtn);
        v("_softCurrencyPanel", _softCurrencyPanel);
        v("_overlayClickBlocker", _overlayClickBlocker);
    }

protected:
    void Awake() override;

private:
    void ToggleBlocker(bool state);
    void ShowBalance();

    Engine::Ref<Engine::GameObject> _root;
    Engine::Ref<Engine::Text> _levelText;
    Engine::Ref<Engine::Button> _playBtn;
    Engine::Ref<Engine::Button> _labBtn;                // optional
    Engine::Ref<Engine::Button> _craftLabBtn;           // optional
    Engine::Ref<SoftCurrencyPanel> _softCurrencyPanel;  // optional
    Engine::Ref<Engine::GameObject> _overlayClickBlocker;

    // Runtime state: a copy starts with its own.
    struct RunState {
        bool _isActive = false;
        bool _levelGenerated = false;
        int64_t _shownBalance = -1;  // the balance the lobby last showed; -1 before its first showing
        std::shared_ptr<Engine::PointerEventData> _pointerEvent;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace UI::Screens
