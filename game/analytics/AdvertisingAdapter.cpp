/*
 * Simulates advertisements from request to answer. A Hub signal reaches one of the two request
 * handlers, which fixes the outcome from the current settings and passes a Request to Enqueue;
 * that stamps the due time and starts updates. OnSystemUpdate takes out what is due and Answer
 * reports revenue and calls the listener, checking its lifetime token before each call because the
 * raw pointer may dangle by then.
 */
#include "game/analytics/AdvertisingAdapter.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/analytics/TrackingRecords.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/frame/UpdateSystem.h"

namespace Analytics {

using Data::Hub;
using Data::Contracts::IInterstitialListener;
using Data::Contracts::IRewardedVideoListener;
using SignalsFramework::SignalExt::Fire;

namespace {
const char* ReasonName(Data::Contracts::RVShowReason reason) {
    switch (reason) {
        case Data::Contracts::RVShowReason::Unlock:
            return "Unlock";
        case Data::Contracts::RVShowReason::Multiplier:
            return "Multiplier";
        case Data::Contracts::RVShowReason::Skin:
            return "Skin";
        case Data::Contracts::RVShowReason::Craft:
            return "Craft";
    }
    // Reached only by a value outside the named enumerators.
    return "Unknown";
}
}  // namespace

AdvertisingAdapter::AdvertisingAdapter(AdSimulationSettings settings) : _settings(settings) {
    _subscriptions.Add(
        Hub::ShowRewardedVideo.Subscribe([this](IRewardedVideoListener* l) { OnRewardedRequest(l); }));
    _subscriptions.Add(
        Hub::ShowInterstitial.Subscribe([this](IInterstitialListener* l) { OnInterstitialRequest(l); }));
}

AdvertisingAdapter::~AdvertisingAdapter() {
    // Unsubscribing comes first: a listener that asks again while it is being failed below must
    // not add a request to this dying adapter.
    _subscriptions.Dispose();
    std::vector<Request> outstanding;
    outstanding.swap(_pending);
    for (Request& r : outstanding) {
        // Overrides the outcome chosen at request time, so Answer reports no revenue and grants no
        // reward.
        r.fails = true;
        Answer(r);
    }
}

// The reason is read and stored now because the completion and revenue signals use it later, when
// the listener may no longer exist. Settings changed after this point do not alter the request's
// outcome or due time.
void AdvertisingAdapter::OnRewardedRequest(IRewardedVideoListener* listener) {
    if (listener == nullptr) {
        Engine::Log::Warning("AdvertisingAdapter:: rewarded video requested without a listener; ignored");
        return;
    }
    const bool fails = _settings.Rewarded == RewardedOutcome::Failed;
    Request r{Kind::Rewarded,
              listener,
              nullptr,
              listener->LifetimeToken(),
              listener->ShowReason(),
              fails,
              _settings.Rewarded == RewardedOutcome::Rewarded,
              0.0f};
    if (!fails) Fire(Hub::TrackShowRewarded, Data::Analytics::RVTrackData{r.reason});
    Enqueue(r);
}

void AdvertisingAdapter::OnInterstitialRequest(IInterstitialListener* listener) {
    if (listener == nullptr) {
        Engine::Log::Warning("AdvertisingAdapter:: interstitial requested without a listener; ignored");
        return;
    }
    const bool fails = _settings.Interstitial == InterstitialOutcome::Failed;
    // The empty reason is never read: FireRevenue uses a fixed placement for interstitials.
    Request r{Kind::Interstitial, nullptr, listener, listener->LifetimeToken(), {}, fails, false, 0.0f};
    if (!fails) Fire(Hub::TrackShowInsterstitial);
    Enqueue(r);
}

void AdvertisingAdapter::Enqueue(Request request) {
    // A request made at 10.0 with a duration of 2.0 is due at 12.0. A negative duration makes it
    // due at once, which means the next update.
    request.due = UpdateSys::UpdateSystem::TimeTotal() + std::max(0.0f, _settings.Duration);
    _pending.push_back(request);
    UpdateSys::UpdateSystem::StartUpdate(*this);
}

void AdvertisingAdapter::OnSystemUpdate(float) {
    const float now = UpdateSys::UpdateSystem::TimeTotal();
    // Take the due requests out first: a listener may make a new request while it is answered.
    _answering.clear();
    // Stable, so both groups keep their request order. The duration can change between requests,
    // so due times need not ascend: with 12, 5 and 6 waiting at time 6, the second and third are
    // answered and the first stays.
    auto firstWaiting = std::stable_partition(_pending.begin(), _pending.end(),
                                              [now](const Request& r) { return r.due <= now; });
    _answering.assign(_pending.begin(), firstWaiting);
    _pending.erase(_pending.begin(), firstWaiting);
    for (const Request& r : _answering) Answer(r);
    _answering.clear();
    // Tested after the answers, since a request made by a listener during them is already in
    // _pending and still needs updates.
    if (_pending.empty()) UpdateSys::UpdateSystem::StopUpdate(*this);
}

void AdvertisingAdapter::Answer(const Request& r) {
    if (r.kind == Kind::Interstitial) {
        // Revenue counts the showing itself, so it is reported even when the listener is gone.
        if (!r.fails) FireRevenue(r);
        if (!r.alive.IsAlive()) return;
        if (r.fails)
            r.interstitial->InterstitialAdShowFailedEvent();
        else
            r.interstitial->InterstitialAdClosedEvent();
        return;
    }
    if (r.fails) {
        if (r.alive.IsAlive()) r.rewarded->RewardedVideoAdShowFailedEvent();
        return;
    }
    FireRevenue(r);
    if (r.rewards) {
        if (r.alive.IsAlive()) r.rewarded->RewardedVideoAdRewardedEvent();
        // Also fired when the listener is gone, and after the reward call when it is not.
        Fire(Hub::TrackCompleteRewarded, Data::Analytics::RVTrackData{r.reason});
    }
    // The listener may have gone away inside its reward call.
    if (r.alive.IsAlive()) r.rewarded->RewardedVideoAdClosedEvent();
}

void AdvertisingAdapter::FireRevenue(const Request& r) {
    const bool rewarded = r.kind == Kind::Rewarded;
    Data::Analytics::AdRevenueData data;
    data.Value = _settings.Revenue;
    data.Currency = "USD";
    data.InstanceName = "simulated";
    data.AdNetwork = "simulated";
    data.AdUnit = rewarded ? "rewarded_video" : "interstitial";
    data.AdPlacement = rewarded ? ReasonName(r.reason) : "interstitial";
    data.AdPlatform = "spellrail";
    Fire(Hub::TrackAdRevenue, data);
}

}  // namespace Analytics
