/*
 * Plays a spell hand's charge and attack through animator flags and a looping sound, and times the
 * attack. StartAiming comes before TakeAim, which registers the hand for updates; OnUpdate then
 * counts the timer down, calls EndAiming and unregisters. The projectile hand sets that timer from
 * its configuration, and the sparkle hand also launches a pooled homing projectile.
 */
#include "game/hands/SpellHand.h"

#include "engine/scene/GameObject.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/frame/UpdateSystem.h"
#include "game/hands/PowerParts.h"
#include "game/hands/ProjectileBase.h"

namespace Hands {

// SpellHand

void SpellHand::Awake() {
    _run.m_ChargeHash = Engine::StringToHash(m_ChargeAnimation);
    _run.m_AttackHash = Engine::StringToHash(m_AttackAnimation);
}

void SpellHand::OnDisable() {
    UpdateSys::UpdateSystem::StopUpdate(*this);
}

void SpellHand::SetAnimatorBool(int32_t hash, bool value) {
    if (m_Animator) m_Animator->SetBool(hash, value);
}

void SpellHand::StartAiming(Aim*) {
    SetAnimatorBool(_run.m_ChargeHash, true);
    if (m_SFXPlayer) m_SFXPlayer->Play();
}

void SpellHand::TakeAim(Aim*, float) {
    SetAnimatorBool(_run.m_AttackHash, true);
    UpdateSys::UpdateSystem::StartUpdate(*this);
}

void SpellHand::EndAiming(Aim*) {
    // Zeroing the timer also settles an end called from outside: the next OnUpdate finds 0 and
    // stops the updates.
    _run.m_AttackTimer = 0;
    SetAnimatorBool(_run.m_AttackHash, false);
    _run.m_Target.Reset();
    if (m_SFXPlayer) m_SFXPlayer->SmoothPause();
}

void SpellHand::OnUpdate(float timeDelta) {
    // MoveTowards stops exactly at 0: a 0.5 s timer in 0.2 s updates goes 0.3, 0.1, 0 and ends on
    // the third.
    _run.m_AttackTimer = Engine::Mathf::MoveTowards(_run.m_AttackTimer, 0, timeDelta);
    if (_run.m_AttackTimer > 0) return;
    EndAiming(nullptr);
    UpdateSys::UpdateSystem::StopUpdate(*this);
}

// ProjectileHand

void ProjectileHand::Awake() {
    SpellHand::Awake();
    m_Config = CastConfig<Data::Hands::ProjectileHandConfig>(Config(), *this);
}

void ProjectileHand::StartAiming(Aim* aim) {
    SetAttackTimer(m_Config ? m_Config->CastDuration() : 0.0f);
    SpellHand::StartAiming(aim);
}

// SparkleHand

void SparkleHand::TakeAim(Aim* aim, float deltaTime) {
    // The base starts the attack first; Launch then reads the target while it is still set, since
    // EndAiming forgets it.
    ProjectileHand::TakeAim(aim, deltaTime);
    Launch();
}

HomingProjectile* SparkleHand::Launch() {
    const Data::Hands::ProjectileHandConfig* config = ProjectileConfig();
    if (!config || !ProjectileTemplate()) return nullptr;
    auto* spark = Pooling::PoolingExt::Pool<HomingProjectile>(ProjectileTemplate());
    if (!spark) return nullptr;
    if (EjectPoint()) spark->RootTransform()->SetPosition(EjectPoint()->position());
    spark->Launch(m_SparkLifeTime, config->ProjectileSpeed(), config->CreatureDamage(), config->Layers(),
                  Target());
    return spark;
}

}  // namespace Hands
