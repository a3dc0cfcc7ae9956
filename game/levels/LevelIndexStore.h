#pragma once
// Where the level indices live: the player profile in the game (ProfileLevelIndexStore, the level
// spawner's default), anything else in tools and tests.

#include "game/levels/LevelSequence.h"

namespace Levels {

class ILevelIndexStore {
public:
    virtual ~ILevelIndexStore() = default;
    virtual Data::Levels::LevelIndices Read() const = 0;
    // Stores every index (the profile's setters keep their own rules, e.g. negatives as 0).
    virtual void Write(const Data::Levels::LevelIndices& indices) = 0;
};

// The player profile's level indices.
class ProfileLevelIndexStore final : public ILevelIndexStore {
public:
    Data::Levels::LevelIndices Read() const override;
    void Write(const Data::Levels::LevelIndices& indices) override;
    static ProfileLevelIndexStore& Get();
};

// Moves the profile's indices on after a won level (the level progress handler calls it right after
// LevelComplete); the next GenerateLevel loads what it selects.
void SwitchToNextLevel(const Data::Levels::LocationOrderConfig& order, ILevelIndexStore& store);

// The ambient sound player the spawner hands each new level to.
class ILevelAmbient {
public:
    virtual ~ILevelAmbient() = default;
    virtual void Play(const Data::Levels::LevelData& level) = 0;
};

}  // namespace Levels
