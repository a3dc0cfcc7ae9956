#pragma once
// EnemyBody: the part of an enemy the world sees and touches: the animated model, the ragdoll
// puppet that drives the model's bones with physics, the damageable bones, and the visuals of the
// enemy's element state. It turns the enemy's power values into looks and physics: slowed or
// stopped animation, a frozen (kinematic) ragdoll, broken gear and flying shards, a body that
// shrinks as it melts, a black hole opening under the enemy.
//
// Freezing: the body freezes (ragdoll kinematic, animation stopped) when glass, metal, ice or melt
// power reaches its freezing threshold, and thaws when they all fall below again. A frozen body is
// a statue: the enemy does not go limp when it dies.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/RagdollPuppet.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/enemies/ElementType.h"
#include "game/enemies/FX/EnemyFX.h"
#include "game/enemies/IEnemyBlackHole.h"
#include "game/frame/Pooling/PoolTemplate.h"

namespace Enemies {

class Enemy;
class EnemyBone;

class EnemyBody final : public Engine::Behaviour {
public:
    // One visual of a timed element effect; several entries may name the same element.
    struct ElementEffectFX {
        Data::Elements::ElementType Element = Data::Elements::ElementType::Other;
        Engine::Ref<FX::EnemyFX> FX;
        template <class V>
        void Reflect(V& v) {
            v("Element", Element);
            v("FX", FX, {.required = true});
        }
    };

    static constexpr const char* _meltAnimParameter = "IsMelting";
    static constexpr const char* _blackHoleAnimParameter = "IsBlackHole";
    static constexpr const char* _movingAnimParameter = "IsMoving";

    EnemyBody() = default;
    SPELLRAIL_CLONABLE_OUT_OF_LINE(EnemyBody)
    std::string TypeName() const override { return "EnemyBody"; }

    // Animator flag "IsMoving" (follows the movement's IsMoving).
    void ToggleMovement(bool state);
    // Plays (or stops) every visual listed for the element.
    void ToggleEffect(Data::Elements::ElementType type, bool state);
    // Refreshes the first visual listed for the element.
    void UpdateEffect(Data::Elements::ElementType type);
    // The main renderer shows the dead material.
    void ApplyDeadAppearance();
    void BreakShards();
    void BreakProtectiveElements();
    // The knife's burst at `pos`, facing `dir`.
    void PlayKnifeHitFX(Engine::Vector3 pos, Engine::Vector3 dir);
    void Stun();
    void BreakStun();

    // Powers, 0..1 (clamped; the black-hole power is taken as it comes).
    void SetMetallicPower(float p);
    void SetGlassPower(float p);
    void SetIcePower(float p);
    void SetPumpPower(float p);
    void SetMeltPower(float p);
    void SetBlackHolePower(float p);

    void ToggleGravity(bool state);
    void SetTrigger(bool state);
    void Dissolve();
    // Ragdoll to kinematic mode, every bone's collider off.
    void DisablePhysics();
    void SetAnimatorController(const Engine::RuntimeAnimatorController* controller);
    void SetDefaultAnimatorController();
    void SetPuppetWeight(float value);

    bool IsFrozen() const { return _run._isFrozen; }
    void SetIsFrozen(bool value) { _run._isFrozen = value; }
    EnemyBone* RootBone() const { return _rootBone.get(); }
    EnemyBone* Head() const { return _head.get(); }
    EnemyBone* MiddleSpine() const { return _middleSpine.get(); }
    // Where the middle of the spine is: the bone's transform, or the model root without one.
    Engine::Transform* MiddleSpineTransform() const;
    // The transform of the animator's object (the body's own without an animator).
    Engine::Transform* ModelRoot() const;
    Enemy* Self() const { return _self.get(); }
    Engine::RagdollPuppet* Ragdoll() const { return _ragdoll.get(); }
    Engine::Animator* Animator() const { return _animator.get(); }
    Engine::Renderer* MainRenderer() const { return _renderer.get(); }
    const std::vector<Engine::Ref<EnemyBone>>& AllBones() const { return _allBones; }
    IEnemyBlackHole* BlackHole() const { return _run._blackHole.get(); }
    float MeltPower() const { return _run._meltPower; }

