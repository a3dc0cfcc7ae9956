/*
 * Turns the element powers given to the body into animation speed, ragdoll mode, model scale and
 * visuals. Each power setter stores its value in _run first; metal, glass, ice and melt then meet
 * in FreezeCheck, which compares the stored values and changes the body through SetFreeze and
 * SetKinematic. Pump and melt also strip gear and shards through the bones once they reach their
 * breaking thresholds. Animator, ragdoll, bone and visual references are fetched at each use and
 * skipped when empty, so a body lacking one part still drives the others.
 */
#include "game/enemies/EnemyBody.h"
#include "engine/assets/RemapFields.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBone.h"
#include "game/frame/Pooling/PoolingExt.h"

namespace Enemies {

using Data::Elements::ElementType;
using Engine::Mathf::Clamp01;

SPELLRAIL_REMAP_REFLECTED(EnemyBody)

Engine::Transform* EnemyBody::ModelRoot() const {
    Engine::Animator* a = _animator.get();
    return a ? a->transform() : transform();
}

// Falls back from the bone to the animator's object and then to the body's own transform, so
// callers have a place to work with even when both references are empty.
Engine::Transform* EnemyBody::MiddleSpineTransform() const {
    EnemyBone* spine = _middleSpine.get();
    return spine ? spine->transform() : ModelRoot();
}

void EnemyBody::ToggleMovement(bool state) {
    if (Engine::Animator* a = _animator.get()) a->SetBool(_movingAnimParameter, state);
}

void EnemyBody::ToggleEffect(ElementType type, bool state) {
    for (auto& e : _effectsFX) {
        if (e.Element != type) continue;
        if (FX::EnemyFX* fx = e.FX.get()) state ? fx->Play() : fx->Stop();
    }
}

void EnemyBody::UpdateEffect(ElementType type) {
    for (auto& e : _effectsFX)
        if (e.Element == type) {
            if (FX::EnemyFX* fx = e.FX.get()) fx->OnUpdate();
            // Ends at the first match even if its visual is gone; a later entry for the same
            // element is not tried.
            return;
        }
}

void EnemyBody::ApplyDeadAppearance() {
    if (Engine::Renderer* r = _renderer.get()) r->SetSharedMaterial(_deadMaterial.get());
}

void EnemyBody::BreakShards() {
    for (auto& b : _allBones)
        if (EnemyBone* bone = b.get()) bone->BreakShards();
}

void EnemyBody::BreakProtectiveElements() {
    for (auto& b : _allBones)
        if (EnemyBone* bone = b.get()) bone->BreakProtectiveElement();
}

void EnemyBody::PlayKnifeHitFX(Engine::Vector3 pos, Engine::Vector3 dir) {
    Engine::ParticleSystem* fx = _knifeHitVFX.get();
    if (!fx) return;
    // One particle system serves every knife hit, so it has to be moved and turned before it
    // plays.
    fx->transform()->SetPosition(pos);
    fx->transform()->SetForward(dir);
    fx->Play();
}

// Dead is the puppet's state, not the enemy's: health is untouched, and BreakStun sets the puppet
// back to Alive.
void EnemyBody::Stun() {
    if (Engine::RagdollPuppet* p = _ragdoll.get()) p->SetState(Engine::PuppetState::Dead);
}

void EnemyBody::BreakStun() {
    if (Engine::RagdollPuppet* p = _ragdoll.get()) p->SetState(Engine::PuppetState::Alive);
}

// Takes the lower of the current speed and 1 - coating. From speed 1, metal at 0.3 gives 0.7 and
// ice at 0.6 then gives 0.4; a following metal value of 0.1 leaves it at 0.4.
void EnemyBody::SlowAnimation(float coating) {
    // Coatings only ever slow the animation down.
    if (Engine::Animator* a = _animator.get()) a->SetSpeed(std::min(a->speed(), 1 - coating));
}

void EnemyBody::FeedPower(const Engine::Ref<FX::EnemyPowerFX>& fx, float p) {
    if (FX::EnemyPowerFX* f = fx.get()) f->SetPower(p);
}

// `power` refers to one of the fields in _run that FreezeCheck reads, so it must be stored before
// that call. Freezing comes last because it sets the animation speed to 0, below what
// SlowAnimation leaves at the threshold (0.05 for a power of 0.95).
void EnemyBody::SetCoatingPower(float& power, const Engine::Ref<FX::EnemyPowerFX>& fx, float p) {
    p = Clamp01(p);
    power = p;
    SlowAnimation(p);
    FeedPower(fx, p);
    FreezeCheck();
}

void EnemyBody::SetMetallicPower(float p) {
    SetCoatingPower(_run._metallicPower, _metalLiquidFX, p);
}

void EnemyBody::SetGlassPower(float p) {
    SetCoatingPower(_run._glassPower, _glassFX, p);
}

void EnemyBody::SetIcePower(float p) {
    SetCoatingPower(_run._icePower, _iceFX, p);
}

// Pump power neither slows the animation nor counts towards freezing, hence no SlowAnimation or
// FreezeCheck here.
void EnemyBody::SetPumpPower(float p) {
    p = Clamp01(p);
    _run._pumpPower = p;
    FeedPower(_pumpFX, p);
    if (p >= _breakingPumpPower) {
        // Gear goes first: a bone keeps its shards while its protective element has health left.
        // Further calls above the threshold come through here again, but each bone throws its
        // shards only once.
        BreakProtectiveElements();
        BreakShards();
    }
}

void EnemyBody::SetMeltPower(float raw) {
    float p = Clamp01(raw);
    _run._meltPower = p;
    FeedPower(_meltFX, p);
    if (Engine::Animator* a = _animator.get()) a->SetBool(_meltAnimParameter, p > 0);
    // At full melt the body is 5 % of its height. Melt decays every frame, so the scale of a body
    // that is not melting is only written when it differs: each write marks the whole model moved.
    Engine::Vector3 s = transform()->localScale();
    // Only the height changes: melt at 0.5 gives 1 - 0.475 = 0.525, while width and depth keep
    // their current scale.
    Engine::Vector3 scale{s.x, raw < 0 ? 1.0f : 1.0f - 0.95f * p, s.z};
    if (!scale.ExactlyEquals(s)) transform()->SetLocalScale(scale);
    if (p >= _breakingMeltPower) {
        BreakProtectiveElements();
        BreakShards();
    }
    FreezeCheck();
}

// Call this rather than reading _run._blackHole before acting on the hole: it also forgets a stale
// reference, so that SetBlackHolePower can fetch a new one.
IEnemyBlackHole* EnemyBody::OwnBlackHole() {
    IEnemyBlackHole* hole = _run._blackHole.get();
    // A hole that went back to its pool (after swallowing us) may already serve another enemy.
    if (hole && (!hole->IsCommissioned() || hole->GetTarget() != _self.get())) {
        _run._blackHole.Reset();
        hole = nullptr;
    }
    return hole;
}

void EnemyBody::SetBlackHolePower(float p) {
    _run._blackHolePower = p;
    if (Engine::Animator* a = _animator.get()) a->SetBool(_blackHoleAnimParameter, p > 0);
    if (FX::EnemyFX* fx = _blackHoleFX.get()) p > 0 ? fx->Play() : fx->Stop();
    IEnemyBlackHole* hole = OwnBlackHole();
    // A hole is fetched only when none is held. If the pool yields no usable one, nothing is
    // stored and the next call with power above 0 tries again.
    if (p > 0 && !hole && _blackHoleTemplate) {
        hole = Pooling::PoolingExt::Pool<IEnemyBlackHole>(_blackHoleTemplate);
        // A clean-up that is running sends a new hole straight back to its pool.
        if (hole && !hole->IsCommissioned()) hole = nullptr;
        if (hole) {
            hole->SetTarget(_self.get());
            _run._blackHole = hole;
        }
    } else if (p <= 0 && hole) {
        hole->Decommission();
        _run._blackHole.Reset();
        hole = nullptr;
    }
    // The hole's size follows the power until it activates: 0.4 sets size 0.4, and 1 sets size 1
    // and activates it. After that the power no longer resizes it, though a power of 0 or below
    // still sends it back.
    if (hole && !hole->IsActivated()) {
        hole->SetSize(p);
        if (p >= 1) hole->Activate();
    }
}

// One power at its threshold is enough, and the comparison includes equality, so a threshold of 0
// freezes the body even without any power. With thresholds of 0.95, glass at 0.96 keeps the body
// frozen whatever the others do.
void EnemyBody::FreezeCheck() {
    SetFreeze(_run._glassPower >= _freezingGlassPower || _run._metallicPower >= _freezingMetallicPower ||
              _run._icePower >= _freezingIcePower || _run._meltPower >= _freezingMeltPower);
}

void EnemyBody::SetFreeze(bool state) {
    // Powers can change every frame; returning here limits the ragdoll and animator writes to real
    // changes of state.
    if (_run._isFrozen == state) return;
    _run._isFrozen = state;
    SetKinematic(state);
    if (state)
        if (Engine::Animator* a = _animator.get()) a->SetSpeed(0);
}

void EnemyBody::SetKinematic(bool state) {
    if (_run._isKinematic == state) return;
    _run._isKinematic = state;
    if (Engine::RagdollPuppet* p = _ragdoll.get())
        p->SetMode(state ? Engine::PuppetMode::Kinematic : Engine::PuppetMode::Active);
}

void EnemyBody::ToggleGravity(bool state) {
    for (auto& b : _allBones)
        if (EnemyBone* bone = b.get()) bone->ToggleGravity(state);
}

void EnemyBody::SetTrigger(bool state) {
    for (auto& b : _allBones)
        if (EnemyBone* bone = b.get()) bone->SetTrigger(state);
}

void EnemyBody::Dissolve() {
    DisablePhysics();
    BreakProtectiveElements();
    BreakShards();
    // Coatings set later cannot restart the animation, because SlowAnimation keeps the lower
    // speed.
    if (Engine::Animator* a = _animator.get()) a->SetSpeed(0);
    if (FX::EnemyFX* fx = _dissolveFX.get()) fx->Play();
}

void EnemyBody::DisablePhysics() {
    // Not recorded in _run._isKinematic, which only freezing and thawing keep.
    if (Engine::RagdollPuppet* p = _ragdoll.get()) p->SetMode(Engine::PuppetMode::Kinematic);
    for (auto& b : _allBones)
        if (EnemyBone* bone = b.get()) bone->ToggleCollider(false);
}

void EnemyBody::SetAnimatorController(const Engine::RuntimeAnimatorController* controller) {
    if (Engine::Animator* a = _animator.get()) a->SetController(controller);
}

void EnemyBody::SetDefaultAnimatorController() {
    SetAnimatorController(_defaultController.get());
}

// The weight is inverted: 0.25 leaves mapping and pin at 0.75, and 1 or more brings both to 0.
void EnemyBody::SetPuppetWeight(float value) {
    if (Engine::RagdollPuppet* p = _ragdoll.get()) {
        float w = 1 - Clamp01(value);
        p->SetMappingWeight(w);
        p->SetPinWeight(w);
    }
}

}  // namespace Enemies
