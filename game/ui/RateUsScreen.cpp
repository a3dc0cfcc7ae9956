/*
 * Runs a star prompt whose appearance depends on earlier answers kept in the profile. A request
 * sets the reason and the lobby flag, then Show either opens the prompt or goes straight to Hide.
 * A star press enables the rate button, and OnRate or OnCancel tracks the result and closes. Hide
 * is the shared exit and also fires the lobby transition, so the flag has to be set before Show
 * and read before Hide.
 */
#include "game/ui/RateUsScreen.h"

#include "engine/core/Clock.h"
#include "engine/runtime/Application.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "game/analytics/TrackingRecords.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/profile/PlayerProfile.h"

namespace UI::RateUs {

using Data::Hub;
using Profile::PlayerProfile;
using SignalsFramework::SignalExt::Fire;

namespace {

int64_t NowUtcSeconds() {
    return static_cast<int64_t>(Engine::Clock::Main().utcSeconds());
}

}  // namespace

// --- StarButton ---

void StarButton::Awake() {
    // The star flips itself, then the screen's handler redraws the whole row from the reported
    // index, so the flip alone does not decide the final look.
    if (_button)
        gameObject()->LifetimeDisposables().Add(
            _button->onClick().Subscribe([this](const Engine::Unit&) { SetState(!_state, true); }));
}

void StarButton::Init(int index, Engine::Subject<int>* onPressed) {
    _index = index;
    _onPressed = onPressed;
}

void StarButton::SetState(bool state, bool notify) {
    _state = state;
    if (_enabledGO) _enabledGO->SetActive(state);
    if (_disabledGO) _disabledGO->SetActive(!state);
    if (notify && _onPressed) _onPressed->OnNext(_index);
}

// --- RateUsScreen ---

void RateUsScreen::Awake() {
    auto& lifetime = gameObject()->LifetimeDisposables();
    for (size_t i = 0; i < _starButtons.size(); ++i)
        if (_starButtons[i]) _starButtons[i]->Init(static_cast<int>(i), &_starButtonPressed);
    lifetime.Add(_starButtonPressed.Subscribe([this](int index) { OnStarPressed(index); }));
    if (_rateBtn) lifetime.Add(_rateBtn->onClick().Subscribe([this](const Engine::Unit&) { OnRate(); }));
    if (_cancelBtn)
        lifetime.Add(_cancelBtn->onClick().Subscribe([this](const Engine::Unit&) { OnCancel(); }));
    lifetime.Add(
        Hub::ShowRateUs.Subscribe([this](const Data::RateUs::RateUsRequest& r) { OnShowRequest(r); }));
    // Hide uses `_root` and `_cg` unchecked, so each path to it needs both. The lobby flag is
    // still false here, so no transition fires.
    if (_root && _cg) Hide(true);
}

bool RateUsScreen::IsTimePassed() const {
    // The limit is inclusive: with a delay of 86400, a refusal at second 1000 allows a prompt from
    // second 87400.
    return NowUtcSeconds() - PlayerProfile::RateUsData().LastCancelTime >= _delayBetweenShowsInSeconds;
}

bool RateUsScreen::ShouldShowRateUs() const {
    const auto data = PlayerProfile::RateUsData();
    if (data.RateUsDeniedCompletely) return false;
    // Tested before the first refusal, because that flag stays set after the second one and would
    // apply the wrong level limit.
    if (data.RateUsSecondCancel) return IsTimePassed() && data.RateUsLevels >= _levelsToShowSecondTime;
    if (data.RateUsFirstCancel) return IsTimePassed() && data.RateUsLevels >= _levelsToShowFirstTime;
    return PlayerProfile::TotalSessionsPlayed() >= _sessionsToShowAfter;
}

void RateUsScreen::OnShowRequest(const Data::RateUs::RateUsRequest& request) {
    if (!_root || !_cg) return;
    // Set even when the prompt is then refused: Show calls Hide, which still has to send the
    // player to the lobby.
    _transitionToMainMenu = request.ShouldTransitionToLobby;
    _showReason = request.ShouldTransitionToLobby ? "auto_condition_met" : "user_action";
    ToggleRateBtn(false);
    Show(request.IsCalledFromSettings);
}

void RateUsScreen::Show(bool fromMainMenu) {
    if (!fromMainMenu && !ShouldShowRateUs()) {
        Hide(true);
        return;
    }
    PlayShowAnimation();
    // No star is chosen, and OnRate ignores a press while this is negative.
    _lastSelectedIndex = -1;
    for (auto& star : _starButtons)
        if (star) star->SetState(false);
    _root->SetActive(true);
}

void RateUsScreen::PlayShowAnimation() {
    // A fade-out still running would otherwise switch the root off in its final callback, after
    // the prompt had reopened.
    _animation.Kill();
    if (_rateBtnTrm) _rateBtnTrm->transform()->SetLocalScale({0.001f, 0.001f, 0.001f});
    if (_noThanksTrm) _noThanksTrm->transform()->SetLocalScale({0, 0, 0});
    _cg->SetAlpha(0);
    // The steps run one after another. With the default timings the fade takes 0.15 seconds, the
    // rate button 0.15 to 0.2 and the pause 1, so the refusal text starts to grow after about 1.3
    // seconds.
    auto seq = Engine::TweenEngine::Default().NewSequence();
    seq.Append(Engine::DOFade(*_cg, 1, _fadeDuration));
    if (_rateBtnTrm)
        seq.Append(Engine::DOScale(*_rateBtnTrm->transform(), 1.0f, _minMaxAnimDuration.Roll())
                       .SetEase(Engine::Ease::InOutBack));
    seq.AppendInterval(_animNoThanksAfter);
    if (_noThanksTrm)
        seq.Append(Engine::DOScale(*_noThanksTrm->transform(), 1.0f, _minMaxAnimDuration.Roll())
                       .SetEase(Engine::Ease::Linear));
    _animation = seq;
}

void RateUsScreen::ToggleRateBtn(bool enabled) {
    if (_rateText) {
        Engine::Color c = _rateText->color();
        c.a = enabled ? 1 : _rateTextTransparency;
        _rateText->SetColor(c);
    }
    if (_rateBtn) _rateBtn->SetInteractable(enabled);
}

void RateUsScreen::OnStarPressed(int index) {
    // Clears the row, then lights it up to the pressed star: index 2 lights stars 0, 1 and 2.
    // Neither pass notifies, since a notification would call this method again.
    for (auto& star : _starButtons)
        if (star) star->SetState(false);
    _lastSelectedIndex = index;
    for (int i = 0; i <= index && i < static_cast<int>(_starButtons.size()); ++i)
        if (auto& star = _starButtons[static_cast<size_t>(i)]) star->SetState(true);
    ToggleRateBtn(true);
}

void RateUsScreen::OnRate() {
    if (_lastSelectedIndex < 0) return;
    // Indices start at 0, so the fifth star, index 4, gives rating 5.
    const int32_t rating = _lastSelectedIndex + 1;
    if (rating >= 5) {
        auto& app = Engine::Application::Current();
        app.OpenURL(StoreUrlPrefix + app.identifier());
    }
    // Edited as a local copy, so it has to be set back before the save.
    auto data = PlayerProfile::RateUsData();
    data.RateUsDeniedCompletely = true;
    PlayerProfile::SetRateUsData(data);
    PlayerProfile::SaveData();
    Track(rating);
    Hide(false);
}

void RateUsScreen::OnCancel() {
    // Read first, because Hide clears the flag.
    const bool automatic = _transitionToMainMenu;
    Hide(false);
    // A result of 0 stands for no rating, as real ratings start at 1.
    Track(0);
    // Only a refused automatic prompt counts against later ones; closing a requested one leaves
    // the profile unchanged.
    if (!automatic) return;
    auto data = PlayerProfile::RateUsData();
    if (data.RateUsFirstCancel)
        data.RateUsSecondCancel = true;
    else
        data.RateUsFirstCancel = true;
    // Level count and time restart together, so both conditions are measured from this refusal.
    data.RateUsLevels = 0;
    data.LastCancelTime = NowUtcSeconds();
    PlayerProfile::SetRateUsData(data);
    PlayerProfile::SaveData();
}

void RateUsScreen::Track(int32_t result) {
    Fire(Hub::TrackRateUs, Data::Analytics::RateUsTrackData{_showReason, result});
}

void RateUsScreen::Hide(bool instantly) {
    _animation.Kill();
    if (instantly || !_root->activeSelf()) {
        _root->SetActive(false);
    } else {
        // The callback holds its own reference and checks it, so it does not depend on the screen
        // still existing when the fade ends.
        Engine::Ref<Engine::GameObject> root = _root;
        _animation = Engine::TweenEngine::Default().NewSequence();
        _animation.Append(Engine::DOFade(*_cg, 0, _fadeDuration)).AppendCallback([root] {
            if (root) root->SetActive(false);
        });
    }
    if (_transitionToMainMenu) {
        // Cleared before firing, so a handler that leads back to Hide cannot request the
        // transition twice. The request does not wait for the fade.
        _transitionToMainMenu = false;
        Fire(Hub::RequestLobbyTransition);
    }
}

}  // namespace UI::RateUs
