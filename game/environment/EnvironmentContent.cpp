/*
 * Adds the level props' component types to the component registry, including
 * GidrantBreakAnimation, which is a component in its own right; the asset type registry is
 * accepted but left untouched.
 */
#include "game/environment/EnvironmentContent.h"

#include "engine/assets/Template.h"
#include "game/environment/Box.h"
#include "game/environment/DeathTrigger.h"
#include "game/environment/ElectricityTower.h"
#include "game/environment/Gidrant.h"

namespace Envirnoment {

void RegisterEnvironmentContent(Engine::Assets::AssetTypes&, Engine::Assets::ComponentTypes& components) {
    components.Register<BreakableObstacle>();
    components.Register<Box>();
    components.Register<Gidrant>();
    components.Register<GidrantBreakAnimation>();
    components.Register<DeathTrigger>();
    components.Register<ElectricityTower>();
}

}  // namespace Envirnoment