    // Every template fills every visual slot: the body calls them without asking.
    static constexpr Engine::Assets::FieldOptions kVisualSlot{.required = true, .nonEmpty = true};

    template <class V>
    void Reflect(V& v) {
        v("_freezingMetallicPower", _freezingMetallicPower, {.min = 0, .max = 1});
        v("_freezingGlassPower", _freezingGlassPower, {.min = 0, .max = 1});
        v("_freezingIcePower", _freezingIcePower, {.min = 0, .max = 1});
        v("_freezingMeltPower", _freezingMeltPower, {.min = 0, .max = 1});
        v("_breakingPumpPower", _breakingPumpPower, {.min = 0, .max = 1});
        v("_breakingMeltPower", _breakingMeltPower, {.min = 0, .max = 1});
        v("_self", _self);
        v("_defaultController", _defaultController);
        v("_animator", _animator);
        v("_renderer", _renderer);
        v("_deadMaterial", _deadMaterial);
        v("_ragdoll", _ragdoll);
        v("_rootBone", _rootBone);
        v("_middleSpine", _middleSpine);
        v("_head", _head);
        v("_allBones", _allBones);
        v("_effectsFX", _effectsFX);
        v("_metalLiquidFX", _metalLiquidFX, kVisualSlot);
        v("_glassFX", _glassFX, kVisualSlot);
        v("_dissolveFX", _dissolveFX, kVisualSlot);
        v("_iceFX", _iceFX, kVisualSlot);
        v("_pumpFX", _pumpFX, kVisualSlot);
        v("_meltFX", _meltFX, kVisualSlot);
        v("_knifeHitVFX", _knifeHitVFX, kVisualSlot);
        v("_blackHoleFX", _blackHoleFX, kVisualSlot);
        v("_blackHoleTemplate", _blackHoleTemplate, kVisualSlot);
    }

private:
    void SlowAnimation(float coating);
    void FreezeCheck();
    void SetFreeze(bool state);
    void SetKinematic(bool state);
    static void FeedPower(const Engine::Ref<FX::EnemyPowerFX>& fx, float p);
    // The metal, glass and ice coatings: store the clamped power, slow the animation, feed the
    // visual, then see whether the body freezes.
    void SetCoatingPower(float& power, const Engine::Ref<FX::EnemyPowerFX>& fx, float p);
    // The hole while it still serves this enemy (one that swallowed us went back to its pool).
    IEnemyBlackHole* OwnBlackHole();

    float _freezingMetallicPower = 0.95f;
    float _freezingGlassPower = 0.95f;
    float _freezingIcePower = 0.95f;
    float _freezingMeltPower = 0.95f;
    float _breakingPumpPower = 0.3f;
    float _breakingMeltPower = 0.2f;
    Engine::Ref<Enemy> _self;
    Engine::Assets::AssetRef<Engine::RuntimeAnimatorController> _defaultController;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::Renderer> _renderer;
    Engine::Assets::AssetRef<Engine::Material> _deadMaterial;
    Engine::Ref<Engine::RagdollPuppet> _ragdoll;
    Engine::Ref<EnemyBone> _rootBone, _middleSpine, _head;
    std::vector<Engine::Ref<EnemyBone>> _allBones;
    std::vector<ElementEffectFX> _effectsFX;
    Engine::Ref<FX::EnemyPowerFX> _metalLiquidFX, _glassFX, _iceFX, _pumpFX, _meltFX;
    Engine::Ref<FX::EnemyFX> _dissolveFX, _blackHoleFX;
    Engine::Ref<Engine::ParticleSystem> _knifeHitVFX;
    Pooling::PoolTemplate _blackHoleTemplate;

    // Runtime state: a copy starts with its own.
    struct RunState {
        bool _isFrozen = false;
        bool _isKinematic = false;
        float _metallicPower = 0, _glassPower = 0, _pumpPower = 0, _icePower = 0, _meltPower = 0;
        float _blackHolePower = 0;
        Engine::Ref<IEnemyBlackHole> _blackHole;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Enemies
