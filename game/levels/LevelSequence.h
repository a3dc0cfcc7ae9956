#pragma once
// The walk through the level catalogue, on the profile's level indices: which level the indices
// select, and how they move on after a won level (in order through every location, then random
// pairs for ever). A lost level changes nothing, so the same level loads again.
//
// Out-of-range indices (levels removed from the catalogue, debug edits, an old save) are clamped
// into the catalogue, never used to index; an empty catalogue is a logged error, not a crash.

#include <cstdint>

#include "game/levels/LevelMetaData.h"
#include "game/levels/LocationConfig.h"

namespace Data::Levels {

// The profile fields the walk reads and writes.
struct LevelIndices {
    int32_t ActualLocationIndex = 0;  // location of the next level to load
    int32_t LocationLevelIndex = 0;   // level within it
    int32_t RealLocationIndex = 0;    // place reached in the ordered walk
    int32_t RealLevelIndex = 0;
    int32_t VisualLevelIndex = 0;     // levels won so far
    int32_t VisualLocationIndex = 0;  // shown location number - 1
    bool operator==(const LevelIndices&) const = default;
};

// The level `indices` select. ActualLocationIndex and LocationLevelIndex are clamped into the
// catalogue first (the clamped values are left in `indices` for the caller to store). nullptr, with
// a logged error, when the order has no location or the location no level.
const LevelData* SelectLevel(const LocationOrderConfig& order, LevelIndices& indices);

// Moves `indices` on after a won level: the next level of the location, else the first of the next
// location; after the last level of the last location a uniformly random location and level
// (engine random) every time, leaving the Real indices as they are. VisualLevelIndex grows by one.
void SwitchToNextLevel(const LocationOrderConfig& order, LevelIndices& indices);

// What LevelGenerationCompleted carries for `level` loaded with `indices`.
LevelMetaData MakeLevelMetaData(const LevelIndices& indices, const LevelData& level);

}  // namespace Data::Levels
