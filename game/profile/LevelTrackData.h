#pragma once
// Passes of one level; stored and loaded with the player record, used by nothing yet.

#include <cstdint>

namespace Data::Levels {

struct LevelTrackData {
    static constexpr const char* TypeName = "Data.Levels.LevelTrackData";

    int32_t Index = 0;
    int32_t PassesCount = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("Index", self.Index);
        v("PassesCount", self.PassesCount);
    }
    bool operator==(const LevelTrackData&) const = default;
};

}  // namespace Data::Levels
