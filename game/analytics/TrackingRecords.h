#pragma once
// Records that the tracking signals carry to the analytics tracker. Built fresh for each event.

#include <cstdint>
#include <string>

#include "game/analytics/AdContracts.h"

namespace Data::Analytics {

// Outcome of a rate-us prompt.
struct RateUsTrackData {
    std::string ShowReason;  // "user_action" or "auto_condition_met"
    int32_t RateResult = 0;  // 0 when cancelled, otherwise the stars chosen, 1 to 5
};

// Revenue reported for one shown advertisement.
struct AdRevenueData {
    double Value = 0;
    std::string Currency;
    std::string InstanceName;
    std::string AdNetwork;
    std::string AdUnit;
    std::string AdPlacement;
    std::string AdPlatform;
};

// A rewarded video that was shown or watched to its reward.
struct RVTrackData {
    Contracts::RVShowReason ShowReason = Contracts::RVShowReason::Unlock;
};

}  // namespace Data::Analytics
