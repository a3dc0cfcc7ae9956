// The analytics tracker: level starts and ends reach every sender with the level's data, a failing
// sender does not stop the others, level loads count sessions, and the one real sender reports
// progression events to the platform's analytics service.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Analytics.h"
#include "game/analytics/AnalyticsTracker.h"
#include "game/analytics/GameAnalyticsIntegration.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/levels/LevelMetaData.h"
#include "game/profile/PlayerProfile.h"
#include "support/GameHarness.h"
#include "support/ProfileFixture.h"

namespace {

using Data::Hub;
using Data::Analytics::LevelAnalyticsData;
using Profile::PlayerProfile;
using SignalsFramework::SignalExt::Fire;

// Keeps what it is sent; throws on the operations it is told to fail.
class RecordingSender final : public Analytics::EventSenderAnalytics {
public:
    std::string TypeName() const override { return "RecordingSender"; }
    void SendLevelStart(const LevelAnalyticsData& d) override {
        // The throw comes before the push, so a failed send leaves nothing in starts. Only level
        // starts can fail this way; finishes are still recorded.
        if (failStart) throw std::runtime_error("no network");
        starts.push_back(d);
    }
    void SendLevelFinish(const LevelAnalyticsData& d) override { finishes.push_back(d); }
    // Only the numeric result is kept, which is enough to check that each rate-us signal arrived,
    // and in order.
    void SendRateUs(const Data::Analytics::RateUsTrackData& d) override { rateUs.push_back(d.RateResult); }
    void SendShowInterstitial() override { ++interstitials; }

    bool failStart = false;
    std::vector<LevelAnalyticsData> starts, finishes;
    std::vector<int32_t> rateUs;
    int interstitials = 0;
};

class AnalyticsTrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::GameObject* go = Engine::GameObject::Create("Analytics");
        // The object stays inactive while it is put together, so the tracker's lifecycle cannot
        // run before SetSenders has given it both senders. Activating it earlier would start a
        // tracker with no one to report to.
        go->SetActive(false);
        tracker = go->AddComponent<Analytics::AnalyticsTracker>();
        first = go->AddComponent<RecordingSender>();
        second = go->AddComponent<RecordingSender>();
        // first stands ahead of second in the list, so a throw from first shows whether the later
        // sender is still reached.
        tracker->SetSenders({first, second});
        go->SetActive(true);
    }
    // Plays one level load as the tracker hears it: the load signal, then the finished level's
    // data. The index counts from zero and the name from one, so Loaded(4) describes "Level_5".
    void Loaded(int32_t visualLevel) {
        Data::Levels::LevelMetaData meta;
        meta.VisualLevelIndex = visualLevel;
        meta.Name = "Level_" + std::to_string(visualLevel + 1);
        meta.LocationName = "Location_1";
        Fire(Hub::LoadLevel);
        Fire(Hub::LevelGenerationCompleted, meta);
    }

    TestSupport::GameHarness game;
    TestSupport::ProfileFixture profile;
    Analytics::AnalyticsTracker* tracker = nullptr;
    RecordingSender* first = nullptr;
    RecordingSender* second = nullptr;
};

TEST_F(AnalyticsTrackerTest, ALevelStartAndEndReachEverySenderWithTheLevelsData) {
    Loaded(4);
    game.Seconds(30);  // in the lobby
    Fire(Hub::LevelStarted);
    game.Seconds(60);
    // 0.991 is 99.1 percent, and rounding up makes it the 100 expected below.
    Fire(Hub::LevelProgressChanged, 0.991f);
    Fire(Hub::LevelComplete);

    ASSERT_EQ(second->starts.size(), 1u);
    const LevelAnalyticsData& start = second->starts[0];
    EXPECT_EQ(start.LocationName, "Location_1");
    EXPECT_EQ(start.LevelNumber, "5");
    EXPECT_EQ(start.LevelName, "Level_5");
    EXPECT_EQ(start.TotalSessionsPlayed, "1");
    // Result and play time exist only at the end, so a start leaves both optionals empty rather
    // than sending a zero or a blank text.
    EXPECT_FALSE(start.CompletionResult.has_value());
    EXPECT_FALSE(start.PlayTime.has_value());
    EXPECT_EQ(start.Progress, 0);

    ASSERT_EQ(first->finishes.size(), 1u);
    EXPECT_EQ(first->finishes, second->finishes);
    const LevelAnalyticsData& end = second->finishes[0];
    EXPECT_EQ(end.CompletionResult, "win");
    EXPECT_EQ(end.Progress, 100);
    // The play time counts from the end of loading, lobby included.
    const int playTime = std::stoi(*end.PlayTime);
    // 30 + 60 seconds make 90. Frame times may add up to just under that, and stoi drops a
    // fraction, so 89 is accepted too.
    EXPECT_GE(playTime, 89);
    EXPECT_LE(playTime, 90);
}

