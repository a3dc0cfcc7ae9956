/*
 * Ties the type names used in designer data to the C++ classes of enemies and their effects, and
 * adds the check of their animator controllers. RegisterEnemyContent fills the caller's registry,
 * components first and then assets, and hands over a rule that runs later against a pack. That
 * rule goes through CheckAll, which turns the problems an asset reports about itself into errors
 * that carry its place in the data.
 */
#include "game/enemies/EnemyContentTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/HumanoidPose.h"
#include "engine/anim/RagdollPuppet.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/particles/ParticleSystem.h"
#include "game/content/ContentRules.h"
#include "game/content/GameContent.h"
#include "game/content/PoolTemplateData.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyBone.h"
#include "game/enemies/EnemyShard.h"
#include "game/enemies/FX/EnemyFX.h"
#include "game/enemies/NavMeshMovement.h"
#include "game/enemies/PhysicsMovement.h"
#include "game/enemies/Protection/Shield.h"
#include "game/fx/ParticleFX.h"
#include "game/fx/ParticleSetup.h"

namespace Enemies {

using namespace Engine::Assets;

namespace {
// Needs a T whose Problems() yields messages. An asset with no problems adds nothing; one with
// three adds three errors, all with the same file and path.
template <class T>
void CheckAll(const AssetDatabase& pack, ContentErrors& errors) {
    for (const T* c : pack.All<T>()) {
        DataValue at = pack.SourceOf(*c);
        for (auto& problem : c->Problems()) errors.Error(at.file(), at.path(), problem);
    }
}
}  // namespace

void RegisterEnemyContent(Content::GameContentTypes& t) {
    t.components.Register<Enemy>("Enemy", {Content::kEnemyTag});
    t.components.Register<EnemyBody>("EnemyBody");
    t.components.Register<EnemyBone>("EnemyBone");
    t.components.Register<EnemyShard>("EnemyShard");
    t.components.Register<NavMeshMovement>("NavMeshMovement");
    t.components.Register<PhysicsMovement>("PhysicsMovement");
    t.components.Register<Protection::DecorativeElement>("DecorativeElement");
    t.components.Register<Protection::DecorativeBodyPart>("DecorativeBodyPart");
    t.components.Register<Protection::ProtectiveElement>("ProtectiveElement");
    t.components.Register<Protection::Shield>("Shield");
    t.components.Register<Protection::ProtectiveElementShard>("ProtectiveElementShard");
    t.components.Register<FX::EnemyFX>("EnemyFX");
    t.components.Register<Engine::Animator>("Animator");
    t.components.Register<Engine::HumanoidPose>("HumanoidPose");
    t.components.Register<Engine::RagdollPuppet>("RagdollPuppet");
    t.components.Register<Engine::NavMeshAgent>("NavMeshAgent");
    t.components.Register<Engine::ParticleSystem>("ParticleSystem");
    // The leading :: is needed: inside Enemies a plain FX finds Enemies::FX, the namespace of the
    // body visuals, not the global one that holds the particle effects.
    t.components.Register<::FX::ParticleFX>("ParticleFX");
    t.components.Register<::FX::ParticleGroupSetup>("ParticleGroupSetup");
    t.components.Register<::FX::ParticleSetup>("ParticleSetup");

    t.assets.Register<Engine::AnimatorController>("AnimatorController");
    t.assets.Register<Engine::AnimatorOverrideController>("AnimatorOverrideController");
    // The lambda captures nothing, so it can outlive this call. An asset type registered above is
    // checked by this rule only if it has its own CheckAll line here.
    t.assets.AddRule([](const AssetDatabase& pack, ContentErrors& errors) {
        CheckAll<Engine::AnimatorController>(pack, errors);
        CheckAll<Engine::AnimatorOverrideController>(pack, errors);
    });
}

}  // namespace Enemies
