#pragma once
// Our advertising adapter: it serves Hub::ShowRewardedVideo and Hub::ShowInterstitial without an
// outside advertising service, simulating each advertisement with an outcome and a duration from its
// settings, and fires the tracking signals the analytics tracker reports.
//
// Every request is answered exactly once, never inside the fire that made it: the earliest answer
// comes in the next frame update. A rewarded video ends rewarded-then-closed, closed, or failed; an
// interstitial ends closed or failed. A listener that is gone by then is not called. Requests are
// answered in the order they were made. Durations run on game time (UpdateSystem::TimeTotal).

#include <vector>

#include "engine/core/Rx.h"
#include "game/analytics/AdContracts.h"
#include "game/frame/UpdateContracts.h"

namespace Analytics {

enum class RewardedOutcome { Rewarded, Closed, Failed };
enum class InterstitialOutcome { Closed, Failed };

struct AdSimulationSettings {
    // How a rewarded video ends: watched to the reward, closed early, or failed to show.
    RewardedOutcome Rewarded = RewardedOutcome::Rewarded;
    InterstitialOutcome Interstitial = InterstitialOutcome::Closed;
    // Game seconds from the request to its answer (negative counts as 0).
    float Duration = 2.0f;
    // Revenue reported per shown advertisement, in US dollars.
    double Revenue = 0.0;

    template <class V>
    void Reflect(V& v) {
        v("Rewarded", Rewarded);
        v("Interstitial", Interstitial);
        v("Duration", Duration);
        v("Revenue", Revenue);
    }
};

class AdvertisingAdapter final : public UpdateSys::IUpdatable {
public:
    // Subscribes to both requests at once.
    explicit AdvertisingAdapter(AdSimulationSettings settings = {});
    // Requests still outstanding are answered as failed, so no listener waits for ever.
    ~AdvertisingAdapter() override;
    AdvertisingAdapter(const AdvertisingAdapter&) = delete;
    AdvertisingAdapter& operator=(const AdvertisingAdapter&) = delete;

    // Applies to requests made from now on.
    void SetSettings(const AdSimulationSettings& settings) { _settings = settings; }
    const AdSimulationSettings& Settings() const { return _settings; }

    // Requests not answered yet; the first is the one being shown.
    size_t PendingCount() const { return _pending.size(); }
    bool IsShowing() const { return !_pending.empty(); }

    void OnSystemUpdate(float deltaTime) override;

private:
    enum class Kind { Rewarded, Interstitial };
    struct Request {
        Kind kind;
        Data::Contracts::IRewardedVideoListener* rewarded;
        Data::Contracts::IInterstitialListener* interstitial;
        Data::Contracts::ListenerLifetime::Token alive;
        Data::Contracts::RVShowReason reason;
        bool fails;
        bool rewards;
        float due;  // UpdateSystem::TimeTotal at which it is answered
    };

    void OnRewardedRequest(Data::Contracts::IRewardedVideoListener* listener);
    void OnInterstitialRequest(Data::Contracts::IInterstitialListener* listener);
    void Enqueue(Request request);
    void Answer(const Request& request);
    void FireRevenue(const Request& request);

    AdSimulationSettings _settings;
    std::vector<Request> _pending;
    std::vector<Request> _answering;
    Engine::CompositeDisposable _subscriptions;
};

}  // namespace Analytics
