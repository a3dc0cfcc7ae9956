/*
 * Collects level state from Hub signals and turns game events into calls on the analytics senders.
 * Awake subscribes to everything; some handlers only store values (level data, start time,
 * progress) or update the profile, while the others pass an event to FanOut.
 * LevelGenerationCompleted has to fire before a level's start or end, because LevelData and the
 * play time read what it stored.
 */
#include "game/analytics/AnalyticsTracker.h"

#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "game/frame/EngineExt.h"
#include "game/frame/Hub.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/Saturating.h"

namespace Analytics {

using Data::Hub;
using Data::Analytics::LevelAnalyticsData;
using Engine::Unit;
using Profile::PlayerProfile;

namespace {
// Uses the real-time clock, not game time. Without a current runtime it gives 0.
double RealTimeSinceStart() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    return runtime ? runtime->clock().realtimeAsDouble() : 0.0;
}
}  // namespace

void AnalyticsTracker::Awake() {
    auto& lifetime = gameObject()->LifetimeDisposables();
    // Needs no tracker state, as the counts live in the static profile. The additions saturate, so
    // a count at its limit does not wrap round.
    lifetime.Add(Hub::LoadLevel.Subscribe([](const Unit&) {
        PlayerProfile::SetTotalSessionsPlayed(
            Profile::SaturatingAdd(PlayerProfile::TotalSessionsPlayed(), 1));
        // This is a copy, so the changed count takes effect only through the setter below.
        auto rateUs = PlayerProfile::RateUsData();
        rateUs.RateUsSessionsPlayed = Profile::SaturatingAdd(rateUs.RateUsSessionsPlayed, 1);
        PlayerProfile::SetRateUsData(rateUs);
    }));
    lifetime.Add(Hub::LevelGenerationCompleted.Subscribe([this](const Data::Levels::LevelMetaData& meta) {
        _levelMetaData = meta;
        _levelStartTime = RealTimeSinceStart();
    }));
    lifetime.Add(Hub::LevelStarted.Subscribe([this](const Unit&) {
        const LevelAnalyticsData data = LevelData();
        // The data is built once, before the fan-out, so all senders get the same values.
        FanOut("SendLevelStart", [&](EventSenderAnalytics& s) { s.SendLevelStart(data); });
    }));
    // Only remembered here and read when the level ends, so the final progress must be fired
    // before the signal that ends the level.
    lifetime.Add(
        Hub::LevelProgressChanged.Subscribe([this](float progress) { _currentProgress = progress; }));
    lifetime.Add(Hub::LevelComplete.Subscribe(
        [this](const Unit&) { SendLevelComplete(LevelAnalyticsData::WinCompletionReason); }));
    lifetime.Add(Hub::LevelFailed.Subscribe(
        [this](const Unit&) { SendLevelComplete(LevelAnalyticsData::FailedCompletionReason); }));
    lifetime.Add(Hub::TrackRateUs.Subscribe([this](const Data::Analytics::RateUsTrackData& data) {
        FanOut("SendRateUs", [&](EventSenderAnalytics& s) { s.SendRateUs(data); });
    }));
    lifetime.Add(Hub::TrackAdRevenue.Subscribe([this](const Data::Analytics::AdRevenueData& data) {
        FanOut("SendAdRevenue", [&](EventSenderAnalytics& s) { s.SendAdRevenue(data); });
    }));
    lifetime.Add(Hub::TrackShowBanner.Subscribe([this](const Unit&) {
        FanOut("SendShowBanner", [](EventSenderAnalytics& s) { s.SendShowBanner(); });
    }));
    lifetime.Add(Hub::TrackShowInsterstitial.Subscribe([this](const Unit&) {
        FanOut("SendShowInterstitial", [](EventSenderAnalytics& s) { s.SendShowInterstitial(); });
    }));
    lifetime.Add(Hub::TrackShowRewarded.Subscribe([this](const Data::Analytics::RVTrackData& data) {
        FanOut("SendShowRewarded", [&](EventSenderAnalytics& s) { s.SendShowRewarded(data); });
    }));
    lifetime.Add(Hub::TrackCompleteRewarded.Subscribe([this](const Data::Analytics::RVTrackData& data) {
        FanOut("SendCompleteRewarded", [&](EventSenderAnalytics& s) { s.SendCompleteRewarded(data); });
    }));
}

LevelAnalyticsData AnalyticsTracker::LevelData() const {
    LevelAnalyticsData data;
    data.LocationName = _levelMetaData.LocationName;
    // Turns the zero-based index into a one-based number: 0 becomes "1". Widening before the
    // addition keeps the largest 32-bit index from overflowing.
    data.LevelNumber = std::to_string(int64_t{_levelMetaData.VisualLevelIndex} + 1);
    data.LevelName = _levelMetaData.Name;
    data.TotalSessionsPlayed = std::to_string(PlayerProfile::TotalSessionsPlayed());
    return data;
}

// Both level endings come through here and differ only in the result text. A progress of 0 stays
// 0, because the small amount subtracted before rounding up gives -0.0001, whose ceiling is zero.
void AnalyticsTracker::SendLevelComplete(const char* result) {
    LevelAnalyticsData data = LevelData();
    // Rounded up (0.991 reports 100, 0.333 reports 34), but a progress such as 3/10, which a float
    // holds as 0.30000001, still reports 30.
    data.Progress = static_cast<int32_t>(std::ceil(double{_currentProgress} * 100.0 - 1e-4));
    data.CompletionResult = result;
    // The cast drops the fraction: 61.9 seconds are sent as "61".
    data.PlayTime = std::to_string(static_cast<int64_t>(RealTimeSinceStart() - _levelStartTime));
    FanOut("SendLevelComplete", [&](EventSenderAnalytics& s) { s.SendLevelFinish(data); });
}

void AnalyticsTracker::FanOut(const char* operation, const std::function<void(EventSenderAnalytics&)>& send) {
    for (const auto& sender : _analytics) {
        // An empty entry, or one whose sender no longer exists, is passed over without a log
        // message.
        if (!sender) continue;
        try {
            // The try block sits inside the loop so that one sender's exception cannot end the
            // loop for the rest. Only exceptions derived from std::exception are caught; others
            // leave FanOut.
            send(*sender);
        } catch (const std::exception& e) {
            Engine::Log::Error(Utility::EngineExt::ComponentName(this) + ":: Failed to " + operation +
                                   " to " + sender->ToString() + ". Error: " + e.what(),
                               this);
        }
    }
}

}  // namespace Analytics
