/*
 * Drives the lobby from hub signals: lobby requests and closed labs show it, a started level or an
 * opened lab hides it. Buttons and taps only fire signals, and the subscriptions made in Awake do
 * the showing and hiding through Toggle. A tap passes through OnPointerDown, which tries to start
 * the level and keeps the event for one late update.
 */
#include "game/ui/LobbyScreen.h"

#include "engine/ui/EventSystem.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/frame/UpdateSystem.h"
#include "game/profile/PlayerProfile.h"
#include "game/ui/ScreenText.h"
#include "game/ui/SoftCurrencyPanel.h"

namespace UI::Screens {

// Placed here because SoftCurrencyPanel is a complete type in this file, while the header only
// forward-declares it.
SPELLRAIL_REMAP_REFLECTED(LobbyScreen)

using Data::Hub;
using Engine::Unit;
using SignalsFramework::SignalExt::Fire;

void LobbyScreen::Awake() {
    auto& lifetime = gameObject()->LifetimeDisposables();
    if (_labBtn) lifetime.Add(_labBtn->onClick().Subscribe([](const Unit&) { Fire(Hub::ToggleLab, true); }));
    if (_craftLabBtn)
        lifetime.Add(_craftLabBtn->onClick().Subscribe([](const Unit&) { Fire(Hub::ToggleCraftLab, true); }));
    lifetime.Add(Hub::RequestLobbyTransition.Subscribe([this](const Unit&) {
        ToggleBlocker(false);
        Toggle(true);
    }));
    lifetime.Add(Hub::LevelStarted.Subscribe([this](const Unit&) {
        ToggleBlocker(true);
        Toggle(false);
    }));
    lifetime.Add(Hub::ToggleLab.Subscribe([this](bool open) { Toggle(!open); }));
    lifetime.Add(Hub::ToggleCraftLab.Subscribe([this](bool open) { Toggle(!open); }));
    lifetime.Add(Hub::LevelGenerationStarted.Subscribe([this](auto&&) { _run._levelGenerated = false; }));
    lifetime.Add(Hub::LevelGenerationCompleted.Subscribe([this](auto&&) { _run._levelGenerated = true; }));
    ToggleBlocker(false);
    Toggle(true);
}

void LobbyScreen::ToggleBlocker(bool state) {
    if (_overlayClickBlocker) _overlayClickBlocker->SetActive(state);
}

void LobbyScreen::Toggle(bool state) {
    // Only a real change gets through, so repeated signals do not refresh the balance. Awake's
    // first call passes because _isActive starts as false.
    if (state == _run._isActive) return;
    _run._isActive = state;
    if (_root) _root->SetActive(state);
    if (state) ShowBalance();
    if (state && _levelText)
        _levelText->SetText(
            FormatNumber("LEVEL {0}", int64_t{Profile::PlayerProfile::VisualLevelIndex()} + 1));
}

void LobbyScreen::ShowBalance() {
    int64_t balance = Profile::PlayerProfile::SoftCurrency();
    // If 100 was last shown, a balance of 130 counts up by 30, while 80 gives -20 and is set
    // directly. The first showing counts as nothing earned.
    int64_t earned = _run._shownBalance >= 0 ? balance - _run._shownBalance : 0;
    _run._shownBalance = balance;
    if (!_softCurrencyPanel) return;
    // Coins earned since the lobby was last seen count up; otherwise the balance shows as it is.
    if (earned > 0)
        _softCurrencyPanel->AnimateValuesToProfile(earned);
    else
        _softCurrencyPanel->SetValue(balance);
}

void LobbyScreen::OnPlayBtnClicked() {
    if (!_run._isActive || !_run._levelGenerated) return;
    ToggleBlocker(true);
    Fire(Hub::LevelStarted);
}

void LobbyScreen::OnPointerDown(Engine::PointerEventData& eventData) {
    OnPlayBtnClicked();
    // Shared ownership keeps the event alive until the late update.
    _run._pointerEvent = eventData.shared_from_this();
    UpdateSys::UpdateSystem::StartLateUpdate(*this);
}

void LobbyScreen::OnSystemLateUpdate(float) {
    // Unregisters first, so each tap gets a single late call.
    UpdateSys::UpdateSystem::StopLateUpdate(*this);
    std::shared_ptr<Engine::PointerEventData> pointer = std::move(_run._pointerEvent);
    // The slot is cleared before retargeting, so handlers reached from there find no leftover
    // event.
    _run._pointerEvent.reset();
    if (pointer) Engine::EventSystem::Current().RetargetPointer(*pointer);
}

}  // namespace UI::Screens
