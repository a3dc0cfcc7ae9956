#include "game/enemies/EnemyBody.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBone.h"
#include "game/frame/Pooling/PoolingExt.h"

namespace Enemies {

using Data::Elements::ElementType;
using Engine::Mathf::Clamp01;

EnemyBody::EnemyBody(const EnemyBody& o)
    : Behaviour(o),
      _freezingMetallicPower(o._freezingMetallicPower),
      _freezingGlassPower(o._freezingGlassPower),
      _freezingIcePower(o._freezingIcePower),
      _freezingMeltPower(o._freezingMeltPower),
      _breakingPumpPower(o._breakingPumpPower),
      _breakingMeltPower(o._breakingMeltPower),
      _self(o._self),
      _defaultController(o._defaultController),
      _animator(o._animator),
      _renderer(o._renderer),
      _deadMaterial(o._deadMaterial),
      _ragdoll(o._ragdoll),
      _rootBone(o._rootBone),
      _middleSpine(o._middleSpine),
      _head(o._head),
      _allBones(o._allBones),
      _effectsFX(o._effectsFX),
      _metalLiquidFX(o._metalLiquidFX),
      _glassFX(o._glassFX),
      _iceFX(o._iceFX),
      _pumpFX(o._pumpFX),
      _meltFX(o._meltFX),
      _dissolveFX(o._dissolveFX),
      _blackHoleFX(o._blackHoleFX),
      _knifeHitVFX(o._knifeHitVFX),
      _blackHoleTemplate(o._blackHoleTemplate) {}

void EnemyBody::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_self);
    map.Remap(_animator);
    map.Remap(_renderer);
    map.Remap(_ragdoll);
    map.Remap(_rootBone);
    map.Remap(_middleSpine);
    map.Remap(_head);
    for (auto& b : _allBones) map.Remap(b);
    for (auto& e : _effectsFX) map.Remap(e.FX);
    map.Remap(_metalLiquidFX);
    map.Remap(_glassFX);
    map.Remap(_iceFX);
    map.Remap(_pumpFX);
    map.Remap(_meltFX);
    map.Remap(_dissolveFX);
    map.Remap(_blackHoleFX);
    map.Remap(_knifeHitVFX);
}

Engine::Transform* EnemyBody::ModelRoot() const {
    Engine::Animator* a = _animator.get();
    return a ? a->transform() : transform();
}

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
    fx->transform()->SetPosition(pos);
    fx->transform()->SetForward(dir);
    fx->Play();
}

void EnemyBody::Stun() {
    if (Engine::RagdollPuppet* p = _ragdoll.get()) p->SetState(Engine::PuppetState::Dead);
}

void EnemyBody::BreakStun() {
    if (Engine::RagdollPuppet* p = _ragdoll.get()) p->SetState(Engine::PuppetState::Alive);
}

void EnemyBody::SlowAnimation(float coating) {
    // Coatings only ever slow the animation down.
    if (Engine::Animator* a = _animator.get()) a->SetSpeed(std::min(a->speed(), 1 - coating));
}

void EnemyBody::FeedPower(const Engine::Ref<FX::EnemyPowerFX>& fx, float p) {
    if (FX::EnemyPowerFX* f = fx.get()) f->SetPower(p);
}

void EnemyBody::SetCoatingPower(float& power, const Engine::Ref<FX::EnemyPowerFX>& fx, float p) {
    p = Clamp01(p);
    power = p;
    SlowAnimation(p);
    FeedPower(fx, p);
    FreezeCheck();
}

void EnemyBody::SetMetallicPower(float p) {
    SetCoatingPower(_metallicPower, _metalLiquidFX, p);
}

void EnemyBody::SetGlassPower(float p) {
    SetCoatingPower(_glassPower, _glassFX, p);
}

void EnemyBody::SetIcePower(float p) {
    SetCoatingPower(_icePower, _iceFX, p);
}

void EnemyBody::SetPumpPower(float p) {
    p = Clamp01(p);
    _pumpPower = p;
    FeedPower(_pumpFX, p);
    if (p >= _breakingPumpPower) {
        BreakProtectiveElements();
        BreakShards();
    }
}

void EnemyBody::SetMeltPower(float raw) {
    float p = Clamp01(raw);
    _meltPower = p;
    FeedPower(_meltFX, p);
    if (Engine::Animator* a = _animator.get()) a->SetBool(_meltAnimParameter, p > 0);
    // At full melt the body is 5 % of its height.
    Engine::Vector3 s = transform()->localScale();
    transform()->SetLocalScale({s.x, raw < 0 ? 1.0f : 1.0f - 0.95f * p, s.z});
    if (p >= _breakingMeltPower) {
        BreakProtectiveElements();
        BreakShards();
    }
    FreezeCheck();
}

IEnemyBlackHole* EnemyBody::OwnBlackHole() {
    IEnemyBlackHole* hole = _blackHole.get();
    // A hole that went back to its pool (after swallowing us) may already serve another enemy.
    if (hole && (!hole->IsCommissioned() || hole->GetTarget() != _self.get())) {
        _blackHole.Reset();
        hole = nullptr;
    }
    return hole;
}

void EnemyBody::SetBlackHolePower(float p) {
    _blackHolePower = p;
    if (Engine::Animator* a = _animator.get()) a->SetBool(_blackHoleAnimParameter, p > 0);
    if (FX::EnemyFX* fx = _blackHoleFX.get()) p > 0 ? fx->Play() : fx->Stop();
    IEnemyBlackHole* hole = OwnBlackHole();
    if (p > 0 && !hole && _blackHoleTemplate) {
        hole = Pooling::PoolingExt::Pool<IEnemyBlackHole>(_blackHoleTemplate);
        // A clean-up that is running sends a new hole straight back to its pool.
        if (hole && !hole->IsCommissioned()) hole = nullptr;
        if (hole) {
            hole->SetTarget(_self.get());
            _blackHole = hole;
        }
    } else if (p <= 0 && hole) {
        hole->Decommission();
        _blackHole.Reset();
        hole = nullptr;
    }
    if (hole && !hole->IsActivated()) {
        hole->SetSize(p);
        if (p >= 1) hole->Activate();
    }
}

void EnemyBody::FreezeCheck() {
    SetFreeze(_glassPower >= _freezingGlassPower || _metallicPower >= _freezingMetallicPower ||
              _icePower >= _freezingIcePower || _meltPower >= _freezingMeltPower);
}

void EnemyBody::SetFreeze(bool state) {
    if (_isFrozen == state) return;
    _isFrozen = state;
    SetKinematic(state);
    if (state)
        if (Engine::Animator* a = _animator.get()) a->SetSpeed(0);
}

void EnemyBody::SetKinematic(bool state) {
    if (_isKinematic == state) return;
    _isKinematic = state;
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
    if (Engine::Animator* a = _animator.get()) a->SetSpeed(0);
    if (FX::EnemyFX* fx = _dissolveFX.get()) fx->Play();
}

void EnemyBody::DisablePhysics() {
    // Not recorded in _isKinematic, which only freezing and thawing keep.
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

void EnemyBody::SetPuppetWeight(float value) {
    if (Engine::RagdollPuppet* p = _ragdoll.get()) {
        float w = 1 - Clamp01(value);
        p->SetMappingWeight(w);
        p->SetPinWeight(w);
    }
}

}  // namespace Enemies
