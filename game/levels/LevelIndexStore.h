#pragma once
// Where the level spawner reads and writes the level indices: the player profile in the game.

#include "game/levels/LevelSequence.h"

namespace Levels {

class ILevelIndexStore {
public:
    virtual ~ILevelIndexStore() = default;
    virtual Data::Levels::LevelIndices Read() const = 0;
    // Stores every index (the profile's setters keep their own rules, e.g. negatives as 0).
    virtual void Write(const Data::Levels::LevelIndices& indices) = 0;
};

// The ambient sound player the spawner hands each new level to.
class ILevelAmbient {
public:
    virtual ~ILevelAmbient() = default;
    virtual void Play(const Data::Levels::LevelData& level) = 0;
};

}  // namespace Levels
