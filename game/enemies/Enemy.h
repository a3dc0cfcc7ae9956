#pragma once
// Enemy: the actor the player must defeat at a control point. It owns the enemy's health, its
// element powers (metal, glass, ice, pump, melt, black hole), its timed element effects (held by an
// EffectsProcessor), its balance, its immobilisation and its flight. It tells the rest of the game
// two things through the hub: that it died (EnemyDied, exactly once) and that it reached the rig
// while able to attack (EnemyAttack, at most once in its life). Its looks are its EnemyBody, its
// locomotion its EnemyMovement; an enemy without a movement stands still.
//
// Damage reaches it unchanged (multipliers are applied by its bones before they forward); effects
// deal theirs unscaled every frame. Three things hold it still: melt power above 0, black-hole power
// above 0 and an immobilising effect; it walks again only when all three have let go.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/enemies/EffectsProcessor.h"
#include "game/enemies/HitFlash.h"
#include "game/enemies/IDamagable.h"
#include "game/enemies/IHealth.h"
#include "game/fx/SoundEventAsset.h"

namespace Enemies {

class EnemyBody;
class EnemyMovement;

// The hit sound for harm of one element, heard in place of the enemy's plain hit sound.
struct ElementHitSound {
    Data::Elements::ElementType Element = Data::Elements::ElementType::Other;
    std::shared_ptr<Audio::AudioEvent> Sound;

