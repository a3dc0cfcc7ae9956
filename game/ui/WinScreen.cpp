/*
 * Drives the screen from level signals: a generated level stores its data and hides the screen,
 * and a completed one shows it after a delay. Each stage's Completed signal then leads to the next
 * stage or to a lobby request. The screen hears that request through its own subscription, which
 * is what hides it.
 */
#include "game/ui/WinScreen.h"

#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/ui/ScreenText.h"

namespace UI::Screens {

using Data::Hub;
using Engine::Unit;
using SignalsFramework::SignalExt::Fire;

void WinScreen::Awake() {
    // The subscriptions capture this, so they are tied to the lifetime of the object.
    auto& lifetime = gameObject()->LifetimeDisposables();
    lifetime.Add(Hub::LevelGenerationCompleted.Subscribe([this](const Data::Levels::LevelMetaData& meta) {
        _metaData = meta;
        Toggle(false);
    }));
    lifetime.Add(Hub::LevelComplete.Subscribe([this](const Unit&) { StartRoutine(ShowAfterDelay()); }));
    lifetime.Add(Hub::ShowRateUs.Subscribe([this](auto&&) { Toggle(false); }));
    lifetime.Add(Hub::RequestLobbyTransition.Subscribe([this](const Unit&) { Toggle(false); }));
    for (size_t i = 0; i < _stages.size(); ++i)
        if (auto& stage = _stages[i])
            lifetime.Add(stage->Completed.Subscribe([this, i](const Unit&) {
                // A late video callback may complete a stage that is no longer on screen.
                if (_isActive && static_cast<int>(i) == _currentStage) OnStageCompleted();
            }));
    if (_root) _root->SetActive(false);
}

Engine::Routine WinScreen::ShowAfterDelay() {
    co_await Engine::WaitSeconds(_levelCompleteDelay);
    Toggle(true);
}

void WinScreen::Toggle(bool state) {
    // Repeated calls do nothing, so hiding a screen that is already hidden asks for no
    // advertisement.
    if (state == _isActive) return;
    if (state) {
        if (_fadeTweener) _fadeTweener->DoB();
        if (_levelCompleteText)
            _levelCompleteText->SetText(
                FormatNumber(_levelCompleteStr, int64_t{_metaData.VisualLevelIndex} + 1));
        ShowFirstStage();
        Fire(Hub::WinSceenShown);
    } else {
        if (_root) _root->SetActive(false);
        Fire(Hub::WinSceenClosed);
        Fire(Hub::ShowInterstitial, static_cast<Data::Contracts::IInterstitialListener*>(this));
    }
    // Set before the lobby request below, whose handler calls Toggle(false); with the flag still
    // false that call would return early.
    _isActive = state;
    // Nothing would ever complete: leave at once rather than stay on screen for good.
    if (state && _stages.empty()) Fire(Hub::RequestLobbyTransition);
}

void WinScreen::ShowFirstStage() {
    _currentStage = 0;
    for (size_t i = 0; i < _stages.size(); ++i)
        if (_stages[i]) _stages[i]->Toggle(i == 0);
}

void WinScreen::OnStageCompleted() {
    // With three stages this is 2, so completing stages 0 and 1 advances and completing stage 2
    // asks for the lobby.
    int last = static_cast<int>(_stages.size()) - 1;
    if (_currentStage < last) {
        if (auto& current = _stages[static_cast<size_t>(_currentStage)]) current->Toggle(false);
        ++_currentStage;
        if (auto& next = _stages[static_cast<size_t>(_currentStage)]) next->Toggle(true);
        return;
    }
    Fire(Hub::RequestLobbyTransition);
}

}  // namespace UI::Screens
