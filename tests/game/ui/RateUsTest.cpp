// The rate-us prompt: the stars and the rate button, what each rating and each cancel stores and
// reports, the fixed store page for five stars, and when an automatic request shows at all.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/analytics/TrackingRecords.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/profile/PlayerProfile.h"
#include "game/ui/RateUsScreen.h"
#include "support/FieldSet.h"
#include "support/GameHarness.h"
#include "support/ProfileFixture.h"
#include "support/SignalRecorder.h"

namespace {

using namespace Engine;
using Data::Hub;
using Data::RateUs::RateUsData;
using Data::RateUs::RateUsRequest;
using Profile::PlayerProfile;
using SignalsFramework::SignalExt::Fire;
using TestSupport::SetField;
using UI::RateUs::RateUsScreen;
using UI::RateUs::StarButton;

// Builds the prompt's object tree by hand and drives it from outside: tests fire ShowRateUs
// through Request, push clicks into the buttons' streams, then read the result back from root's
// active flag, the stored profile data, the recorded signals and tracked.
class RateUs : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the harness declared first outlives the profile
    // fixture and the signal recorder.
    TestSupport::GameHarness game;
    TestSupport::ProfileFixture profile;
    TestSupport::SignalRecorder signals;
    RateUsScreen* screen = nullptr;
    GameObject* root = nullptr;
    Button* rateBtn = nullptr;
    Button* cancelBtn = nullptr;
    Text* rateText = nullptr;
    std::vector<StarButton*> stars;
    // Show reason and rating of each TrackRateUs signal, in the order fired. A cancel is recorded
    // with rating 0.
    std::vector<std::pair<std::string, int32_t>> tracked;

    void SetUp() override {
        // Stays in scope until SetUp returns, so every component is added and every field set
        // while the build is still open.
        ObjectTreeBuild build;
        GameObject* go = GameObject::Create("RateUs");
        root = GameObject::Create("Root", go->transform());
        auto* cg = root->AddComponent<CanvasGroup>();
        auto* rate = GameObject::Create("Rate", root->transform());
        auto* rateTrm = rate->AddComponent<RectTransform>();
        rateBtn = rate->AddComponent<Button>();
        rateText = GameObject::Create("Label", rate->transform())->AddComponent<Text>();
        auto* cancel = GameObject::Create("NoThanks", root->transform());
        auto* cancelTrm = cancel->AddComponent<RectTransform>();
        cancelBtn = cancel->AddComponent<Button>();
        // The same five stars are collected twice: raw pointers for the tests, and Ref handles
        // because that is what the screen's _starButtons field holds.
        std::vector<Ref<StarButton>> starRefs;
        // Creation order decides the rating: the star at index i stands for i + 1, so stars[3]
        // gives a rating of 4.
        for (int i = 0; i < 5; ++i) {
            auto* starGo = GameObject::Create("Star" + std::to_string(i), root->transform());
            auto* star = starGo->AddComponent<StarButton>();
            SetField(*star, "_button", starGo->AddComponent<Button>());
            SetField(*star, "_enabledGO", GameObject::Create("On", starGo->transform()));
            SetField(*star, "_disabledGO", GameObject::Create("Off", starGo->transform()));
            stars.push_back(star);
            starRefs.emplace_back(star);
        }
        screen = go->AddComponent<RateUsScreen>();
        SetField(*screen, "_root", root);
        SetField(*screen, "_cg", cg);
        SetField(*screen, "_rateBtn", rateBtn);
        SetField(*screen, "_rateBtnTrm", rateTrm);
        SetField(*screen, "_rateText", rateText);
        SetField(*screen, "_cancelBtn", cancelBtn);
        SetField(*screen, "_noThanksTrm", cancelTrm);
        SetField(*screen, "_starButtons", starRefs);
        // The subscription hangs on the screen object's lifetime. The lambda writes into the
        // fixture, so it must not outlive it.
        go->LifetimeDisposables().Add(
            Hub::TrackRateUs.Subscribe([this](const Data::Analytics::RateUsTrackData& d) {
                tracked.emplace_back(d.ShowReason, d.RateResult);
            }));
    }
    // The two flags are opposites: a request from the settings does not ask for the lobby
    // afterwards, while an automatic one does. The tests count RequestLobbyTransition on that
    // basis.
    void Request(bool fromSettings) {
        Fire(Hub::ShowRateUs,
             RateUsRequest{.IsCalledFromSettings = fromSettings, .ShouldTransitionToLobby = !fromSettings});
    }
    // Feeds the click stream directly, with no touch, raycast or frame in between, so the effect
    // can be checked on the next line.
    void Click(Button* button) { button->onClick().OnNext(Unit{}); }
    std::vector<bool> Lit() const {
        std::vector<bool> out;
        for (auto* s : stars) out.push_back(s->State());
        return out;
    }
    std::vector<std::string>& Urls() { return game.headless().urls().opened; }
    // Drops the fraction of the headless clock's time to get whole seconds, the unit in which
    // LastCancelTime is compared below.
    int64_t Now() { return static_cast<int64_t>(game.headless().clock().utcSeconds()); }
};

