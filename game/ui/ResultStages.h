#pragma once
// The win screen's result stages: the coins of the level with a video offer to multiply them, and
// the progress toward the next feature (two variants). Each video callback counts only when it
// answers a request the stage made and has not yet seen answered, so an ad layer that repeats or
// delays a callback can neither credit twice nor unlock a second feature.

#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/analytics/AdContracts.h"
#include "game/fx/CoinFX/FlightCoin.h"
#include "game/ui/Leaderboard.h"
#include "game/ui/ResizableText.h"
#include "game/ui/RewardedRequest.h"
#include "game/ui/ScreenStage.h"
#include "game/ui/UnlockUI.h"

namespace UI::Screens {

class ScoresStage final : public ScreenStage, public Data::Contracts::IRewardedVideoListener {
public:
    std::string TypeName() const override { return "ScoresStage"; }

    void Toggle(bool state) override;
    int64_t LevelReward() const { return _levelReward; }
    const Engine::Button* RewardButton() const { return _rewardBtn.get(); }
    bool RevealsRewardButton() const { return _revealRewardBtnOnShown && _rewardBtn; }

    Data::Contracts::RVShowReason ShowReason() const override {
        return Data::Contracts::RVShowReason::Multiplier;
    }
    void RewardedVideoAdClosedEvent() override;
    void RewardedVideoAdRewardedEvent() override;
    void RewardedVideoAdShowFailedEvent() override;

    // "0.##": at most two decimals, no trailing zeros.
    static std::string FormatMultiplier(float value);

    template <class V>
    void Reflect(V& v) {
        v("_continueBtnDelay", _continueBtnDelay, {.min = 0});
        v("_coinsText", _coinsText);
        v("_continueBtn", _continueBtn);
        v("_rewardMultiplier", _rewardMultiplier, {.min = 0});
        v("_rewardBtn", _rewardBtn);
        v("_multiplierText", _multiplierText);
        v("_revealRewardBtnOnShown", _revealRewardBtnOnShown);
        v("_coinFlight", _coinFlight);
        v("_leaderboard", _leaderboard);
    }

protected:
    void Awake() override;

private:
    void RequestVideo();
    Engine::Routine ShowAfterDelay(Engine::Button* button);
    void ShowCoins(int64_t amount);

    float _continueBtnDelay = 2.5f;  // seconds
    Engine::Ref<ResizableText> _coinsText;
    Engine::Ref<Engine::Button> _continueBtn;
    float _rewardMultiplier = 10;
    Engine::Ref<Engine::Button> _rewardBtn;
    Engine::Ref<Engine::Text> _multiplierText;
    // Content choice: offer the video _continueBtnDelay seconds after the stage is shown.
    bool _revealRewardBtnOnShown = false;
    // Started each time the stage is shown: the earned coins fly to the counter (when there are
    // any) and the leaderboard climbs.
    Engine::Ref<FX::CoinFX::FlightCoinFX> _coinFlight;
    Engine::Ref<Leaderboard::LeaderboardUI> _leaderboard;
    int64_t _levelReward = 0;
    RewardedRequest _request;
};

// Progress toward the next feature with the two-picture widget, an offer to finish it by video and
// a button to try a newly unlocked feature in the hand lab.
class UnlockFeatureStage final : public ScreenStage, public Data::Contracts::IRewardedVideoListener {
public:
    std::string TypeName() const override { return "UnlockFeatureStage"; }

    void Toggle(bool state) override;

    Data::Contracts::RVShowReason ShowReason() const override {
        return Data::Contracts::RVShowReason::Unlock;
    }
    void RewardedVideoAdClosedEvent() override;
    void RewardedVideoAdRewardedEvent() override;
    void RewardedVideoAdShowFailedEvent() override;

    template <class V>
    void Reflect(V& v) {
        v("_noThanksBtnDelay", _noThanksBtnDelay, {.min = 0});
        v("_unlockFeatureUI", _unlockFeatureUI, {.nonEmpty = true});
        v("_continueBtn", _continueBtn);
        v("_unlockNow", _unlockNow);
        v("_tryHandBtn", _tryHandBtn);
        v("_noThanksBtn", _noThanksBtn);
    }

protected:
    void Awake() override;

private:
    void EnableButtons();
    void ShowOnly(Engine::Button* button);
    void UnlockNow();
    void TryHand();
    Engine::Routine ShowNoThanksAfterDelay();

    float _noThanksBtnDelay = 2.5f;  // seconds
    Engine::Ref<UnlockFeatureUI> _unlockFeatureUI;
    Engine::Ref<Engine::Button> _continueBtn, _unlockNow, _tryHandBtn, _noThanksBtn;
    RewardedRequest _request;
};

// Progress toward the next spell with a single continue button.
class UnlockSpellStage : public ScreenStage {
public:
    std::string TypeName() const override { return "UnlockSpellStage"; }

    void Toggle(bool state) override;

    template <class V>
    void Reflect(V& v) {
        v("m_UnlockUI", m_UnlockUI, {.nonEmpty = true});
        v("m_ContinueBtn", m_ContinueBtn);
        v("m_AllButtons", m_AllButtons);
    }

protected:
    void Awake() override;
    virtual void HideButtons();
    virtual void EnableButtons();
    virtual void OnProgressAnimationComplete() { EnableButtons(); }

private:
    Engine::Ref<UnlockUI> m_UnlockUI;
    Engine::Ref<Engine::Button> m_ContinueBtn;
    std::vector<Engine::Ref<Engine::Button>> m_AllButtons;
};

}  // namespace UI::Screens
