/*
 * Keeps one tab of a side's menu open and refreshes the new-hand markers on hand signals. A tab
 * shows itself and then reports through Activated; the menu answers by hiding the one before it.
 */
#include "game/ui/Labaratory/HandMenu.h"

#include "game/frame/Hub.h"

namespace UI::Labaratory {

using Data::Hub;

void HandMenu::Awake() {
    auto& lifetime = gameObject()->LifetimeDisposables();
    for (auto& tab : _tabs) {
        if (!tab) continue;
        // The side must be set before Initialize, which compares each tile with that side's
        // selected hand.
        tab->SetHandType(_type);
        tab->Initialize();
        lifetime.Add(tab->Activated().Subscribe([this](HandTab* activated) { OnTabActivated(activated); }));
    }
    auto revise = [this](const std::string&) { ReviseIndicatorsStates(); };
    lifetime.Add(Hub::LeftHandChanged.Subscribe(revise));
    lifetime.Add(Hub::RightHandChanged.Subscribe(revise));
    lifetime.Add(Hub::HandUnlocked.Subscribe(revise));
    ReviseIndicatorsStates();
}

void HandMenu::OnEnable() {
    if (_tabs.empty()) return;
    // Set before the toggles, so the first tab's own Activated finds itself current and is
    // ignored.
    _run._currentTab = _tabs.front();
    for (size_t i = 0; i < _tabs.size(); ++i)
        if (_tabs[i]) _tabs[i]->Toggle(i == 0);
}

void HandMenu::OnTabActivated(HandTab* tab) {
    if (tab == _run._currentTab.get()) return;
    // The new tab is already showing. Hiding the old one fires no Activated, so this does not call
    // itself again.
    if (HandTab* current = _run._currentTab.get()) current->Toggle(false);
    _run._currentTab = tab;
}

void HandMenu::ReviseIndicatorsStates() {
    for (auto& tab : _tabs)
        if (tab) tab->ReviseIndicatorsStates();
}

}  // namespace UI::Labaratory
