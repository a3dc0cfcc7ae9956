#pragma once
// SettingsPanel: folds out of the settings button with the sound and vibration switches and the
// rate-us entry (left out, and the panel opened to its smaller height, once the player has rated or
// refused rating for good).
// A press while it folds in or out is ignored; returning to the lobby collapses it at once.

#include <string>

#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/RangedFloat.h"
#include "game/ui/ButtonHelpers.h"

namespace UI {

class SettingsPanel final : public Engine::Behaviour {
public:
    SettingsPanel() = default;
    std::string TypeName() const override { return "SettingsPanel"; }
    SPELLRAIL_CLONABLE(SettingsPanel)

    // Open and not folding.
    bool IsActive() const { return _run._isActive; }
    bool IsTweening() const { return _run._isTweening; }
    // The rate-us entry is offered while the player has not refused rating for good.
    static bool ShouldShowRateUs();

    // The settings button: opens when closed, closes when open; ignored while folding.
    void Toggle();
    void Show();
    void Hide();
    // Closed at once, without animation.
    void ForceHide();
    void OnRateUsBtnClick();
    void ToggleVibroState();
    void ToggleSoundState();

    template <class V>
    void Reflect(V& v) {
        v("_panelSize", _panelSize);
        v("_panelSizeNoRateUs", _panelSizeNoRateUs);
        v("_closePanelSize", _closePanelSize);
        v("_timeToShowPanel", _timeToShowPanel, {.min = 0});
        v("_tweenDurationMinMax", _tweenDurationMinMax);
        v("_root", _root);
        v("_settingsBtn", _settingsBtn);
        v("_settingsBg", _settingsBg);
        v("_vibroButtonTrm", _vibroButtonTrm);
        v("_vibroBtn", _vibroBtn);
        v("_soundButtonTrm", _soundButtonTrm);
        v("_soundBtn", _soundBtn);
        v("_rateUsBtn", _rateUsBtn);
    }

protected:
    void Awake() override;

private:
    // Background at the closed height, both buttons at scale 0; running folds stop.
    void Collapse();
    void SetHeight(float height);

    float _panelSize = 610;
    float _panelSizeNoRateUs = 610;
    float _closePanelSize = 0;
    float _timeToShowPanel = 0.2f;  // seconds
    EditorExtensions::Data::RangedFloat _tweenDurationMinMax{0.15f, 0.2f, 0, 1};
    Engine::Ref<Engine::GameObject> _root;
    Engine::Ref<Engine::Button> _settingsBtn;
    Engine::Ref<Engine::RectTransform> _settingsBg;
    Engine::Ref<Engine::RectTransform> _vibroButtonTrm;
    Engine::Ref<DisabledStateBtn> _vibroBtn;
    Engine::Ref<Engine::RectTransform> _soundButtonTrm;
    Engine::Ref<DisabledStateBtn> _soundBtn;
    Engine::Ref<Engine::Button> _rateUsBtn;  // the rate-us entry

    // Runtime state: a copy starts with its own.
    struct RunState {
        bool _isActive = false;
        bool _isTweening = false;
        int _buttonsToShow = 0;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace UI
