/*
 * Runs the lost-level screen from signals. LevelFailed opens it, and it closes on the restart
 * button, on the rate-us request or once a level has been generated. The active flag guards these
 * ways out, so a late or repeated one does nothing.
 */
#include "game/ui/FailScreen.h"

#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/fx/AudioEventExt.h"
#include "game/levels/LevelMetaData.h"
#include "game/ui/ScreenText.h"

namespace UI::Screens {

using Data::Hub;
using Engine::Unit;
using SignalsFramework::SignalExt::Fire;

void FailScreen::Awake() {
    auto& lifetime = gameObject()->LifetimeDisposables();
    if (_restartBtn) lifetime.Add(_restartBtn->onClick().Subscribe([this](const Unit&) { ReloadLevel(); }));
    // The shown number counts from one: index 4 gives 5. It is widened to 64 bits before the
    // addition, so the sum cannot overflow a narrower type.
    lifetime.Add(Hub::LevelGenerationCompleted.Subscribe([this](const Data::Levels::LevelMetaData& meta) {
        // Set at generation, so the text always names the level on screen.
        if (_levelFailedText)
            _levelFailedText->SetText(FormatNumber(_levelFailedStr, int64_t{meta.VisualLevelIndex} + 1));
        if (_isActive) Toggle(false);
    }));
    lifetime.Add(Hub::LevelFailed.Subscribe([this](const Unit&) { Toggle(true); }));
    lifetime.Add(Hub::ShowRateUs.Subscribe([this](auto&&) {
        if (_isActive) Toggle(false);
    }));
    if (_root) _root->SetActive(false);
}

void FailScreen::Toggle(bool state) {
    _isActive = state;
    if (!state) {
        if (_root) _root->SetActive(false);
        return;
    }
    // Hiding switches the root off without moving the tweener back, so it is forced to A first;
    // otherwise a second loss would have no fade to play.
    if (_fadeTweener) {
        _fadeTweener->ForceA();
        _fadeTweener->DoB();
    }
    if (_failSound) Audio::AudioEventExt::PoolPlay(_failSound);
}

void FailScreen::ReloadLevel() {
    if (!_isActive) return;
    Fire(Hub::RequestLobbyTransition);
    Toggle(false);
}

}  // namespace UI::Screens
