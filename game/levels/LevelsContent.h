#pragma once
// The designer-data types of the level run: the level files and locations, the spawner, the rig's
// controller, the progress and stats trackers, the finish and the camera; and the components a
// level scene gets from its level file (the manager on the level's root, a control point on each
// control point of the path).

#include "game/frame/ContentRegistration.h"

namespace Levels {
struct BuiltLevel;
class LevelFile;

void RegisterLevelsContent(Engine::Assets::AssetTypes& assets, Engine::Assets::ComponentTypes& components);

// Call while the level's tree is still being built (the scene builder), so the Awakes follow.
void AttachLevelRun(const BuiltLevel& built, const LevelFile& level);

}  // namespace Levels
