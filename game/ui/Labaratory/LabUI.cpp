/*
 * Both behaviours subscribe to hub signals in Awake and hand each subscription to their object's
 * lifetime list. The panel never closes itself directly: its close button fires Hub::ToggleLab,
 * and the panel's own subscription then runs Toggle, so other listeners get the same event. Hand
 * ids arrive by signal and go through ShowIn, while HighlightSide keeps both sides' previews,
 * menus and buttons in step.
 */
#include "game/ui/Labaratory/LabUI.h"

#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/profile/PlayerProfile.h"

namespace UI::Labaratory {

using Data::Hub;
using Engine::Unit;
using Profile::PlayerProfile;
using SignalsFramework::SignalExt::Fire;

void LabUI::Awake() {
    auto& lifetime = gameObject()->LifetimeDisposables();
    lifetime.Add(Hub::ToggleLab.Subscribe([this](bool state) { Toggle(state); }));
    lifetime.Add(Hub::LeftHandChanged.Subscribe(
        [this](const std::string& id) { ShowIn(_leftHandPreview.get(), id); }));
    lifetime.Add(Hub::RightHandChanged.Subscribe(
        [this](const std::string& id) { ShowIn(_rightHandPreview.get(), id); }));
    if (_leftBtn)
        lifetime.Add(_leftBtn->onClick().Subscribe([this](const Unit&) { HighlightSide(HandType::Left); }));
    if (_rightBtn)
        lifetime.Add(_rightBtn->onClick().Subscribe([this](const Unit&) { HighlightSide(HandType::Right); }));
    if (_closeBtn)
        lifetime.Add(_closeBtn->onClick().Subscribe([](const Unit&) { Fire(Hub::ToggleLab, false); }));
    HighlightSide(HandType::Left);
    ShowIn(_leftHandPreview.get(), PlayerProfile::SelectedLeftHandId().value_or(""));
    ShowIn(_rightHandPreview.get(), PlayerProfile::SelectedRightHandId().value_or(""));
    // Hidden directly because Toggle(false) would return early: _isActive already starts as false.
    if (_root) _root->SetActive(false);
    if (_previews) _previews->SetActive(false);
}

void LabUI::ShowIn(Hands::Preview::PreviewHandChooser* preview, const std::string& id) {
    if (!preview) return;
    if (id.empty())
        preview->ChooseEmptyHand();
    else
        preview->Choose(id);
}

void LabUI::Toggle(bool state) {
    // A repeated signal changes nothing, so opening an already open panel keeps the side being
    // edited.
    if (state == _run._isActive) return;
    _run._isActive = state;
    if (_root) _root->SetActive(state);
    if (_previews) {
        _previews->SetActive(state);
        if (state) Hands::Preview::PlaceAtMainCamera(*_previews);
    }
    // Each opening starts on the left, whichever side was edited last.
    if (state) HighlightSide(HandType::Left);
}

void LabUI::HighlightSide(HandType side) {
    _run._side = side;
    if (_leftHandPreview) _leftHandPreview->ToggleSelection(side == HandType::Left);
    if (_rightHandPreview) _rightHandPreview->ToggleSelection(side == HandType::Right);
    if (_leftMenu) _leftMenu->SetActive(side == HandType::Left);
    if (_rightMenu) _rightMenu->SetActive(side == HandType::Right);
    // The highlighted side's button is disabled, leaving only the switch to the other side.
    if (_leftBtn) _leftBtn->SetInteractable(side != HandType::Left);
    if (_rightBtn) _rightBtn->SetInteractable(side != HandType::Right);
}

void LabButton::Awake() {
    auto& lifetime = gameObject()->LifetimeDisposables();
    // The id is ignored: Revise reads the profile again, so the marker reflects what the profile
    // holds when the signal arrives.
    auto revise = [this](const std::string&) { Revise(); };
    lifetime.Add(Hub::LeftHandChanged.Subscribe(revise));
    lifetime.Add(Hub::RightHandChanged.Subscribe(revise));
    lifetime.Add(Hub::HandUnlocked.Subscribe(revise));
    Revise();
}

void LabButton::Revise() {
    if (_indication) _indication->ToggleIndication(!PlayerProfile::NewHandsIds().Empty());
}

}  // namespace UI::Labaratory