TEST_F(AnalyticsTrackerTest, ProgressIsReportedRoundedUp) {
    // Reported progress is a whole percentage: 0.333 gives 33.3 and so 34, while 0.5 stays 50. The
    // 0.3 case guards against float error: 0.3f is slightly above 0.3, so a bare ceiling of 100
    // times it would give 31, not 30.
    struct Case {
        float progress;
        bool won;
        int32_t expected;
    };
    for (const Case& c : {Case{0.991f, true, 100}, Case{0.5f, true, 50}, Case{0.333f, false, 34},
                          Case{0.3f, false, 30}, Case{0.0f, false, 0}}) {
        SCOPED_TRACE(c.progress);
        Loaded(0);
        Fire(Hub::LevelStarted);
        Fire(Hub::LevelProgressChanged, c.progress);
        Fire(c.won ? Hub::LevelComplete : Hub::LevelFailed);
        // Finishes pile up over the loop, so the last element is the one this round sent.
        EXPECT_EQ(second->finishes.back().Progress, c.expected);
        EXPECT_EQ(second->finishes.back().CompletionResult, c.won ? "win" : "fail");
    }
}

TEST_F(AnalyticsTrackerTest, AFailingSenderIsLoggedAndTheOthersStillGetTheEvent) {
    first->failStart = true;
    Engine::MemorySink log;
    Loaded(0);
    Fire(Hub::LevelStarted);
    EXPECT_TRUE(first->starts.empty());
    EXPECT_EQ(second->starts.size(), 1u);
    ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1);
    // rfind with position 0 can match only at the very start, which makes it a prefix check. The
    // text between this prefix and the suffix checked below is left open.
    EXPECT_EQ(log.entries[0].text.rfind("AnalyticsTracker:: (Analytics) :: Failed to SendLevelStart to ", 0),
              0u)
        << log.entries[0].text;
    EXPECT_TRUE(log.entries[0].text.ends_with(". Error: no network")) << log.entries[0].text;
    // The tracker keeps listening.
    Fire(Hub::LevelComplete);
    EXPECT_EQ(first->finishes.size(), 1u);
}

TEST_F(AnalyticsTrackerTest, LevelLoadsCountSessionsAndTrackingSignalsAreForwarded) {
    EXPECT_EQ(PlayerProfile::TotalSessionsPlayed(), 0);
    Fire(Hub::LevelStarted);  // the first level after installation reports "0"
    EXPECT_EQ(second->starts.back().TotalSessionsPlayed, "0");
    Loaded(0);
    Loaded(1);
    EXPECT_EQ(PlayerProfile::TotalSessionsPlayed(), 2);
    // Each load adds one to both counters: the total and the one kept for the rate-us prompt.
    EXPECT_EQ(PlayerProfile::RateUsData().RateUsSessionsPlayed, 2);

    Fire(Hub::TrackRateUs, Data::Analytics::RateUsTrackData{"user_action", 0});
    Fire(Hub::TrackRateUs, Data::Analytics::RateUsTrackData{"auto_condition_met", 4});
    Fire(Hub::TrackShowInsterstitial);
    EXPECT_EQ(second->rateUs, (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(second->interstitials, 1);
}

TEST(GameAnalyticsIntegration, ReportsLevelStartsAndEndsAsProgressionEvents) {
    TestSupport::GameHarness game;
    Engine::RecordingAnalyticsSink sink;
    Engine::Analytics::Install(&sink);
    Engine::MemorySink log;
    auto* sender = Engine::GameObject::Create("GA")->AddComponent<Analytics::GameAnalyticsIntegration>();
    game.Frame();  // Start initialises the service
    EXPECT_EQ(sink.initializeCount, 1);
    LevelAnalyticsData data;
    data.LevelName = "Level_3";
    sender->SendLevelStart(data);
    // One data object serves all three calls; the finish picks its status from CompletionResult,
    // "win" giving Complete and "fail" giving Fail.
    data.CompletionResult = "win";
    sender->SendLevelFinish(data);
    data.CompletionResult = "fail";
    sender->SendLevelFinish(data);
    using S = Engine::ProgressionStatus;
    EXPECT_EQ(sink.events, (std::vector<Engine::RecordingAnalyticsSink::Event>{
                               {S::Start, "Level_3"}, {S::Complete, "Level_3"}, {S::Fail, "Level_3"}}));
    EXPECT_TRUE(log.Contains("[GameAnalytics] Level Start: Level_3"));
    EXPECT_TRUE(log.Contains("[GameAnalytics] Level Win: Level_3"));
    EXPECT_TRUE(log.Contains("[GameAnalytics] Level Fail: Level_3"));
    // The sink is a local, so it is uninstalled before it goes out of scope; otherwise the service
    // would be left with a pointer to a dead object.
    Engine::Analytics::Install(nullptr);
}

}  // namespace
