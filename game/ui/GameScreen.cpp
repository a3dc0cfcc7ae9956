/*
 * Drives the in-play display from level signals. LevelStarted fills the currency panel and fades
 * in; a win, a loss or a lobby request fades out through FadeOut, which also clears the active
 * flag.
 */
#include "game/ui/GameScreen.h"

#include "game/frame/Hub.h"
#include "game/profile/PlayerProfile.h"
#include "game/ui/SoftCurrencyPanel.h"

namespace UI::Screens {

// Placed here because the header only forward-declares SoftCurrencyPanel, whose full type is
// included above.
SPELLRAIL_REMAP_REFLECTED(GameScreen)

using Data::Hub;
using Engine::Unit;

void GameScreen::Awake() {
    // Activated once so everything below it runs its creation, then put away until play.
    if (_root) {
        if (!_root->activeSelf()) _root->SetActive(true);
        _root->SetActive(false);
    }
    auto& lifetime = gameObject()->LifetimeDisposables();
    lifetime.Add(Hub::LevelStarted.Subscribe([this](const Unit&) {
        if (_softCurrencyPanel) _softCurrencyPanel->SetValue(Profile::PlayerProfile::SoftCurrency());
        _run._isActive = true;
        if (_fadeTweener) _fadeTweener->DoB();
    }));
    lifetime.Add(Hub::LevelComplete.Subscribe([this](const Unit&) { FadeOut(); }));
    lifetime.Add(Hub::LevelFailed.Subscribe([this](const Unit&) { FadeOut(); }));
    lifetime.Add(Hub::RequestLobbyTransition.Subscribe([this](const Unit&) {
        // After a win or loss the display has already faded, so the lobby request that follows
        // must not fade it again.
        if (_run._isActive) FadeOut();
    }));
}

void GameScreen::Start() {
    // Brings the tweener to its hidden side before the first level starts.
    FadeOut();
}

void GameScreen::FadeOut() {
    _run._isActive = false;
    if (_fadeTweener) _fadeTweener->DoA();
}

}  // namespace UI::Screens
