/*
 * Pure index arithmetic over the location order: it loads no scene and stores nothing, and the
 * caller reads the indices beforehand and writes them back. SelectLevel turns the Actual and
 * LocationLevel indices into a level, while SwitchToNextLevel advances from the Real pair and
 * copies the result into the pair SelectLevel reads. Both check for an empty order or location
 * before clamping or indexing.
 */
#include "game/levels/LevelSequence.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Data::Levels {

namespace {
// Needs a count of at least 1, as std::clamp is undefined when the upper bound is below the lower;
// callers test for empty first. With a count of 5, 7 becomes 4 and -2 becomes 0.
int32_t Clamp(int32_t value, int32_t count) {
    return std::clamp(value, 0, count - 1);
}

// Stays at the maximum, because signed overflow is undefined.
int32_t PlusOne(int32_t value) {
    return value < std::numeric_limits<int32_t>::max() ? value + 1 : value;
}

// Levels of location `index` (already in range); 0 with a logged error for an empty one.
int32_t LevelsOf(const LocationOrderConfig& order, int32_t index, const char* who) {
    int32_t levels = order.GetLocation(index).LevelsCount();
    if (levels <= 0)
        Engine::Log::Error(std::string(who) + ":: Location " + std::to_string(index) + " has no levels");
    return levels;
}

bool HasLocations(const LocationOrderConfig& order, const char* who) {
    if (order.LocationsCount() > 0) return true;
    Engine::Log::Error(std::string(who) + ":: The location order has no locations");
    return false;
}
}  // namespace

const LevelData* SelectLevel(const LocationOrderConfig& order, LevelIndices& indices) {
    if (!HasLocations(order, "LevelSpawner")) return nullptr;
    // Stored before the location is checked for levels, so this index may be corrected even when
    // nullptr is returned.
    indices.ActualLocationIndex = Clamp(indices.ActualLocationIndex, order.LocationsCount());
    int32_t levels = LevelsOf(order, indices.ActualLocationIndex, "LevelSpawner");
    if (levels <= 0) return nullptr;
    indices.LocationLevelIndex = Clamp(indices.LocationLevelIndex, levels);
    return &order.GetLocation(indices.ActualLocationIndex).GetLevel(indices.LocationLevelIndex);
}

// With two locations of 3 and 2 levels, the Real pair (location, level) goes from (0, 2) to (1,
// 0), then (1, 1), and the next win picks at random. An early return leaves the indices untouched.
void SwitchToNextLevel(const LocationOrderConfig& order, LevelIndices& indices) {
    if (!HasLocations(order, "LevelProgressHandler")) return;
    int32_t count = order.LocationsCount();
    // Only a location index inside the order is read; one beyond it counts as the last location.
    int32_t loc = Clamp(indices.RealLocationIndex, count);
    int32_t level = std::max(indices.RealLevelIndex, 0);
    int32_t levels = LevelsOf(order, loc, "LevelProgressHandler");
    if (levels <= 0) return;
    // The level is not clamped from above, so >= also catches one beyond a shortened location. As
    // the Real pair stays put in this branch, later wins come here again; if a location is
    // appended to the order, the ordered walk resumes with it.
    if (level >= levels - 1 && loc >= count - 1) {
        // The location is drawn first, then a level in it, so levels of short locations come up
        // more often: with locations of 1 and 4 levels, the single one has a chance of 1/2 and the
        // others 1/8 each.
        int32_t pickedLocation = Engine::Random::Range(0, count);
        int32_t pickedLevels = LevelsOf(order, pickedLocation, "LevelProgressHandler");
        if (pickedLevels <= 0) return;
        indices.ActualLocationIndex = pickedLocation;
        indices.LocationLevelIndex = Engine::Random::Range(0, pickedLevels);
        indices.VisualLevelIndex = PlusOne(indices.VisualLevelIndex);
        return;
    }
    if (level + 1 < levels) {
        level = level + 1;
    } else {
        level = 0;
        // Stays inside the order, since the last level of the last location was handled above.
        loc = loc + 1;
    }
    indices.RealLevelIndex = level;
    indices.RealLocationIndex = loc;
    indices.ActualLocationIndex = loc;
    indices.LocationLevelIndex = level;
    indices.VisualLevelIndex = PlusOne(indices.VisualLevelIndex);
}

LevelMetaData MakeLevelMetaData(const LevelIndices& indices, const LevelData& level) {
    LevelMetaData meta;
    meta.LocationIndex = indices.ActualLocationIndex;
    // Widened before adding 1, so an index at the int32_t maximum gives 2147483648 and does not
    // overflow.
    meta.LocationName = "Location_" + std::to_string(static_cast<int64_t>(indices.VisualLocationIndex) + 1);
    meta.LocationLevelIndex = indices.LocationLevelIndex;
    meta.VisualLevelIndex = indices.VisualLevelIndex;
    meta.Name = "Level_" + std::to_string(static_cast<int64_t>(indices.VisualLevelIndex) + 1);
    meta.Reward = level.CompletionReward();
    return meta;
}

}  // namespace Data::Levels
