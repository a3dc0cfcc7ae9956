#pragma once
// The feature being unlocked next: its index in the feature list and the progress toward it.

#include <cstdint>

namespace Data::Features {

struct FeatureData {
    static constexpr const char* TypeName = "Data.Features.FeatureData";

    int32_t Index = 0;
    int32_t Progress = 0;  // percent, 0..100

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("Index", self.Index);
        v("Progress", self.Progress);
    }
    bool operator==(const FeatureData&) const = default;
};

}  // namespace Data::Features
