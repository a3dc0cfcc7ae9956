/*
 * Runs the life of pooled projectiles from launch to return. The two Tracked helpers pair pool use
 * with the level's clean-up list. ProjectileBase counts the lifetime in its update, while
 * HomingProjectile adds steering there and a collision sweep in the fixed update. Launch must come
 * after the element is taken from its pool, and each Decommission override ends its own updates
 * before passing control down.
 */
#include "game/hands/ProjectileBase.h"

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/enemies/IDamagable.h"
#include "game/enemies/IHealth.h"
#include "game/frame/DynamicObjectsHandler.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/frame/ReferencingUtility.h"
#include "game/frame/UpdateSystem.h"
#include "game/fx/BaseFX.h"

namespace Hands {

using Engine::Vector3;

bool CommissionTracked(Pooling::IGenericPoolElement& element) {
    if (Levels::DynamicObjectsHandler* handler = Levels::DynamicObjectsHandler::Instance()) {
        handler->Track(&element);
        // Tracking can itself send the element back, so its state is asked again before the object
        // is activated.
        if (!element.IsCommissioned()) return false;
    }
    element.gameObject()->SetActive(true);
    return true;
}

void DecommissionTracked(Pooling::IGenericPoolElement& element) {
    // This guard keeps a second call from returning the same element to its pool twice.
    if (!element.IsCommissioned()) return;
    if (Levels::DynamicObjectsHandler* handler = Levels::DynamicObjectsHandler::Instance())
        handler->StopTracking(&element);
    element.gameObject()->SetActive(false);
    Pooling::PoolingExt::ReturnToPool(&element);
}

namespace {
template <class T>
const T* PickOne(const std::vector<T>& items) {
    // An empty list gives null. Otherwise the result points into the list, which must stay
    // unchanged while the pointer is in use; a homing flight keeps its curve this way until the
    // next launch.
    if (items.empty()) return nullptr;
    return &items[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(items.size())))];
}
}  // namespace

// ProjectileBase

void ProjectileBase::Launch(float lifeTime, float speed) {
    if (!IsCommissioned()) return;  // put away by a clean-up as it was taken
    if (lifeTime <= 0) {
        Decommission();
        return;
    }
    SetLifetime(lifeTime);
    SetSpeed(speed);
    UpdateSys::UpdateSystem::StartUpdate(*this);
}

void ProjectileBase::Commission() {
    CommissionTracked(*this);
}

void ProjectileBase::Decommission() {
    if (!IsCommissioned()) return;
    // Updates stop before the element goes back, so a pooled projectile is not stepped.
    UpdateSys::UpdateSystem::StopUpdate(*this);
    DecommissionTracked(*this);
}

void ProjectileBase::OnDisable() {
    // Covers an object disabled by something other than Decommission.
    UpdateSys::UpdateSystem::StopUpdate(*this);
}

void ProjectileBase::OnUpdate(float timeDelta) {
    // MoveTowards stops at 0 without passing it: 0.01 seconds left and a 0.02 step give exactly 0.
    // The virtual Decommission then also runs a derived class's own clean-up.
    SetLifetime(Engine::Mathf::MoveTowards(Lifetime(), 0, timeDelta));
    if (Lifetime() <= 0) Decommission();
}

// HomingProjectile

void HomingProjectile::Launch(float lifeTime, float speed, float damage, Engine::LayerMask layers,
                              Engine::Transform* target) {
    ProjectileBase::Launch(lifeTime, speed);
    if (!IsCommissioned()) return;  // put away, or a lifetime of 0
    // A pooled spark still holds its last flight's values, so every path field is written again
    // before the fixed updates start.
    _run.m_LaunchPos = RootTransform()->position();
    _run.m_DeviationCurve = PickOne(m_TrajectoryDeviation);
    // Curve and amplitude are drawn separately, so any curve can meet any amplitude. Without an
    // amplitude the path is straight.
    const Vector3* amplitude = PickOne(m_DeviationAmplitude);
    _run.m_MaxDeviation = amplitude ? *amplitude : Vector3{};
    _run.m_DeviationValue = Vector3{};
    _run.m_DistanceTraveled = 0;
    _run.m_VirtualPos = _run.m_LaunchPos;
    _run.m_Target = target;
    _run.m_Damage = damage;
    _run.m_Layers = layers;
    UpdateSys::UpdateSystem::StartFixedUpdate(*this);
}

