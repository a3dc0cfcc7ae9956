// Our advertising adapter: every request answered exactly once, after its simulated duration of game
// time, with the tracking signals; listeners that are gone are not called.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ModuleState.h"
#include "game/analytics/AdvertisingAdapter.h"
#include "game/analytics/TrackingRecords.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/frame/UpdateSystem.h"

namespace {

using Analytics::AdSimulationSettings;
using Analytics::AdvertisingAdapter;
using Data::Hub;
using Data::Contracts::RVShowReason;
using SignalsFramework::SignalExt::Fire;

using Journal = std::vector<std::string>;

// Stands in for a game screen that asks for adverts and receives the answers. Each callback
// appends "name:what" to a journal owned by the test, so several screens sharing one journal show
// the order in which they were answered.
class Screen : public Data::Contracts::IRewardedVideoListener, public Data::Contracts::IInterstitialListener {
public:
    Screen(Journal* journal, std::string name, RVShowReason reason = RVShowReason::Multiplier)
        : _journal(journal), _name(std::move(name)), _reason(reason) {}
    RVShowReason ShowReason() const override { return _reason; }
    void RewardedVideoAdClosedEvent() override { Note("closed", onClosed); }
    void RewardedVideoAdRewardedEvent() override { Note("rewarded", onRewarded); }
    void RewardedVideoAdShowFailedEvent() override { Note("failed", nullptr); }
    void InterstitialAdClosedEvent() override { Note("interstitial-closed", nullptr); }
    void InterstitialAdShowFailedEvent() override { Note("interstitial-failed", nullptr); }

    // A screen has two listener bases, so the cast names the one that this signal's answers come
    // back through.
    void RequestVideo() { Fire(Hub::ShowRewardedVideo, static_cast<IRewardedVideoListener*>(this)); }
    void RequestInterstitial() { Fire(Hub::ShowInterstitial, static_cast<IInterstitialListener*>(this)); }

    std::function<void()> onClosed, onRewarded;

private:
    // The entry goes in before the hook runs, and the hook comes last: one test's hook deletes the
    // screen, so no member may be read after it.
    void Note(const char* what, const std::function<void()>& then) {
        _journal->push_back(_name + ":" + what);
        if (then) then();
    }
    Journal* _journal;
    std::string _name;
    RVShowReason _reason;
};

// Requests and answers travel as Hub signals and game time advances only through Seconds(), so
// each test decides exactly when an answer may fall due.
class AdvertisingAdapterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ModuleState::ResetAll();
        tracking.Add(Hub::TrackShowRewarded.Subscribe(
            [this](const Data::Analytics::RVTrackData& d) { Track("show-rewarded", d.ShowReason); }));
        tracking.Add(Hub::TrackCompleteRewarded.Subscribe(
            [this](const Data::Analytics::RVTrackData& d) { Track("complete-rewarded", d.ShowReason); }));
        tracking.Add(Hub::TrackShowInsterstitial.Subscribe(
            [this](Engine::Unit) { track.push_back("show-interstitial"); }));
        tracking.Add(Hub::TrackAdRevenue.Subscribe(
            [this](const Data::Analytics::AdRevenueData& d) { track.push_back("revenue:" + d.AdUnit); }));
    }
    void TearDown() override {
        // The subscriptions capture this fixture, so they are dropped here and cannot outlive it.
        tracking.Dispose();
        Engine::ModuleState::ResetAll();
    }
    // Writes the reason as its number, so a Multiplier request reads "show-rewarded:1" and a Skin
    // request "show-rewarded:2".
    void Track(const char* what, RVShowReason reason) {
        track.push_back(std::string(what) + ":" + std::to_string(static_cast<int>(reason)));
    }
    // Advances game time by whole frames of 0.1 s.
    static void Seconds(float seconds) {
        // Half is added before truncating so that a product just below a whole number does not
        // lose a frame: 1.9 gives 19 frames, 0.1 gives 1.
        for (int i = 0, n = static_cast<int>(seconds * 10.0f + 0.5f); i < n; ++i)
            UpdateSys::UpdateSystem::RunFramePass(0.1f);
    }

    // Answers and tracking signals are kept in separate lists, so a test checks the order within
    // each but not between them.
    Journal journal, track;
    Engine::CompositeDisposable tracking;
};

TEST_F(AdvertisingAdapterTest, RewardedVideoIsRewardedThenClosedAfterTwoSecondsOfGameTime) {
    AdvertisingAdapter adapter;
    Screen scores(&journal, "scores", RVShowReason::Multiplier);
    scores.RequestVideo();
    EXPECT_TRUE(journal.empty());  // never answered inside the request
    EXPECT_EQ(track, (Journal{"show-rewarded:1"}));
    EXPECT_TRUE(adapter.IsShowing());

    // Nineteen frames leave the default two-second advert just short of its end; the twentieth
    // brings the answer.
    Seconds(1.9f);
    EXPECT_TRUE(journal.empty());
    Seconds(0.1f);
    EXPECT_EQ(journal, (Journal{"scores:rewarded", "scores:closed"}));
    // The show is tracked at the request, while revenue and completion are added only when the
    // advert ends.
    EXPECT_EQ(track, (Journal{"show-rewarded:1", "revenue:rewarded_video", "complete-rewarded:1"}));

    Seconds(5.0f);
    EXPECT_EQ(journal.size(), 2u);  // exactly once
    EXPECT_FALSE(adapter.IsShowing());
    // With nothing pending, the adapter leaves no update registered.
    EXPECT_EQ(UpdateSys::UpdateSystem::UpdateCount(), 0u);  // idle costs nothing
}