TEST_F(RateUs, StarsLightUpToTheChosenOneAndEnableRating) {
    EXPECT_FALSE(root->activeSelf()) << "hidden from the start";
    Request(true);
    ASSERT_TRUE(root->activeSelf());
    EXPECT_FALSE(rateBtn->interactable());
    EXPECT_FLOAT_EQ(rateText->color().a, 0.3f);
    // Called directly because the button is not interactable yet; the screen itself has to refuse
    // a rating while no star is chosen.
    screen->OnRate();
    EXPECT_TRUE(tracked.empty()) << "rating without a star does nothing";
    EXPECT_TRUE(root->activeSelf());

    // Choosing the third star and then the second shows that a lower choice also puts stars out:
    // index 2 lights three, index 1 afterwards leaves two.
    Click(stars[2]->GetButton());
    Click(stars[1]->GetButton());
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(screen->LastSelectedIndex(), 1);
    EXPECT_TRUE(rateBtn->interactable());
    EXPECT_FLOAT_EQ(rateText->color().a, 1);

    // A new showing starts with no star chosen.
    Request(true);
    EXPECT_EQ(Lit(), (std::vector<bool>(5, false)));
    EXPECT_FALSE(rateBtn->interactable());
}

TEST_F(RateUs, RatingEndsThePromptingAndOnlyFiveStarsOpenTheStore) {
    // Four is the highest rating that must not open the store, so the pair pins the boundary.
    for (int rating : {4, 5}) {
        SCOPED_TRACE(rating);
        // Both passes share one screen and one profile, and each rating sets
        // RateUsDeniedCompletely. Without the reset the second pass could succeed on what the
        // first one left behind.
        PlayerProfile::SetRateUsData({});
        Urls().clear();
        tracked.clear();
        Request(true);
        Click(stars[static_cast<size_t>(rating - 1)]->GetButton());
        Click(rateBtn);
        EXPECT_TRUE(PlayerProfile::RateUsData().RateUsDeniedCompletely);
        // The tracked value is the number of stars and not the index, with "user_action" as the
        // reason because the request came from the settings.
        EXPECT_EQ(tracked, (std::vector<std::pair<std::string, int32_t>>{{"user_action", rating}}));
        if (rating == 5)
            EXPECT_EQ(Urls(), std::vector<std::string>{"market://details?id=com.spellrail.game"});
        else
            EXPECT_TRUE(Urls().empty());
        // Root stays active while the prompt fades, so its flag is read only after the fade has
        // had time to end.
        game.Seconds(0.3);
        EXPECT_FALSE(root->activeSelf()) << "faded out";
        EXPECT_FALSE(screen->ShouldShowRateUs());
        EXPECT_EQ(signals.Count("RequestLobbyTransition"), 0);
    }
}