void HomingProjectile::Decommission() {
    if (!IsCommissioned()) return;
    _run.m_Target.Reset();
    UpdateSys::UpdateSystem::StopFixedUpdate(*this);
    ProjectileBase::Decommission();
}

void HomingProjectile::OnDisable() {
    UpdateSys::UpdateSystem::StopFixedUpdate(*this);
    ProjectileBase::OnDisable();
}

void HomingProjectile::OnUpdate(float timeDelta) {
    ProjectileBase::OnUpdate(timeDelta);
    Engine::Transform* target = _run.m_Target.get();
    // The base update may just have put the spark away. The lifetime is counted before this test,
    // so it runs down without a target too.
    if (!IsCommissioned() || !target) return;
    float step = Speed() * timeDelta;
    _run.m_DistanceTraveled += step;
    Vector3 targetPos = target->position();
    // Progress along the flight; a target at the launch point counts as reached.
    float span = (targetPos - _run.m_LaunchPos).magnitude();
    // The span follows the target's current position. With the target 10 units from the launch
    // point and 4 travelled, progress is 0.4; it can pass 1 when the target comes closer.
    float progress = span > 1e-5f ? _run.m_DistanceTraveled / span : 1.0f;
    float k = _run.m_DeviationCurve ? _run.m_DeviationCurve->Evaluate(progress) : 0.0f;
    _run.m_DeviationValue = _run.m_MaxDeviation * k;
    // The virtual position keeps to the undeviated track and the deviation is added only to the
    // placed object, so offsets never accumulate. An amplitude of 2 up and a curve value of 0.5
    // place it 1 unit above the track.
    _run.m_VirtualPos = Vector3::MoveTowards(_run.m_VirtualPos, targetPos, step);
    Engine::Transform* root = RootTransform();
    root->SetPosition(_run.m_VirtualPos + _run.m_DeviationValue);
    root->LookAt(targetPos);
}

void HomingProjectile::OnFixedUpdate(float) {
    Engine::Transform* target = _run.m_Target.get();
    if (!target) return;
    Engine::Transform* root = RootTransform();
    // Aims from the deviated position, where the spark really is, not from the virtual one.
    Vector3 d = (target->position() - root->position()).normalized();
    Engine::RaycastHit hit;
    if (Engine::Physics::SphereCast(root->position() - d * (CheckDistance() / 2), ProjectileSize(), d, hit,
                                    CheckDistance(), _run.m_Layers))
        OnImpact(hit.point, hit.collider);
}

void HomingProjectile::OnImpact(Vector3 pos, Engine::Collider* c) {
    auto* damagable = Utility::ReferencingUtility::GetPhysRef<Data::Contracts::IDamagable>(c);
    // Things without health left are passed through, so the spark is not spent on them.
    if (!damagable || !damagable->Target() || damagable->Target()->CurrentHealth() <= 0) return;
    FX::BaseFX* fx = ImpactFX() ? Pooling::PoolingExt::Pool<FX::BaseFX>(ImpactFX()) : nullptr;
    TryDamage(damagable);
    if (fx) fx->PlayAt(pos);
    // Should the damage already have caused the spark to be put away, the guard in Decommission
    // makes this call do nothing.
    Decommission();
}

bool HomingProjectile::TryDamage(Data::Contracts::IDamagable* obj) {
    if (!obj) return false;
    obj->TakeDamage(_run.m_Damage, Data::Elements::ElementType::Other);
    return true;
}

}  // namespace Hands