    template <class V>
    void Reflect(V& v) {
        v("Element", Element);
        v("Sound", Sound);
    }
};

class Enemy final : public Engine::Behaviour,
                    public Data::Contracts::IHealth,
                    public Data::Contracts::IDamagable {
public:
    Enemy() = default;
    ~Enemy() override;
    SPELLRAIL_CLONABLE_OUT_OF_LINE(Enemy)
    std::string TypeName() const override { return "Enemy"; }

    // --- health and damage ---
    float MaxHealth() const override { return _maxHealth; }
    float CurrentHealth() const override { return _run._currentHealth; }
    // The enemy's own object, standing for it as a whole.
    Engine::GameObject* Root() const override { return gameObject(); }
    Data::Contracts::IHealth* Target() const override { return const_cast<Enemy*>(this); }
    Data::Contracts::TargetType Type() const override { return Data::Contracts::TargetType::Creature; }
    bool IsAlive() const { return _run._currentHealth > 0; }
    // Ignored unless alive; subtracts `damage` as it is (negative damage heals), plays the hit
    // sounds at most once per _hitSoundsInterval (the element's own hit sound where the enemy has
    // one), flashes the body, and dies at 0 or below.
    void TakeDamage(float damage, Data::Elements::ElementType element) override;
    // TakeDamage with the whole current health.
    void Kill() override;
    // Adds health, with no upper clamp.
    void Heal(float healValue) override { _run._currentHealth += healValue; }
    // Ignored once dissolved; otherwise held by the effect processor.
    void ApplyEffect(const Data::Elements::ElementEffect& effect) override;
    bool HasEffect(Data::Elements::ElementType element) const {
        return _run._effectsProcessor->HasEffect(element);
    }
    // Kills the enemy `delay` seconds of game time from now (nothing if it is dead by then, or its
    // object was deactivated meanwhile).
    void KillWithDelay(float delay);

    // --- movement ---
    // Walk toward `dest` (world position).
    void Chase(Engine::Vector3 dest);
    void StopMovement();
    void ContinueMovement();
    void Immobilize();
    void BreakImmobilization();

    // --- balance: raised by the ragdoll's lose-balance and regain-balance events ---
    void OnLoseBalance();
    void OnRegainBalance();
    void StartRegaininBalance() { OnRegainBalance(); }

    // --- powers (0..1; each Add adds to the current value and sets it) ---
    void AddMetallicPower(float p) { SetMetallicPower(_run._metallicPower + p); }
    void SetMetallicPower(float p);
    void AddGlassPower(float p) { SetGlassPower(_run._glassPower + p); }
    void SetGlassPower(float p);
    void AddIcePower(float p) { SetIcePower(_run._icePower + p); }
    void SetIcePower(float p);
    void AddPumpPower(float p) { SetPumpPower(_run._pumpPower + p); }
    void SetPumpPower(float p);
    void AddMeltPower(float p);
    void ReduceMeltPower(float p) { SetMeltPower(_run._meltPower - p); }
    void SetMeltPower(float p);
    void AddBlackHolePower(float p);
    void ReduceBlackHolePower(float p) { SetBlackHolePower(_run._blackHolePower - p); }
    void SetBlackHolePower(float p);

    // --- special states ---
    // Floats away: stunned, gravity off, the middle spine driven at `velocity` (m/s) and turned by
    // `rotationSpeed` (degrees per second about each axis) every physics step.
    void Fly(Engine::Vector3 velocity, Engine::Vector3 rotationSpeed);
    // Stops, goes limp, loses gear and shards.
    void Stun();
    void BreakStun();
    // Dies without going limp and ignores effects from then on; a second call does nothing.
    void Dissolve();
    // Mapping and pin weight of the ragdoll = 1 - clamp(weight, 0, 1).
    void SetPuppetWeight(float weight);

    // --- state ---
    bool IsImmobilized() const { return _run._isImmobilized; }
    void SetIsImmobilized(bool value) { _run._isImmobilized = value; }
    bool IsDissolved() const { return _run._isDissolved; }
    void SetIsDissolved(bool value) { _run._isDissolved = value; }
    float MetallicPower() const { return _run._metallicPower; }
    float GlassPower() const { return _run._glassPower; }
    float PumpPower() const { return _run._pumpPower; }
    float IcePower() const { return _run._icePower; }
    float MeltPower() const { return _run._meltPower; }
    float BlackHolePower() const { return _run._blackHolePower; }
    bool HasBalance() const { return _run._hasBalance; }
    void SetHasBalance(bool value) { _run._hasBalance = value; }
    bool IsInBlackHole() const { return _run._isInBlackHole; }
    void SetIsInBlackHole(bool value) { _run._isInBlackHole = value; }
    bool IsBubbled() const { return _run._isBubbled; }
    void SetIsBubbled(bool value) { _run._isBubbled = value; }
    bool IsFlying() const { return _run._isFlying; }
    void SetIsFlying(bool value) { _run._isFlying = value; }
    bool IsFrozen() const;
    bool IsMoving() const;
    // The movement's position; the enemy's own without one.
    Engine::Vector3 Position() const;

    EnemyBody* Body() const { return _body.get(); }
    EnemyMovement* Movement() const { return _movement.get(); }
    Engine::Subject<Data::Elements::ElementEffect>& EffectAdded() {
        return _run._effectsProcessor->EffectAdded;
    }
    Engine::Subject<Data::Elements::ElementEffect>& EffectRemoved() {
        return _run._effectsProcessor->EffectRemoved;
    }
    EffectsProcessor& Effects() { return *_run._effectsProcessor; }

    template <class V>
    void Reflect(V& v) {
        v("_maxHealth", _maxHealth, {.required = true, .positive = true});
        v("_balanceRegainTime", _balanceRegainTime, {.min = 0});
        v("_fatalMetallicPower", _fatalMetallicPower, {.min = 0, .max = 1});
        v("_fatalGlassPower", _fatalGlassPower, {.min = 0, .max = 1});
        v("_fatalIcePower", _fatalIcePower, {.min = 0, .max = 1});
        v("_fatalMeltPower", _fatalMeltPower, {.min = 0, .max = 1});
        v("_meltPowerReduceSpeed", _meltPowerReduceSpeed);
        v("_blackHoleReduceSpeed", _blackHoleReduceSpeed);
        v("_movement", _movement);
        v("_body", _body);
        v("_hitSound", _hitSound);
        v("_hitVoiceSound", _hitVoiceSound);
        v("_hitSoundsInterval", _hitSoundsInterval);
        v("_elementHitSounds", _elementHitSounds);
    }

protected:
    void Awake() override;
    // Effects, balance, power decay and the attack check.
    void Update() override;
    // Flight.
    void FixedUpdate() override;

private:
    void Die();
    const std::shared_ptr<Audio::AudioEvent>& HitSound(Data::Elements::ElementType element) const;
    void LowerSpeed(float coating);
    void OnImmobilizationState(bool state);
    void ReleaseIfFree();
    void OnEffectAdded(const Data::Elements::ElementEffect& e);
    void OnEffectUpdated(const Data::Elements::ElementEffect& e);
    void OnEffectRemoved(const Data::Elements::ElementEffect& e);
    void GetUpWhereTheBodyLies();
    Engine::Routine KillAfter(float delay);

    // Designer fields.
    float _maxHealth = 0;
    float _balanceRegainTime = 2.5f;
    float _fatalMetallicPower = 0.95f;
    float _fatalGlassPower = 0.95f;
    float _fatalIcePower = 0.95f;
    float _fatalMeltPower = 0.95f;
    float _meltPowerReduceSpeed = 0.5f;
    float _blackHoleReduceSpeed = 0.5f;
    Engine::Ref<EnemyMovement> _movement;
    Engine::Ref<EnemyBody> _body;
    // Played when damage is taken (none: silent).
    std::shared_ptr<Audio::AudioEvent> _hitSound;
    std::shared_ptr<Audio::AudioEvent> _hitVoiceSound;
    float _hitSoundsInterval = 0.6f;
    std::vector<ElementHitSound> _elementHitSounds;  // the first entry of an element counts

    // State.
    // Runtime state: a copy starts with its own.
    struct RunState {
        bool _isImmobilized = false;
        bool _isDissolved = false;
        float _metallicPower = 0, _glassPower = 0, _pumpPower = 0, _icePower = 0, _meltPower = 0;
        bool _hasBalance = true;
        float _blackHolePower = 0;
        bool _isInBlackHole = false, _isBubbled = false, _isFlying = false;
        bool _attacked = false;
        float _currentHealth = 0;
        std::unique_ptr<EffectsProcessor> _effectsProcessor =
            std::make_unique<EffectsProcessor>();  // targets us from Awake
        Engine::CompositeDisposable _processorSubscriptions;
        float _lastHitSoundTime = 0;
        HitFlash _hitFlash;
        bool _isRegainingBalance = false;
        float _regainingBalanceTimer = 0;
        Engine::Vector3 _flyingVelocity, _flyingRotationSpeed, _eulerAngles;
        float _meltPowerAddTime = 0, _blackHoleAddTime = 0;
    };
    Engine::FreshOnCopy<RunState> _run;
    static constexpr float _meltPowerReduceDelay = 0.3f;
    static constexpr float _blackHoleReduceDelay = 0.3f;
};

}  // namespace Enemies
