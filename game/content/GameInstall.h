#pragma once
// The game's start-up wiring on a runtime, in the order the game starts: the player profile loads
// before the first scene; the persistent scene is built from the pack (managers, the rig, the
// screens); every level of the pack is registered as a scene whose level run components (manager,
// control points) come with it; the update dispatchers start once the first scene exists. In the
// first frame the level spawner then loads the level the profile points at.

namespace Engine {
class Runtime;
}
namespace Engine::Assets {
class AssetDatabase;
}

namespace Content {

// Call once per runtime, before Boot. `pack` must be a pack that loaded without errors and must
// outlive the runtime.
void InstallGame(Engine::Runtime& runtime, const Engine::Assets::AssetDatabase& pack);

}  // namespace Content
