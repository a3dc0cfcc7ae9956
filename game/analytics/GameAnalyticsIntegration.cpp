/*
 * Turns level starts and finishes into progression events keyed by the level's name and logs each
 * one. The sink is looked up afresh on each call; while there is none, no event is sent, but the
 * log line is still written.
 */
#include "game/analytics/GameAnalyticsIntegration.h"

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"

namespace Analytics {

using Engine::ProgressionStatus;

namespace {
void Send(ProgressionStatus status, const std::string& progression) {
    if (Engine::IAnalyticsSink* sink = Engine::Analytics::Sink()) sink->Progression(status, progression);
}
}  // namespace

void GameAnalyticsIntegration::Init() {
    if (Engine::IAnalyticsSink* sink = Engine::Analytics::Sink()) sink->Initialize();
}

void GameAnalyticsIntegration::SendLevelStart(const Data::Analytics::LevelAnalyticsData& data) {
    Send(ProgressionStatus::Start, data.LevelName);
    Engine::Log::Info("[GameAnalytics] Level Start: " + data.LevelName);
}

void GameAnalyticsIntegration::SendLevelFinish(const Data::Analytics::LevelAnalyticsData& data) {
    // CompletionResult is optional: an absent result, like any text other than "win", is reported
    // as a failure.
    const bool won = data.CompletionResult == Data::Analytics::LevelAnalyticsData::WinCompletionReason;
    Send(won ? ProgressionStatus::Complete : ProgressionStatus::Fail, data.LevelName);
    Engine::Log::Info((won ? "[GameAnalytics] Level Win: " : "[GameAnalytics] Level Fail: ") +
                      data.LevelName);
}

}  // namespace Analytics
