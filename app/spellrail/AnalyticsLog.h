#pragma once
// --analytics-log FILE: the desktop build's analytics sink. Each event is appended to FILE as one
// JSON line: {"event": "initialize"} when the sender starts, then
// {"event": "progression", "status": "Start" | "Complete" | "Fail", "progression": "Level_3"}.
// Nothing leaves the machine and nothing secret is written.

#include <fstream>
#include <string>

#include "engine/services/Analytics.h"

namespace Spellrail {

class AnalyticsLog final : public Engine::IAnalyticsSink {
public:
    // Opens FILE for appending and installs the sink; a FILE that cannot be opened is a FileError.
    explicit AnalyticsLog(const std::string& path);
    ~AnalyticsLog() override;
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    void Initialize() override;
    void Progression(Engine::ProgressionStatus status, const std::string& progression) override;

private:
    void WriteLine(const std::string& line);
    std::ofstream _out;
};

}  // namespace Spellrail
