/*
 * Runs the skin shop as a row of tabs with one current tab. A click turns its tab on, the tab
 * fires Activated, and the shop answers by turning the former current tab off; turning off fires
 * nothing, so the exchange ends there. Hand tabs add an ownership test to their button, and the
 * shop button's marker is worked out at start and on each change of soft currency.
 */
#include "game/ui/ComplexSkinShop.h"

#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/SkinsManager.h"

namespace UI::Skins {

using Data::Hub;
using SignalsFramework::SignalExt::Fire;

void SkinTabButton::SetLook(bool on) {
    if (_enabledState) _enabledState->SetActive(on);
    if (_disabledState) _disabledState->SetActive(!on);
}

void SkinTabButton::SetClickable(bool state) {
    if (_button) _button->SetInteractable(state);
}

void SkinTabButton::SetLocked(bool state) {
    if (_lockGO) _lockGO->SetActive(state);
}

void SkinTab::Awake() {
    if (_button && _button->Button())
        gameObject()->LifetimeDisposables().Add(
            _button->Button()->onClick().Subscribe([this](const Engine::Unit&) { Toggle(true); }));
}

void SkinTab::Toggle(bool state) {
    _run._isOn = state;
    SetButtonState(state);
    if (_shop) _shop->Toggle(state);
    // Fired last, so listeners find the tab's flag, button and page already switched.
    if (state) Activated.OnNext(this);
}

void SkinTab::SetButtonState(bool on) {
    if (!_button) return;
    _button->SetClickable(!on);
    _button->SetLook(on);
}

bool HandSkinTab::HandOwned() const {
    return _shop && Profile::PlayerProfile::UnlockedHandIds().Contains(_shop->EntityId());
}

// Ownership can change while the tab is disabled, so the lock and the click state are worked out
// again on each enable.
void HandSkinTab::OnEnable() {
    if (!_button) return;
    _button->SetClickable(!IsOn() && HandOwned());
    _button->SetLocked(!HandOwned());
}

void HandSkinTab::SetButtonState(bool on) {
    if (!_button) return;
    _button->SetClickable(!on && HandOwned());
    _button->SetLook(on);
}

void ComplexSkinShop::Start() {
    auto& lifetime = gameObject()->LifetimeDisposables();
    for (auto& tab : _tabs)
        if (tab) lifetime.Add(tab->Activated.Subscribe([this](SkinTab* t) { OnTabActivated(t); }));
    if (_openBtn) lifetime.Add(_openBtn->onClick().Subscribe([this](const Engine::Unit&) { Open(); }));
    if (_closeBtn) lifetime.Add(_closeBtn->onClick().Subscribe([this](const Engine::Unit&) { Close(); }));
    Close();
}

void ComplexSkinShop::Open() {
    if (_root) _root->SetActive(true);
    // Set before the toggles: the Activated of the first tab then finds itself current and returns
    // early, and the loop alone turns the others off.
    _run._currentTab = _tabs.empty() ? nullptr : _tabs.front().get();
    for (size_t i = 0; i < _tabs.size(); ++i)
        if (_tabs[i]) _tabs[i]->Toggle(i == 0);
    if (_tabButtonsScrollContent) _tabButtonsScrollContent->SetAnchoredPosition({0, 0});
}

void ComplexSkinShop::Close() {
    if (_root) _root->SetActive(false);
    Fire(Hub::ShopClosed);
    Fire(Hub::ShowInterstitial, static_cast<Data::Contracts::IInterstitialListener*>(this));
}

void ComplexSkinShop::OnTabActivated(SkinTab* tab) {
    if (tab == _run._currentTab.get()) return;
    if (SkinTab* current = _run._currentTab.get()) current->Toggle(false);
    _run._currentTab = tab;
}

void SkinShopButton::Start() {
    Refresh();
    gameObject()->LifetimeDisposables().Add(
        Hub::SoftCurrencyChanged.Subscribe([this](int64_t) { Refresh(); }));
}

void SkinShopButton::Refresh() {
    // Without a manager nothing counts as affordable, and the marker goes off.
    Profile::SkinsManager* skins = Profile::SkinsManager::Instance();
    if (_indication) _indication->ToggleIndication(skins && skins->CanBuyRandomSkin());
}

}  // namespace UI::Skins
