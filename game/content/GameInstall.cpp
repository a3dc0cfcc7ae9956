/*
 * Wires the game into a runtime before it boots; the scene building is only queued here and
 * happens during start-up.
 */
#include "game/content/GameInstall.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/Runtime.h"
#include "game/analytics/DebugOptions.h"
#include "game/content/GameContent.h"
#include "game/frame/UpdateDispatchersStartup.h"
#include "game/levels/LevelScene.h"
#include "game/levels/LevelsContent.h"
#include "game/profile/PlayerProfile.h"

namespace Content {

void InstallGame(Engine::Runtime& runtime, const Engine::Assets::AssetDatabase& pack) {
    Profile::InstallPlayerProfile(runtime);
    if constexpr (Analytics::DebugOptionsBuilt) Analytics::InstallDebugOptions(runtime);
    // The hook keeps a reference to the pack, not a copy, and uses it after this call has
    // returned.
    runtime.AddStartupHook(Engine::StartupStage::BeforeFirstScene, [&pack] { BuildPersistentScene(pack); });
    UpdateSys::InstallUpdateDispatchers(runtime);
    Levels::RegisterLevelScenes(runtime.scenes(), pack, &Levels::AttachLevelRun);
}

}  // namespace Content