TEST_F(RateUs, CancelFromTheSettingsStoresNothing) {
    // Values that differ from the defaults make any write visible: a cancel that counted as a
    // refusal would change LastCancelTime from 42 or set the second flag.
    RateUsData before;
    before.RateUsFirstCancel = true;
    before.RateUsLevels = 3;
    before.LastCancelTime = 42;
    PlayerProfile::SetRateUsData(before);
    Request(true);
    Click(cancelBtn);
    EXPECT_EQ(PlayerProfile::RateUsData(), before);
    // The cancel is still reported, with result 0, although nothing is stored.
    EXPECT_EQ(tracked, (std::vector<std::pair<std::string, int32_t>>{{"user_action", 0}}));
    EXPECT_EQ(signals.Count("RequestLobbyTransition"), 0);
    game.Seconds(0.3);
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(RateUs, AutomaticRequestWhenRatedHidesAndReturnsToTheLobby) {
    // Far above the five sessions the prompt needs, so only the denied flag can keep it hidden.
    PlayerProfile::SetTotalSessionsPlayed(100);
    RateUsData rated;
    rated.RateUsDeniedCompletely = true;
    PlayerProfile::SetRateUsData(rated);
    Request(false);
    EXPECT_FALSE(root->activeSelf());
    // The lobby is still asked for when nothing was shown; otherwise the flow that made the
    // request would wait for a prompt that never comes.
    EXPECT_EQ(signals.Count("RequestLobbyTransition"), 1);
    EXPECT_TRUE(tracked.empty());
}

TEST_F(RateUs, RefusedAutomaticPromptWaitsForItsDelayAndLevels) {
    // Four sessions are one too few and five are enough, so the two requests sit on either side of
    // the limit.
    PlayerProfile::SetTotalSessionsPlayed(4);
    Request(false);
    EXPECT_FALSE(root->activeSelf()) << "too few sessions";
    PlayerProfile::SetTotalSessionsPlayed(5);
    Request(false);
    ASSERT_TRUE(root->activeSelf());
    Click(cancelBtn);
    EXPECT_EQ(tracked.back(), (std::pair<std::string, int32_t>{"auto_condition_met", 0}));
    // One transition comes from the request refused for too few sessions, the other from the
    // cancel.
    EXPECT_EQ(signals.Count("RequestLobbyTransition"), 2);
    auto data = PlayerProfile::RateUsData();
    EXPECT_TRUE(data.RateUsFirstCancel);
    EXPECT_FALSE(data.RateUsSecondCancel);
    EXPECT_EQ(data.RateUsLevels, 0);
    // No frame runs between the click and this check, so the clock still reads the same second.
    EXPECT_EQ(data.LastCancelTime, Now());

    struct Case {
        const char* what;
        int64_t sinceCancel;
        int32_t levels;
        bool shown;
    };
    // A day is 86400 seconds. The first row has plenty of levels but is one second short, the
    // second has the time but no level, so each condition is seen to block by itself.
    const Case afterFirst[] = {
        {"within the day", 86399, 5, false},
        {"no level since", 86400, 0, false},
        {"a day and a level", 86400, 1, true},
    };
    for (const auto& c : afterFirst) {
        SCOPED_TRACE(c.what);
        data.LastCancelTime = Now() - c.sinceCancel;
        data.RateUsLevels = c.levels;
        PlayerProfile::SetRateUsData(data);
        // Only asks the question and leaves the prompt closed, so the rows do not affect each
        // other.
        EXPECT_EQ(screen->ShouldShowRateUs(), c.shown);
    }
    // The profile still holds the last row, a day and one level, so this request does show and the
    // click counts as the second refusal.
    Request(false);
    Click(cancelBtn);
    data = PlayerProfile::RateUsData();
    EXPECT_TRUE(data.RateUsSecondCancel);
    // The day has passed again, leaving the level count as the only thing that decides: 4 is
    // refused and 5 is accepted.
    data.LastCancelTime = Now() - 86400;
    data.RateUsLevels = 4;
    PlayerProfile::SetRateUsData(data);
    EXPECT_FALSE(screen->ShouldShowRateUs()) << "five levels after the second refusal";
    data.RateUsLevels = 5;
    PlayerProfile::SetRateUsData(data);
    EXPECT_TRUE(screen->ShouldShowRateUs());
}

}  // namespace
