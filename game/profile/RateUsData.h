#pragma once
// State of the rate-us prompt, kept in the player record.

#include <cstdint>

namespace Data::RateUs {

struct RateUsData {
    static constexpr const char* TypeName = "Data.RateUs.RateUsData";

    bool RateUsDeniedCompletely = false;
    bool RateUsFirstCancel = false;
    bool RateUsSecondCancel = false;
    int32_t RateUsLevels = 0;
    int32_t RateUsSessionsPlayed = 0;
    int64_t LastCancelTime = 0;  // Unix time in seconds of the player's last refusal

    // Members in save-file order; `v(name, field)` for each.
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("RateUsDeniedCompletely", self.RateUsDeniedCompletely);
        v("RateUsFirstCancel", self.RateUsFirstCancel);
        v("RateUsSecondCancel", self.RateUsSecondCancel);
        v("RateUsLevels", self.RateUsLevels);
        v("RateUsSessionsPlayed", self.RateUsSessionsPlayed);
        v("LastCancelTime", self.LastCancelTime);
    }
    bool operator==(const RateUsData&) const = default;
};

// The payload of a request to show the rate-us prompt.
struct RateUsRequest {
    bool IsCalledFromSettings = false;     // show whatever the conditions
    bool ShouldTransitionToLobby = false;  // an automatic prompt that returns to the lobby when closed
};

}  // namespace Data::RateUs