TEST_F(AdvertisingAdapterTest, OutcomesComeFromTheSettings) {
    struct Case {
        AdSimulationSettings settings;
        Journal answers;
        Journal tracked;
    };
    // A failed advert leaves no tracking at all, not even a show. One closed early counts as shown
    // and earns revenue but has no "complete-rewarded" entry. Both shows come before both revenues
    // because the two requests are made before any time passes.
    const Case cases[] = {
        {{Analytics::RewardedOutcome::Failed, Analytics::InterstitialOutcome::Failed, 0.5f},
         {"s:failed", "s:interstitial-failed"},
         {}},
        {{Analytics::RewardedOutcome::Closed, Analytics::InterstitialOutcome::Closed, 0.5f},
         {"s:closed", "s:interstitial-closed"},
         {"show-rewarded:2", "show-interstitial", "revenue:rewarded_video", "revenue:interstitial"}},
    };
    for (const Case& c : cases) {
        journal.clear();
        track.clear();
        // Made inside the loop, so each case's adapter is gone before the next one starts
        // listening.
        AdvertisingAdapter adapter(c.settings);
        Screen shop(&journal, "s", RVShowReason::Skin);
        shop.RequestVideo();
        shop.RequestInterstitial();
        Seconds(0.4f);
        EXPECT_TRUE(journal.empty());
        Seconds(2.0f);
        EXPECT_EQ(journal, c.answers);
        EXPECT_EQ(track, c.tracked);
    }
}

TEST_F(AdvertisingAdapterTest, GoneListenerIsSkippedAndTheOthersAreAnswered) {
    AdvertisingAdapter adapter(
        {Analytics::RewardedOutcome::Rewarded, Analytics::InterstitialOutcome::Closed, 0.0f});
    // Held by pointer so that it can be destroyed between its request and the answer. Even a
    // duration of zero waits for the next frame, which leaves room for that.
    auto gone = std::make_unique<Screen>(&journal, "gone");
    Screen stays(&journal, "stays");
    gone->RequestVideo();
    stays.RequestVideo();
    gone.reset();
    Seconds(0.1f);
    EXPECT_EQ(journal, (Journal{"stays:rewarded", "stays:closed"}));

    // A listener destroyed inside its reward call gets no closed call.
    journal.clear();
    // The hook frees this screen during the reward call, so nothing else here may delete it.
    auto* selfDestroying = new Screen(&journal, "craft", RVShowReason::Craft);
    selfDestroying->onRewarded = [selfDestroying] { delete selfDestroying; };
    selfDestroying->RequestVideo();
    Seconds(0.1f);
    EXPECT_EQ(journal, (Journal{"craft:rewarded"}));
}

TEST_F(AdvertisingAdapterTest, RequestsAreAnsweredOnceEachInOrderEvenWhenMadeFromAnAnswer) {
    AdvertisingAdapter adapter(
        {Analytics::RewardedOutcome::Rewarded, Analytics::InterstitialOutcome::Closed, 0.0f});
    Screen a(&journal, "a"), b(&journal, "b");
    // Permits a single repeat: the first close finds 1 and asks again, the second finds 0 and
    // stops. Without it every close would start another request.
    int again = 1;
    a.onClosed = [&] {
        if (again-- > 0) a.RequestVideo();  // the offer is taken again at once
    };
    a.RequestVideo();
    b.RequestVideo();
    Seconds(0.1f);
    // The request made from a's close is not answered in the same pass, despite its zero duration;
    // b, already waiting, goes first.
    EXPECT_EQ(journal, (Journal{"a:rewarded", "a:closed", "b:rewarded", "b:closed"}));
    Seconds(0.1f);
    EXPECT_EQ(journal,
              (Journal{"a:rewarded", "a:closed", "b:rewarded", "b:closed", "a:rewarded", "a:closed"}));
    Seconds(1.0f);
    EXPECT_EQ(journal.size(), 6u);
}

TEST_F(AdvertisingAdapterTest, FrozenGameTimeHoldsTheAnswerAndShutdownFailsWhatIsLeft) {
    // Declared outside the block because the adapter answers it while being destroyed, so it has
    // to outlive the adapter.
    Screen unlock(&journal, "unlock", RVShowReason::Unlock);
    {
        AdvertisingAdapter adapter;
        unlock.RequestVideo();
        // At scale zero the hundred frames below still run but add no game time, so the request
        // stays pending until the adapter's destruction fails it.
        UpdateSys::UpdateSystem::SetTimeScale(0.0f);
        Seconds(10.0f);
        EXPECT_TRUE(journal.empty());
        EXPECT_EQ(adapter.PendingCount(), 1u);
    }
    EXPECT_EQ(journal, (Journal{"unlock:failed"}));

    // Without an adapter nothing listens; a null listener is refused with a warning, not a crash.
    Engine::MemorySink sink;
    AdvertisingAdapter adapter;
    // The null request is turned away at once and never queued, and the sink, created beforehand,
    // catches its one warning.
    Fire(Hub::ShowRewardedVideo, nullptr);
    EXPECT_EQ(adapter.PendingCount(), 0u);
    EXPECT_EQ(sink.Count(Engine::LogLevel::Warning, "AdvertisingAdapter:: "), 1);
}

}  // namespace
