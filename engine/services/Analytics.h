#pragma once
// The outside analytics service, as the game's analytics sender sees it: initialised once, then fed
// progression events (a status and one progression string such as "Level_3"). The static
// `Analytics` holds the installed sink; with none installed events are dropped.

#include <string>
#include <vector>

namespace Engine {

enum class ProgressionStatus : int { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    virtual void Initialize() = 0;
    virtual void Progression(ProgressionStatus status, const std::string& progression) = 0;
};

// Keeps what it was sent, for tests and for the headless run's summary.
class RecordingAnalyticsSink final : public IAnalyticsSink {
public:
    struct Event {
        ProgressionStatus status;
        std::string progression;
        bool operator==(const Event&) const = default;
    };

    void Initialize() override { ++initializeCount; }
    void Progression(ProgressionStatus status, const std::string& progression) override {
        events.push_back({status, progression});
    }

    int initializeCount = 0;
    std::vector<Event> events;
};

class Analytics {
public:
    // The installed sink, or nullptr.
    static IAnalyticsSink* Sink();
    // Not owned; it must outlive its use. nullptr removes it.
    static void Install(IAnalyticsSink* sink);
};

}  // namespace Engine
