#pragma once
// EventSenderAnalytics: one outside analytics service as the tracker sees it. Each sender forwards
// the events it cares about and ignores the rest (every operation does nothing by default); it
// initialises its service when its object starts. A sender may throw: the tracker logs the failure
// and goes on with the next sender.

#include "engine/scene/Behaviour.h"
#include "game/analytics/LevelAnalyticsData.h"
#include "game/analytics/TrackingRecords.h"

namespace Analytics {

class EventSenderAnalytics : public Engine::Behaviour {
public:
    virtual void Init() {}
    virtual void SendLevelStart(const Data::Analytics::LevelAnalyticsData&) {}
    virtual void SendLevelFinish(const Data::Analytics::LevelAnalyticsData&) {}
    virtual void SendRateUs(const Data::Analytics::RateUsTrackData&) {}
    virtual void SendAdRevenue(const Data::Analytics::AdRevenueData&) {}
    virtual void SendShowBanner() {}
    virtual void SendShowInterstitial() {}
    virtual void SendShowRewarded(const Data::Analytics::RVTrackData&) {}
    virtual void SendCompleteRewarded(const Data::Analytics::RVTrackData&) {}

protected:
    void Start() override { Init(); }
};

}  // namespace Analytics
