#pragma once
// GameAnalyticsIntegration: reports level starts and ends as progression events to the platform's
// analytics service (Engine::Analytics; the desktop build's sink writes them as JSON lines when
// asked to). Nothing else is reported. No key or secret is involved: the sink is local.

#include "game/analytics/EventSenderAnalytics.h"

namespace Analytics {

class GameAnalyticsIntegration final : public EventSenderAnalytics {
public:
    std::string TypeName() const override { return "GameAnalyticsIntegration"; }

    void Init() override;
    void SendLevelStart(const Data::Analytics::LevelAnalyticsData& data) override;
    void SendLevelFinish(const Data::Analytics::LevelAnalyticsData& data) override;

    template <class V>
    void Reflect(V&) {}
};

}  // namespace Analytics
