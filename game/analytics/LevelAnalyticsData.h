#pragma once
// What the analytics senders are told about one level start or end. Built fresh for each event.

#include <cstdint>
#include <optional>
#include <string>

namespace Data::Analytics {

struct LevelAnalyticsData {
    static constexpr const char* WinCompletionReason = "win";
    static constexpr const char* FailedCompletionReason = "fail";

    std::string LocationName;  // "Location_3"
    std::string LevelNumber;   // the visual level index + 1, in decimal
    std::string LevelName;     // "Level_7"
    std::string TotalSessionsPlayed;
    std::optional<std::string> CompletionResult;  // absent at the start; "win" or "fail" at the end
    std::optional<std::string> PlayTime;          // absent at the start; whole seconds since loading
    int32_t Progress = 0;                         // 0 at the start; last progress × 100, rounded up

    bool operator==(const LevelAnalyticsData&) const = default;
};

}  // namespace Data::Analytics
