/*
 * Sets off one area blast when the beam meets a damageable target, then holds the beam on that
 * spot for the spell's duration. OnHitCollider damages what is in the sphere, starts the effects
 * and sets m_IgnoreAim, which makes TakeAim drop further aiming. OnSystemUpdate counts the time
 * down and calls EndAiming, which opens the hand to aiming again.
 */
#include "game/hands/LightningBlastHand.h"

#include <span>

#include "engine/physics/Physics.h"
#include "engine/render/ScreenShake.h"
#include "engine/scene/GameObject.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyBone.h"
#include "game/enemies/IDamagable.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/frame/UpdateSystem.h"
#include "game/fx/BaseFX.h"

namespace Hands {

using Engine::Vector3;

namespace {
// Weapons treat the Other kind like an obstacle; protective elements take nothing from a blast.
bool IsObstacleLike(Data::Contracts::TargetType type) {
    return type == Data::Contracts::TargetType::Obstacle || type == Data::Contracts::TargetType::Other;
}
}  // namespace

void LightningBlastHand::Awake() {
    // The overlap buffer is sized once here, with a negative MaxObjects taken as 0. Its size caps
    // how many colliders one blast can reach.
    _run.m_BlastObjects.assign(m_Config ? static_cast<size_t>(std::max(0, m_Config->MaxObjects())) : 0,
                               nullptr);
}

void LightningBlastHand::OnDisable() {
    UpdateSys::UpdateSystem::StopUpdate(*this);
}

void LightningBlastHand::TakeAim(Aim* aim, float deltaTime) {
    if (!_run.m_IgnoreAim) BeamHand::TakeAim(aim, deltaTime);
}

void LightningBlastHand::OnHitCollider(const Engine::RaycastHit& hit, Vector3, float) {
    const Data::Hands::LightningBlastHandConfig* config = m_Config.get();
    Data::Contracts::IDamagable* damagable = FindDamagable(hit.collider);
    if (!config || !damagable || !damagable->Target()) return;
    Data::Contracts::IHealth* target = damagable->Target();
    auto* struck = dynamic_cast<Enemies::Enemy*>(target);
    Vector3 c = struck ? struck->Position() : target->Root()->transform()->position();
    if (Beam()) Beam()->SetEnd(c);
    // The overlap sphere is centred on c, but distances and push directions are measured from this
    // shifted point, so r can exceed BlastRadius. With an offset of (0, -2, 0) and a spine exactly
    // at c, r is 2 and the push points straight up.
    Vector3 from = c + config->BlastOffset();
    Data::Elements::ElementType element = config->Effect().Element;
    int count =
        Engine::Physics::OverlapSphereNonAlloc(c, config->BlastRadius(), std::span(_run.m_BlastObjects));
    for (int i = 0; i < count; ++i) {
        Engine::Collider* collider = _run.m_BlastObjects[static_cast<size_t>(i)];
        // Only the collider's own object: a bone stands for itself, not for its whole body.
        auto* blasted =
            collider ? collider->gameObject()->GetComponent<Data::Contracts::IDamagable>() : nullptr;
        if (!blasted) continue;
        // Runs once per damagable found, not once per enemy: three such colliders of one enemy
        // bring three stuns, pushes and damage calls. All three use the same distance, measured to
        // the middle spine, or to the enemy's position without one.
        if (auto* enemy = dynamic_cast<Enemies::Enemy*>(blasted->Target())) {
            enemy->Stun();
            Enemies::EnemyBone* spine = enemy->Body() ? enemy->Body()->MiddleSpine() : nullptr;
            Vector3 p = spine ? spine->transform()->position() : enemy->Position();
            Vector3 v = p - from;
            float r = v.magnitude();
            // A spine right at the blast point gets a zero direction instead of a division by
            // zero, so it takes damage but no push.
            Vector3 dir = r > 0.00001f ? v / r : Vector3::zero();
            if (spine) spine->HitMuscle(dir * config->EvaluateForce(r), p);
            blasted->TakeDamage(config->EvaluateEnemyDamage(r), element);
        } else if (IsObstacleLike(blasted->Type()) && blasted->Target()) {
            float r = (blasted->Target()->Root()->transform()->position() - from).magnitude();
            blasted->TakeDamage(config->EvaluateObstacleDamage(r), element);
        }
    }
    PlayBlastVFX(c);
    Engine::ScreenShake::Add(m_BlastShake);
    // Set last, once the blast has been dealt; it stays set until EndAiming, so holding the aim
    // does not reach BeamHand again.
    _run.m_IgnoreAim = true;
}

void LightningBlastHand::PlayBlastVFX(Vector3 pos) {
    if (m_BlastFX)
        if (auto* fx = Pooling::PoolingExt::Pool<FX::BaseFX>(m_BlastFX)) fx->PlayAt(pos);
    ToggleFX(true);
    _run.m_VFXTimer = m_SpellData ? m_SpellData->Duration() : 0.0f;
    UpdateSys::UpdateSystem::StartUpdate(*this);
}

void LightningBlastHand::OnSystemUpdate(float deltaTime) {
    // MoveTowards stops at 0 and does not overshoot: 0.5 s with steps of 0.2 goes 0.3, 0.1, 0 and
    // ends on the third update. A duration of 0 ends on the first.
    _run.m_VFXTimer = Engine::Mathf::MoveTowards(_run.m_VFXTimer, 0, deltaTime);
    // Keeps the beam's start on the hand as it moves, while its end stays where OnHitCollider put
    // it.
    if (Beam() && RayOrigin()) Beam()->SetStart(RayOrigin()->position());
    if (_run.m_VFXTimer > 0) return;
    EndAiming(nullptr);
    UpdateSys::UpdateSystem::StopUpdate(*this);
}

void LightningBlastHand::EndAiming(Aim* aim) {
    BeamHand::EndAiming(aim);
    _run.m_IgnoreAim = false;
}

}  // namespace Hands
