#include "game/enemies/EnemiesContent.h"

#include "engine/assets/Template.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyBone.h"
#include "game/enemies/EnemyShard.h"
#include "game/enemies/FX/EnemyFX.h"
#include "game/enemies/NavMeshMovement.h"
#include "game/enemies/PhysicsMovement.h"
#include "game/enemies/Protection/Shield.h"
#include "game/frame/Pooling/PoolTemplateData.h"

namespace Enemies {

void RegisterEnemiesContent(Engine::Assets::AssetTypes&, Engine::Assets::ComponentTypes& components) {
    components.Register<Enemy>({kEnemyTag});
    components.Register<EnemyBody>();
    components.Register<EnemyBone>();
    components.Register<EnemyShard>();
    components.Register<NavMeshMovement>();
    components.Register<PhysicsMovement>();
    components.Register<FX::EnemyFX>();
    components.Register<Protection::DecorativeElement>();
    components.Register<Protection::DecorativeBodyPart>();
    components.Register<Protection::ProtectiveElement>();
    components.Register<Protection::Shield>();
    components.Register<Protection::ProtectiveElementShard>();
}

}  // namespace Enemies
