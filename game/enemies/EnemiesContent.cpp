/*
 * Makes the enemy component types known to the content system, so that templates can name them. It
 * runs while the registries are filled, before a pack is read against them, and holds no state of
 * its own.
 */
#include "game/enemies/EnemiesContent.h"

#include "engine/assets/Template.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyBone.h"
#include "game/enemies/EnemyShard.h"
#include "game/enemies/FX/BodyShapeEnemyFX.h"
#include "game/enemies/FX/CoatingEnemyFX.h"
#include "game/enemies/FX/EnemyFX.h"
#include "game/enemies/FX/OverlayEnemyFX.h"
#include "game/enemies/FX/TimedEnemyFX.h"
#include "game/enemies/NavMeshMovement.h"
#include "game/enemies/PhysicsMovement.h"
#include "game/enemies/Protection/Shield.h"
#include "game/frame/Pooling/PoolTemplateData.h"

namespace Enemies {

// The asset registry is unnamed because enemies add no asset classes; the parameter keeps the
// signature the header declares. A new enemy component that designer data should name needs its
// own line here.
void RegisterEnemiesContent(Engine::Assets::AssetTypes&, Engine::Assets::ComponentTypes& components) {
    // Enemy alone carries the tag, so a search for it finds the enemies themselves and not their
    // bodies, bones, shards or effects, which are registered as plain components.
    components.Register<Enemy>({kEnemyTag});
    components.Register<EnemyBody>();
    components.Register<EnemyBone>();
    components.Register<EnemyShard>();
    components.Register<NavMeshMovement>();
    components.Register<PhysicsMovement>();
    components.Register<FX::EnemyFX>();
    components.Register<FX::DarkEnergyEnemyFX>();
    components.Register<FX::FireEnemyFX>();
    components.Register<FX::GreenBeamEnemyFX>();
    components.Register<FX::LightEnemyFX>();
    components.Register<FX::MeteorEnemyFX>();
    components.Register<FX::ParticleEnemyFX>();
    components.Register<FX::ElectricityEnemyFX>();
    components.Register<FX::DissolveEnemyFX>();
    components.Register<FX::WaterEnemyFX>();
    components.Register<FX::GlassEnemyFX>();
    components.Register<FX::IceEnemyFX>();
    components.Register<FX::MetalLiquidEnemyFX>();
    components.Register<FX::MeltEnemyFX>();
    components.Register<FX::PumpEnemyFX>();
    components.Register<FX::PumpEnemyAnimFX>();
    components.Register<Protection::DecorativeElement>();
    components.Register<Protection::DecorativeBodyPart>();
    components.Register<Protection::ProtectiveElement>();
    components.Register<Protection::Shield>();
    components.Register<Protection::ProtectiveElementShard>();
}

}  // namespace Enemies
