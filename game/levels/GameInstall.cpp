/*
 * Wires the game into the engine runtime: the profile, the debug options where they are built in,
 * the persistent scene, the update dispatchers and the level scenes, which are registered with
 * AttachLevelRun.
 */
#include "game/levels/GameInstall.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/Runtime.h"
#include "game/analytics/DebugOptions.h"
#include "game/content/GameContent.h"
#include "game/content/LevelScene.h"
#include "game/frame/UpdateDispatchersStartup.h"
#include "game/levels/LevelRunContent.h"
#include "game/profile/PlayerProfile.h"

namespace Levels {

void InstallGame(Engine::Runtime& runtime, const Engine::Assets::AssetDatabase& pack) {
    Profile::InstallPlayerProfile(runtime);
    if constexpr (Analytics::DebugOptionsBuilt) Analytics::InstallDebugOptions(runtime);
    // The hook captures the pack by reference and runs later, so the database must still exist at
    // that stage.
    runtime.AddStartupHook(Engine::StartupStage::BeforeFirstScene,
                           [&pack] { Content::BuildPersistentScene(pack); });
    UpdateSys::InstallUpdateDispatchers(runtime);
    Content::RegisterLevelScenes(runtime.scenes(), pack, &AttachLevelRun);
}

}  // namespace Levels
