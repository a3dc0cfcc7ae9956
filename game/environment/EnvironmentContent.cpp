#include "game/environment/EnvironmentContent.h"

#include "engine/audio/AudioSource.h"
#include "game/content/GameContent.h"
#include "game/environment/Box.h"
#include "game/environment/DeathTrigger.h"
#include "game/environment/ElectricityTower.h"
#include "game/environment/Gidrant.h"

namespace Envirnoment {

void RegisterEnvironmentContent(Content::GameContentTypes& t) {
    t.components.Register<BreakableObstacle>("BreakableObstacle");
    t.components.Register<Box>("Box");
    t.components.Register<Gidrant>("Gidrant");
    t.components.Register<GidrantBreakAnimation>("GidrantBreakAnimation");
    t.components.Register<DeathTrigger>("DeathTrigger");
    t.components.Register<ElectricityTower>("ElectricityTower");
}

}  // namespace Envirnoment
