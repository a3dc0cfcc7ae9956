/*
 * Copies the level indices between the player profile and a plain LevelIndices value, and advances
 * them through any store by reading, changing and writing back.
 */
#include "game/levels/LevelIndexStore.h"

#include "game/profile/PlayerProfile.h"

namespace Levels {

using Data::Levels::LevelIndices;
using Profile::PlayerProfile;

LevelIndices ProfileLevelIndexStore::Read() const {
    LevelIndices i;
    i.ActualLocationIndex = PlayerProfile::ActualLocationIndex();
    i.LocationLevelIndex = PlayerProfile::LocationLevelIndex();
    i.RealLocationIndex = PlayerProfile::RealLocationIndex();
    i.RealLevelIndex = PlayerProfile::RealLevelIndex();
    i.VisualLevelIndex = PlayerProfile::VisualLevelIndex();
    i.VisualLocationIndex = PlayerProfile::VisualLocationIndex();
    return i;
}

// Mirrors Read field by field. An index left out of either one would be lost when
// SwitchToNextLevel writes its result back.
void ProfileLevelIndexStore::Write(const LevelIndices& i) {
    PlayerProfile::SetActualLocationIndex(i.ActualLocationIndex);
    PlayerProfile::SetLocationLevelIndex(i.LocationLevelIndex);
    PlayerProfile::SetRealLocationIndex(i.RealLocationIndex);
    PlayerProfile::SetRealLevelIndex(i.RealLevelIndex);
    PlayerProfile::SetVisualLevelIndex(i.VisualLevelIndex);
    PlayerProfile::SetVisualLocationIndex(i.VisualLocationIndex);
}

ProfileLevelIndexStore& ProfileLevelIndexStore::Get() {
    // Created on the first call and shared by all callers.
    static ProfileLevelIndexStore store;
    return store;
}

void SwitchToNextLevel(const Data::Levels::LocationOrderConfig& order, ILevelIndexStore& store) {
    LevelIndices indices = store.Read();
    // The qualified name picks the Data::Levels function, which advances the local copy; the store
    // is written only once that is done.
    Data::Levels::SwitchToNextLevel(order, indices);
    store.Write(indices);
}

}  // namespace Levels
