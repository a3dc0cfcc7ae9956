#pragma once
// What LevelGenerationCompleted tells about the level that has just loaded. The names are display
// and analytics names ("Level_7", "Location_1"); the scene is always LevelData::SceneName.

#include <cstdint>
#include <string>

namespace Data::Levels {

struct LevelMetaData {
    int32_t LocationIndex = 0;       // the profile's ActualLocationIndex
    std::string LocationName;        // "Location_{0}" with VisualLocationIndex + 1
    int32_t LocationLevelIndex = 0;  // the profile's LocationLevelIndex
    int32_t VisualLevelIndex = 0;    // levels won so far (0-based)
    std::string Name;                // "Level_{0}" with VisualLevelIndex + 1: the number players see
    int32_t Reward = 0;              // the level's CompletionReward

    bool operator==(const LevelMetaData&) const = default;
};

}  // namespace Data::Levels
