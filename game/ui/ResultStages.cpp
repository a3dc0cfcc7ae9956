/*
 * Runs the win screen's result stages: showing one fills its widgets, and clicks, animations and
 * video callbacks lead to Complete, which reports the stage as done. ScoresStage takes the level's
 * coins from the stats tracker and may multiply them through a rewarded video. The two unlock
 * stages hide their buttons, play a progress animation and offer buttons once it ends; with no
 * locked feature or no widget they complete inside Toggle(true), so a listener of Completed must
 * cope with being called that early. For videos, _request.Start() comes before the signal, and
 * TakeReward and TakeEnd decide whether a callback counts.
 */
#include "game/ui/ResultStages.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/hands/FeaturesManager.h"
#include "game/levels/StatsTracker.h"
#include "game/profile/PlayerProfile.h"
#include "game/ui/ButtonHelpers.h"
#include "game/ui/ScreenText.h"

namespace UI::Screens {

using Data::Hub;
using Engine::Unit;
using Features::FeaturesManager;
using Profile::PlayerProfile;
using SignalsFramework::SignalExt::Fire;

namespace {
// A missing manager counts as nothing locked, so the unlock stages are skipped rather than shown
// empty.
bool HasLockedFeatures() {
    return FeaturesManager::Instance() && FeaturesManager::Instance()->HasLockedFeatures();
}
}  // namespace

// ---- scores ------------------------------------------------------------------------------------

std::string ScoresStage::FormatMultiplier(float value) {
    // Two decimals are printed first, so the zero trimming stops at the point at the latest: 10
    // gives "10.00", then "10.", then "10", while 2.5 gives "2.50", then "2.5".
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    std::string s = text;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

void ScoresStage::Awake() {
    OnClick(*gameObject(), _continueBtn.get(), [this] { Complete(); });
    OnClick(*gameObject(), _rewardBtn.get(), [this] { RequestVideo(); });
    if (_multiplierText) _multiplierText->SetText(FormatMultiplier(_rewardMultiplier));
}

void ScoresStage::ShowCoins(int64_t amount) {
    if (_coinsText) _coinsText->SetText(FormatNumber("+{0}", amount));
}

void ScoresStage::Toggle(bool state) {
    ScreenStage::Toggle(state);
    if (!state) return;
    auto* stats = Levels::StatsTracker::Instance();
    // Kept for the whole showing, since the reward callback multiplies this amount.
    _levelReward = stats ? stats->CollectedCoins() : 0;
    ShowCoins(_levelReward);
    SetShown(_rewardBtn.get(), false);
    SetShown(_continueBtn.get(), true);
    // The reward button starts hidden and is revealed by the routine; without the content flag it
    // stays hidden.
    if (_revealRewardBtnOnShown) StartRoutine(ShowAfterDelay(_rewardBtn.get()));
    if (_coinFlight && _levelReward > 0) _coinFlight->DoAnimation();
    if (_leaderboard) _leaderboard->ShowScores();
}

Engine::Routine ScoresStage::ShowAfterDelay(Engine::Button* button) {
    co_await Engine::WaitSeconds(_continueBtnDelay);
    SetShown(button, true);
}

void ScoresStage::RequestVideo() {
    // A pending reveal would otherwise bring the reward button back while the request is open.
    StopAllRoutines();
    SetShown(_rewardBtn.get(), false);
    SetShown(_continueBtn.get(), false);
    // Start precedes the signal, because a callback that came during Fire would find no open
    // request and be ignored.
    _request.Start();
    Fire(Hub::ShowRewardedVideo, static_cast<Data::Contracts::IRewardedVideoListener*>(this));
}

// Credits only the difference to what the level already paid: 25 coins at a multiplier of 1.5 make
// 37.5, rounded to 38, so 13 are added and "+38" is shown.
void ScoresStage::RewardedVideoAdRewardedEvent() {
    if (!_request.TakeReward(this)) return;
    // Rounded half to even, the default rounding mode.
    auto multiplied =
        static_cast<int64_t>(std::nearbyint(_rewardMultiplier * static_cast<float>(_levelReward)));
    // The plain amount was credited during the level.
    PlayerProfile::SetSoftCurrency(PlayerProfile::SoftCurrency() + (multiplied - _levelReward));
    ShowCoins(multiplied);
    Complete();
}

// After a reward the stage is already complete, so this Complete does nothing; without one it
// moves on with the plain amount.
void ScoresStage::RewardedVideoAdClosedEvent() {
    if (_request.TakeEnd(this)) Complete();
}

void ScoresStage::RewardedVideoAdShowFailedEvent() {
    if (!_request.TakeEnd(this)) return;
    // The request has ended, so the player may try the video again or continue.
    SetShown(_rewardBtn.get(), true);
    SetShown(_continueBtn.get(), true);
}

// ---- unlock feature ----------------------------------------------------------------------------

void UnlockFeatureStage::Awake() {
    if (_unlockFeatureUI)
        gameObject()->LifetimeDisposables().Add(
            _unlockFeatureUI->AnimationComplete.Subscribe([this](const Unit&) { EnableButtons(); }));
    OnClick(*gameObject(), _continueBtn.get(), [this] { Complete(); });
    OnClick(*gameObject(), _noThanksBtn.get(), [this] { Complete(); });
    OnClick(*gameObject(), _unlockNow.get(), [this] { UnlockNow(); });
    OnClick(*gameObject(), _tryHandBtn.get(), [this] { TryHand(); });
}

void UnlockFeatureStage::ShowOnly(Engine::Button* button) {
    // An unset button equals nullptr, so without the `b &&` part ShowOnly(nullptr) would ask for
    // it to be shown.
    for (Engine::Button* b : {_continueBtn.get(), _unlockNow.get(), _tryHandBtn.get(), _noThanksBtn.get()})
        SetShown(b, b && b == button);
}

void UnlockFeatureStage::Toggle(bool state) {
    ScreenStage::Toggle(state);
    // Hiding marks the stage completed, so a late video or animation callback cannot fire
    // Completed for it.
    SetCompleted(!state);
    if (!state) return;
    if (!HasLockedFeatures() || !_unlockFeatureUI) {
        Complete();
        return;
    }
    ShowOnly(nullptr);
    _unlockFeatureUI->Setup();
    _unlockFeatureUI->AddProgessForLevel();
}

// Runs when the progress animation ends and again when a video fails. A new feature leaves the try
// button as the single choice; otherwise the video offer comes first and the refusal follows after
// the delay.
void UnlockFeatureStage::EnableButtons() {
    if (_unlockFeatureUI && _unlockFeatureUI->NewFeatureUnlocked()) {
        ShowOnly(_tryHandBtn.get());
        return;
    }
    ShowOnly(_unlockNow.get());
    StartRoutine(ShowNoThanksAfterDelay());
}

Engine::Routine UnlockFeatureStage::ShowNoThanksAfterDelay() {
    co_await Engine::WaitSeconds(_noThanksBtnDelay);
    SetShown(_noThanksBtn.get(), true);
}

void UnlockFeatureStage::UnlockNow() {
    // Stops the delayed no-thanks button from appearing during the video.
    StopAllRoutines();
    ShowOnly(nullptr);
    _request.Start();
    Fire(Hub::ShowRewardedVideo, static_cast<Data::Contracts::IRewardedVideoListener*>(this));
}

void UnlockFeatureStage::RewardedVideoAdRewardedEvent() {
    if (!_request.TakeReward(this)) return;
    ShowOnly(nullptr);
    if (_unlockFeatureUI) _unlockFeatureUI->AddFullProgress();
}

void UnlockFeatureStage::RewardedVideoAdClosedEvent() {
    if (!_request.TakeEnd(this)) return;
    // While the animation still plays, its end picks the buttons through EnableButtons; otherwise,
    // as after a video closed without a reward, continue is the way out.
    if (!_unlockFeatureUI || !_unlockFeatureUI->AnimationIsPlaying()) ShowOnly(_continueBtn.get());
}

void UnlockFeatureStage::RewardedVideoAdShowFailedEvent() {
    if (_request.TakeEnd(this)) EnableButtons();
}

void UnlockFeatureStage::TryHand() {
    // The stage reports completion before the lab opens, so listeners of Completed have run by the
    // time ToggleLab and IntroduceFeature fire.
    Complete();
    Fire(Hub::ToggleLab, true);
    if (auto* manager = FeaturesManager::Instance())
        if (const auto* feature = manager->GetLastUnlockedFeature()) Fire(Hub::IntroduceFeature, *feature);
}

// ---- unlock spell ------------------------------------------------------------------------------

void UnlockSpellStage::Awake() {
    // Adds the continue button to the shared list, so hiding and enabling cover it even when the
    // content list omits it.
    if (m_ContinueBtn) m_AllButtons.push_back(m_ContinueBtn);
    if (m_UnlockUI)
        gameObject()->LifetimeDisposables().Add(m_UnlockUI->onUnlockAnimationComplete.Subscribe(
            [this](UnlockUI*) { OnProgressAnimationComplete(); }));
    OnClick(*gameObject(), m_ContinueBtn.get(), [this] { Complete(); });
}

void UnlockSpellStage::Toggle(bool state) {
    ScreenStage::Toggle(state);
    SetCompleted(!state);
    if (!state) return;
    if (!HasLockedFeatures() || !m_UnlockUI) {
        Complete();
        return;
    }
    // Hidden until onUnlockAnimationComplete leads to EnableButtons.
    HideButtons();
    m_UnlockUI->Setup();
    m_UnlockUI->AnimateProgress();
}

void UnlockSpellStage::HideButtons() {
    for (auto& button : m_AllButtons) SetShown(button.get(), false);
}

void UnlockSpellStage::EnableButtons() {
    for (auto& button : m_AllButtons) SetShown(button.get(), true);
}

}  // namespace UI::Screens
