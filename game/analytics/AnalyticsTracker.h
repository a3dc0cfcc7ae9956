#pragma once
// AnalyticsTracker: listens to the game's signals and fans each analytics event out to its senders,
// in their order. A sender that fails on an event is logged and skipped for that event only. It also
// counts level loads into the profile (sessions played, and the rate-us prompt's own count).
//
// The play time of a level end counts real seconds from the end of the level's loading, so it
// includes the time spent in the lobby before the tap.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/analytics/EventSenderAnalytics.h"
#include "game/levels/LevelMetaData.h"

namespace Analytics {

class AnalyticsTracker final : public Engine::Behaviour {
public:
    std::string TypeName() const override { return "AnalyticsTracker"; }

    // Set in code (tests); before the object wakes.
    void SetSenders(std::vector<EventSenderAnalytics*> senders) {
        _analytics.assign(senders.begin(), senders.end());
    }

    template <class V>
    void Reflect(V& v) {
        v("_analytics", _analytics);
    }

protected:
    void Awake() override;

private:
    Data::Analytics::LevelAnalyticsData LevelData() const;
    void SendLevelComplete(const char* result);
    // Calls `send` on every sender; a failure is logged with the operation's name and the next
    // sender still gets the event.
    void FanOut(const char* operation, const std::function<void(EventSenderAnalytics&)>& send);

    std::vector<Engine::Ref<EventSenderAnalytics>> _analytics;
    float _currentProgress = 0;
    double _levelStartTime = 0;
    Data::Levels::LevelMetaData _levelMetaData;
};

}  // namespace Analytics
