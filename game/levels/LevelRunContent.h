#pragma once
// The level run's part of the content pack: the component types its templates may name (rig,
// enemies, finish, screens, tweeners and the interface pieces they sit on) and the components a
// level scene gets from its level file (the manager on the level's root, a control point on each
// control point of the path).

namespace Engine::Assets {
class ComponentTypes;
}
namespace Content {
struct BuiltLevel;
class LevelFile;
}  // namespace Content

namespace Levels {

void RegisterLevelRunComponents(Engine::Assets::ComponentTypes& components);

// Call while the level's tree is still being built (the scene builder), so the Awakes follow.
void AttachLevelRun(const Content::BuiltLevel& built, const Content::LevelFile& level);

}  // namespace Levels
