/*
 * Routes what hits one body part either to the gear covering it or to the enemy behind it. Start
 * looks up the gear once, and LivingProtection then decides at each call whether it still counts.
 * While it does, damage goes to the gear, and effects and muscle pushes are dropped; Kill and Heal
 * go to the enemy regardless. Until Start has run, the bone behaves as unprotected.
 */
#include "game/enemies/EnemyBone.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/enemies/Enemy.h"

namespace Enemies {

using Data::Elements::ElementType;
using Engine::Vector3;

void EnemyBone::Start() {
    FindProtectiveElement();
}

void EnemyBone::FindProtectiveElement() {
    if (_run._protectionFound) return;
    // Records that the search was made, not that it succeeded, so a bone without gear is not
    // searched again.
    _run._protectionFound = true;
    Protection::ProtectiveElement* found = nullptr;
    // Stops at the first protective element in the list; if that one hangs elsewhere, the bone
    // counts as unprotected. Empty references are passed over, since dynamic_cast of null yields
    // null.
    for (auto& a : _accessories)
        if (auto* pe = dynamic_cast<Protection::ProtectiveElement*>(a.get())) {
            found = pe;
            break;
        }
    // Gear hanging under another bone is that bone's protection, not ours.
    if (found && found->transform()->parent() != transform()) found = nullptr;
    _run._protectiveElement = found;
    _run._hasProtection = found != nullptr;
}

Protection::ProtectiveElement* EnemyBone::LivingProtection() const {
    Protection::ProtectiveElement* pe = _run._hasProtection ? _run._protectiveElement.get() : nullptr;
    return pe && pe->CurrentHealth() > 0 ? pe : nullptr;
}

// Depends on whether gear was found at the start, not on its health, so it does not switch to the
// enemy when the gear breaks. LivingProtection is the test for gear that still protects.
Data::Contracts::IHealth* EnemyBone::Target() const {
    if (_run._hasProtection) return _run._protectiveElement.get();
    return _enemy.get();
}

Data::Contracts::TargetType EnemyBone::Type() const {
    return _run._hasProtection ? Data::Contracts::TargetType::ProtectiveElement
                               : Data::Contracts::TargetType::Creature;
}

void EnemyBone::TakeDamage(float damage, ElementType element) {
    // Scaled once, before the receiver is chosen. With a multiplier of 1.5, 20 damage becomes 30;
    // gear with 10 health left receives all 30, and the bone passes none of the excess to the
    // enemy.
    float scaled = _damageSettings.GetMultiplier(element) * damage;
    if (Protection::ProtectiveElement* pe = LivingProtection()) {
        pe->TakeDamage(scaled, element);
        return;
    }
    if (Enemy* e = _enemy.get()) e->TakeDamage(scaled, element);
}

// Kills the whole enemy, not the part, bypassing both the gear and the damage multipliers.
void EnemyBone::Kill() {
    if (Enemy* e = _enemy.get()) e->TakeDamage(e->CurrentHealth(), ElementType::Other);
}

void EnemyBone::Heal(float healValue) {
    if (Enemy* e = _enemy.get()) e->Heal(healValue);
}

void EnemyBone::ApplyEffect(const Data::Elements::ElementEffect& effect) {
    if (LivingProtection()) return;
    if (Enemy* e = _enemy.get()) e->ApplyEffect(effect);
}

void EnemyBone::HitMuscle(Vector3 force, Vector3 position) {
    if (LivingProtection()) return;
    // Looked up at the first push and kept; while none is found, each push searches again.
    if (!_run._muscle) _run._muscle = gameObject()->GetComponent<Engine::MuscleCollisionBroadcaster>();
    if (Engine::MuscleCollisionBroadcaster* m = _run._muscle.get()) m->Hit(_unPin, force, position);
}

void EnemyBone::BreakShards() {
    if (_run._shardsBroken || LivingProtection()) return;
    // Set only after the gear check, so a covered bone can still throw its shards once the gear is
    // broken.
    _run._shardsBroken = true;
    Vector3 direction = Vector3(0, 1, -0.5f).normalized();
    for (auto& s : _shards) {
        EnemyShard* shard = s.get();
        if (!shard) continue;
        // Detached before its physics starts, so the shard flies freely instead of following the
        // bone.
        shard->transform()->SetParent(nullptr, true);
        shard->TogglePhysics(true);
        // Normalizing (0, 1, -0.5) gives about (0, 0.89, -0.45), so the impulse is about (0, 6.3,
        // -3.1).
        shard->AddForce(direction * 7.0f, Engine::ForceMode::Impulse);
        shard->AddTorque(Vector3(-15, 0, 0), Engine::ForceMode::Impulse);
    }
}

void EnemyBone::BreakProtectiveElement() {
    Protection::ProtectiveElement* pe = LivingProtection();
    // Deals exactly the health the gear has left, without the bone's multiplier.
    if (pe) pe->TakeDamage(pe->CurrentHealth(), ElementType::Other);
    Protection::ProtectiveElement* own = _run._hasProtection ? _run._protectiveElement.get() : nullptr;
    for (auto& a : _accessories) {
        Protection::Accessory* acc = a.get();
        // The bone's own protective element is left out even if it broke earlier: it goes by
        // damage, not by Detach.
        if (!acc || acc == own) continue;
        acc->Detach();
    }
}

void EnemyBone::ToggleCollider(bool state) {
    if (Engine::Collider* c = _collider.get()) c->SetEnabled(state);
}

void EnemyBone::ToggleGravity(bool state) {
    if (Engine::Rigidbody* rb = _rigidbody.get()) rb->SetUseGravity(state);
}

void EnemyBone::SetTrigger(bool state) {
    if (Engine::Collider* c = _collider.get()) c->SetIsTrigger(state);
}

// Position and rotation go through the transform, velocity through the rigid body.
Vector3 EnemyBone::Position() const {
    return transform()->position();
}
void EnemyBone::SetPosition(Vector3 p) {
    transform()->SetPosition(p);
}
Vector3 EnemyBone::Up() const {
    return transform()->up();
}
void EnemyBone::SetUp(Vector3 up) {
    transform()->SetUp(up);
}
Vector3 EnemyBone::EulerAngles() const {
    return transform()->eulerAngles();
}
void EnemyBone::SetEulerAngles(Vector3 degrees) {
    transform()->SetEulerAngles(degrees);
}
// A bone without a rigid body reads as at rest.
Vector3 EnemyBone::Velocity() const {
    Engine::Rigidbody* rb = _rigidbody.get();
    return rb ? rb->velocity() : Vector3::zero();
}
void EnemyBone::SetVelocity(Vector3 v) {
    if (Engine::Rigidbody* rb = _rigidbody.get()) rb->SetVelocity(v);
}

}  // namespace Enemies
