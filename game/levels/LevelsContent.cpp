/*
 * Makes the level run known to the content system and completes each built level.
 * RegisterLevelsContent enters asset types and component types into their two registries, and
 * AttachLevelRun later adds control points and the manager to a built tree, applying the fields
 * stored in the level file.
 */
#include "game/levels/LevelsContent.h"
#include "game/levels/AmbientPlayer.h"
#include "game/levels/Coin.h"

#include "engine/assets/Template.h"
#include "engine/spline/SplineController.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/FinishAnimation.h"
#include "game/levels/LevelFile.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelProgressHandler.h"
#include "game/levels/LevelScene.h"
#include "game/levels/LevelSpawner.h"
#include "game/levels/LocationConfig.h"
#include "game/levels/PlayerController.h"
#include "game/levels/StatsTracker.h"
#include "game/levels/VirtualCamera.h"

namespace Levels {

void RegisterLevelsContent(Engine::Assets::AssetTypes& assets, Engine::Assets::ComponentTypes& components) {
    // The asset name differs from the class: data marked "LevelData" is read as a LevelFile.
    assets.Register<LevelFile>("LevelData");
    assets.Register<Data::Levels::LocationConfig>("LocationConfig");
    assets.Register<Data::Levels::LocationOrderConfig>("LocationOrderConfig");

    // No name is passed for components, unlike for the assets above.
    components.Register<LevelSpawner>();
    components.Register<Envirnoment::Coin>();
    components.Register<FX::SFX::AmbientPlayer>();
    components.Register<Player::PlayerController>();
    components.Register<LevelProgressHandler>();
    components.Register<StatsTracker>();
    components.Register<Envirnoment::FinishAnimation>();
    components.Register<Envirnoment::WinAnimation>();
    components.Register<Envirnoment::VirtualCamera>();
}

void AttachLevelRun(const BuiltLevel& built, const LevelFile& level) {
    for (const auto& point : built.controlPoints) {
        auto* cp = point.point->AddComponent<ControlPoint>();
        // The file supplies the designer's fields; the content root exists only in the built tree,
        // so it is set separately.
        point.settings->fields.ApplyTo(*cp);
        cp->SetContentRoot(point.content);
    }
    auto* manager = built.root->AddComponent<LevelManager>();
    level.scene().levelManager.ApplyTo(*manager);
    // The spline is likewise a scene object of this build, handed over directly after the file's
    // fields are applied.
    manager->SetSpline(built.spline);
}

}  // namespace Levels
