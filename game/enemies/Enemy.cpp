/*
 * Runs one enemy from waking to death. Awake fills its health, makes it the target of its effects
 * processor and listens to the processor and the ragdoll. After that Update runs down effects,
 * balance, melt and black hole, while hits and effects come in through TakeDamage and ApplyEffect.
 * Deaths go through TakeDamage, whose health check lets Die run once. Melt, the black hole and
 * immobilising effects share one immobilised flag, which ReleaseIfFree clears when none of them
 * holds any more. Body, movement and ragdoll are optional.
 */
#include "game/enemies/Enemy.h"
#include "engine/assets/RemapFields.h"

#include <algorithm>

#include "engine/anim/RagdollPuppet.h"
#include "engine/core/Clock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyBone.h"
#include "game/enemies/EnemyMovement.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/fx/AudioEventExt.h"

namespace Enemies {

using Data::Elements::ElementEffect;
using Data::Elements::ElementType;
using SignalsFramework::SignalExt::Fire;

namespace {
float Now() {
    return Engine::Clock::Main().time();
}
}  // namespace

SPELLRAIL_REMAP_REFLECTED(Enemy)

Enemy::~Enemy() {
    // The handlers point at this enemy: they go before the processor does.
    _run._processorSubscriptions.Dispose();
}

void Enemy::Awake() {
    EnemyBody* body = _body.get();
    EnemyMovement* movement = _movement.get();
    if (body && movement) {
        // The handler keeps a Ref and looks the body up at each change, so it does nothing once
        // the Ref yields null.
        Engine::Ref<EnemyBody> bodyRef = body;
        gameObject()->LifetimeDisposables().Add(movement->IsMoving.Subscribe([bodyRef](bool moving) {
            if (EnemyBody* b = bodyRef.get()) b->ToggleMovement(moving);
        }));
    }
    _run._currentHealth = _maxHealth;
    EffectsProcessor& p = *_run._effectsProcessor;
    // The processor is made before the enemy can name itself; until this call its effects would
    // expire without doing damage.
    p.SetTarget(this);
    _run._processorSubscriptions.Add(
        p.ImmobilizationState.Subscribe([this](bool s) { OnImmobilizationState(s); }));
    _run._processorSubscriptions.Add(
        p.EffectAdded.Subscribe([this](const ElementEffect& e) { OnEffectAdded(e); }));
    _run._processorSubscriptions.Add(
        p.EffectUpdated.Subscribe([this](const ElementEffect& e) { OnEffectUpdated(e); }));
    _run._processorSubscriptions.Add(
        p.EffectRemoved.Subscribe([this](const ElementEffect& e) { OnEffectRemoved(e); }));
    // The ragdoll tells when it is knocked down and when it gets up.
    if (Engine::RagdollPuppet* puppet = body ? body->Ragdoll() : nullptr) {
        gameObject()->LifetimeDisposables().Add(
            puppet->LoseBalance().Subscribe([this](Engine::Unit) { OnLoseBalance(); }));
        gameObject()->LifetimeDisposables().Add(
            puppet->RegainBalance().Subscribe([this](Engine::Unit) { OnRegainBalance(); }));
    }
}

void Enemy::Update() {
    float dt = Engine::Clock::Main().deltaTime();
    float now = Now();
    // Effect damage comes first and may kill, which is why health is checked only afterwards. The
    // hit flash also advances before that check, so it still fades on a dead enemy.
    _run._effectsProcessor->ProcessEffects(dt);
    _run._hitFlash.Advance(dt, *gameObject());
    if (_run._currentHealth <= 0) return;
    EnemyMovement* movement = _movement.get();
    // Getting up takes _balanceRegainTime after the ragdoll has regained balance. With 0.5 seconds
    // and steps of 0.2 the timer goes 0.3, 0.1, -0.1, and the third update lets the enemy walk and
    // attack again.
    if (_run._isRegainingBalance && _run._regainingBalanceTimer >= 0) {
        _run._regainingBalanceTimer -= dt;
        if (_run._regainingBalanceTimer <= 0) {
            _run._isRegainingBalance = false;
            if (!_run._isImmobilized && movement) movement->Move();
            _run._hasBalance = true;
        }
    }
    // Melt starts to fall once nothing has been added for the delay. At power 0.5, speed 0.2 and a
    // step of 0.1 it becomes 0.48; below 0 the setter clamps it, and at 0 it tries to release the
    // enemy.
    if (now >= _run._meltPowerAddTime + _meltPowerReduceDelay)
        SetMeltPower(_run._meltPower - _meltPowerReduceSpeed * dt);
    if (_run._currentHealth <= 0) return;  // a fatal melt in the call above
    // The same decay as for melt, but held off for as long as the enemy is inside a hole.
    if (now >= _run._blackHoleAddTime + _blackHoleReduceDelay && !_run._isInBlackHole)
        SetBlackHolePower(_run._blackHolePower - _blackHoleReduceSpeed * dt);
    // An enemy attacks once: when it stands at its destination, free and balanced.
    if (!_run._attacked && !_run._isImmobilized && _run._hasBalance && movement && movement->DestReached()) {
        // Set before the signal goes out, so the attack is already spent when listeners run.
        _run._attacked = true;
        Fire(Data::Hub::EnemyAttack);
    }
}

void Enemy::FixedUpdate() {
    if (!_run._isFlying) return;
    EnemyBody* body = _body.get();
    EnemyBone* spine = body ? body->MiddleSpine() : nullptr;
    if (!spine) return;
    // Velocity and rotation are imposed anew in each physics step. The angles are summed in
    // _eulerAngles instead of being read back from the bone, so collisions do not disturb the
    // spin: a speed of 90 with a step of 0.02 adds 1.8.
    spine->SetVelocity(_run._flyingVelocity);
    _run._eulerAngles += _run._flyingRotationSpeed * Engine::Clock::Main().fixedDeltaTime();
    spine->SetEulerAngles(_run._eulerAngles);
}

void Enemy::TakeDamage(float damage, ElementType element) {
    // A dead enemy takes no more hits; this keeps Die and its signal from running twice. The
    // damage is subtracted as given, with no multiplier looked up here.
    if (_run._currentHealth <= 0) return;
    _run._currentHealth -= damage;
    _run._hitFlash.Hit(damage, _maxHealth);
    float now = Now();
    // Effects deal damage in every update, so sounds are limited by time. With an interval of 0.5
    // and a sound at 10.0, a hit at 10.2 is silent and one at 10.5 is heard. The hit and voice
    // sounds share this limit.
    if (now >= _run._lastHitSoundTime + _hitSoundsInterval) {
        _run._lastHitSoundTime = now;
        // An enemy without sounds is silent; it still dies below.
        if (const auto& hit = HitSound(element)) Audio::AudioEventExt::PoolPlay(hit);
        if (_hitVoiceSound) Audio::AudioEventExt::PoolPlay(_hitVoiceSound);
    }
    if (_run._currentHealth <= 0) Die();
}

// An entry without a sound is passed over, so a later entry for the same element or the general
// hit sound can still answer. The result may be empty, and the caller tests it.
const std::shared_ptr<Audio::AudioEvent>& Enemy::HitSound(ElementType element) const {
    for (const ElementHitSound& entry : _elementHitSounds)
        if (entry.Element == element && entry.Sound) return entry.Sound;
    return _hitSound;
}

// Deals exactly the health that is left, so the kill takes the ordinary path with its flash,
// sounds and signal. On a dead enemy it does nothing.
void Enemy::Kill() {
    TakeDamage(_run._currentHealth, ElementType::Other);
}

void Enemy::Die() {
    // Listeners hear of the death first: health is already at or below 0, but movement and body
    // are still as they were in life.
    Fire(Data::Hub::EnemyDied, this);
    if (EnemyMovement* movement = _movement.get()) {
        movement->Stop();
        movement->DisablePhysics();
    }
    EnemyBody* body = _body.get();
    if (!body) return;
    body->BreakShards();
    body->ApplyDeadAppearance();
    // A frozen enemy keeps its pose; a dissolved one is handled by its dissolve visuals.
    if (!body->IsFrozen() && !_run._isDissolved)
        if (Engine::RagdollPuppet* puppet = body->Ragdoll()) puppet->SetState(Engine::PuppetState::Dead);
}

// Dissolving has emptied the processor, and this check keeps new effects from filling it again.
// Being dead alone does not refuse an effect.
void Enemy::ApplyEffect(const ElementEffect& effect) {
    if (_run._isDissolved) return;
    _run._effectsProcessor->ApplyEffect(effect);
}

Engine::Routine Enemy::KillAfter(float delay) {
    co_await Engine::WaitSeconds(delay);
    // Health is read after the wait, not when the kill was ordered, so damage taken meanwhile does
    // not matter. If the enemy has died by then, TakeDamage returns at once.
    TakeDamage(_run._currentHealth, ElementType::Other);
}

// Returns immediately. Repeated calls each start their own routine; the first to finish kills and
// the others find no health left.
void Enemy::KillWithDelay(float delay) {
    StartRoutine(KillAfter(delay));
}

// --- movement ---

void Enemy::Chase(Engine::Vector3 dest) {
    if (EnemyMovement* m = _movement.get()) {
        // The destination is set before moving, so the first step already heads for it. Having one
        // also decides whether a fallen enemy gets up where it lies.
        m->SetDestination(dest);
        m->Move();
    }
}

void Enemy::StopMovement() {
    // The immobilised flag is left alone, so getting up after a fall can set the enemy walking
    // again.
    if (EnemyMovement* m = _movement.get()) m->Stop();
}

void Enemy::ContinueMovement() {
    if (EnemyMovement* m = _movement.get()) m->Move();
}

void Enemy::Immobilize() {
    _run._isImmobilized = true;
    if (EnemyMovement* m = _movement.get()) m->Stop();
}

void Enemy::BreakImmobilization() {
    _run._isImmobilized = false;
    if (EnemyMovement* m = _movement.get()) m->Move();
}

// --- balance ---

void Enemy::OnLoseBalance() {
    if (EnemyMovement* m = _movement.get()) m->Stop();
    if (EnemyBody* b = _body.get()) b->BreakShards();
    _run._hasBalance = false;
}

void Enemy::OnRegainBalance() {
    // The object is moved while the body still lies there; walking and attacking wait until Update
    // has run the timer out.
    GetUpWhereTheBodyLies();
    _run._isRegainingBalance = true;
    _run._regainingBalanceTimer = _balanceRegainTime;
}

// The animated pose, which the muscles are pinned to again as they get up, stands where the enemy
// stood when it fell. A body thrown aside would be dragged back across the field (and through what
// lies between), so an enemy on its way somewhere first moves to where its hips lie, on its own
// ground height, and walks on from there. The ragdoll hangs below the enemy's object: it is held
// where it lies while the object moves. An enemy that never walks (no destination) keeps its post
// and is pulled back to it: standing where a beam shoved it, it could be out of every hand's reach.
void Enemy::GetUpWhereTheBodyLies() {
    EnemyBody* body = _body.get();
    EnemyBone* hips = body ? body->RootBone() : nullptr;
    Engine::RagdollPuppet* puppet = body ? body->Ragdoll() : nullptr;
    EnemyMovement* movement = _movement.get();
    if (!hips || !puppet || !movement || !movement->HasDestination()) return;
    Engine::Transform* ragdoll = puppet->transform();
    // The ragdoll must hang below the enemy's object. If it were that object, restoring its pose
    // would undo the move.
    if (ragdoll == transform() || !ragdoll->IsChildOf(transform())) return;
    Engine::Vector3 ragdollAt = ragdoll->position();
    Engine::Quaternion ragdollRotation = ragdoll->rotation();
    // Read before the object moves, since the move carries its children along. With the enemy at
    // (2, 0, 5) and the hips at (6, 0.3, 5), the object goes to (6, 0, 5) and the ragdoll is then
    // put back in its old world pose.
    Engine::Vector3 lies = hips->Position();
    transform()->SetPosition({lies.x, transform()->position().y, lies.z});
    ragdoll->SetPositionAndRotation(ragdollAt, ragdollRotation);
}

// --- powers ---

void Enemy::LowerSpeed(float coating) {
    // Coatings only ever slow an enemy down.
    if (EnemyMovement* m = _movement.get()) m->SetSpeedModifier(std::min(m->SpeedModifier(), 1 - coating));
}

void Enemy::SetMetallicPower(float p) {
    // The power is clamped to 0..1 before it meets the fatal threshold, so a threshold above 1
    // means this coating never kills.
    _run._metallicPower = Engine::Mathf::Clamp01(p);
    if (EnemyBody* b = _body.get()) b->SetMetallicPower(_run._metallicPower);
    // A coating of 0.3 caps the speed modifier at 0.7. Lowering it to 0.1 later asks for 0.9, but
    // the minimum keeps 0.7.
    LowerSpeed(_run._metallicPower);
    if (_run._metallicPower >= _fatalMetallicPower) Kill();
}

void Enemy::SetGlassPower(float p) {
    _run._glassPower = Engine::Mathf::Clamp01(p);
    if (EnemyBody* b = _body.get()) b->SetGlassPower(_run._glassPower);
    LowerSpeed(_run._glassPower);
    if (_run._glassPower >= _fatalGlassPower) Kill();
}

void Enemy::SetIcePower(float p) {
    _run._icePower = Engine::Mathf::Clamp01(p);
    // The body learns the new power before a possible kill, because Die asks the body whether it
    // is frozen to decide if the ragdoll goes limp.
    if (EnemyBody* b = _body.get()) b->SetIcePower(_run._icePower);
    LowerSpeed(_run._icePower);
    if (_run._icePower >= _fatalIcePower) Kill();
}

// Unlike the coatings, pumping neither slows the enemy nor kills it here; it is passed on to the
// body alone.
void Enemy::SetPumpPower(float p) {
    _run._pumpPower = Engine::Mathf::Clamp01(p);
    if (EnemyBody* b = _body.get()) b->SetPumpPower(_run._pumpPower);
}

void Enemy::AddMeltPower(float p) {
    SetMeltPower(_run._meltPower + p);
    // Each addition restarts the wait before melt falls: with a delay of 2, melt added at 10 holds
    // until 12.
    _run._meltPowerAddTime = Now();
}

void Enemy::AddBlackHolePower(float p) {
    // The sum is passed on unclamped. With 1 stored and 0.25 added, the body sees 1.25 while the
    // stored power stays 1.
    SetBlackHolePower(_run._blackHolePower + p);
    _run._blackHoleAddTime = Now();
}

// Each source calls this when it may have let go. With melt at 0 but the black hole at 0.2 nothing
// happens, and the enemy stays held.
void Enemy::ReleaseIfFree() {
    // Every source must have let go: melt, black hole and the immobilising effects.
    if (_run._meltPower <= 0 && _run._blackHolePower <= 0 &&
        !_run._effectsProcessor->ImmobilizationState.Value() && _run._isImmobilized) {
        _run._isImmobilized = false;
        // A dead enemy stays where it fell.
        if (IsAlive())
            if (EnemyMovement* m = _movement.get()) m->Move();
    }
}

void Enemy::SetMeltPower(float p) {
    // A flying enemy takes on no melt, but a value of 0 or less still passes, so decay goes on in
    // flight.
    if (p > 0 && _run._isFlying) return;
    _run._meltPower = Engine::Mathf::Clamp01(p);
    if (EnemyBody* b = _body.get()) b->SetMeltPower(_run._meltPower);
    if (_run._meltPower > 0 && !_run._isImmobilized) {
        _run._isImmobilized = true;
        if (EnemyMovement* m = _movement.get()) m->Stop();
    } else {
        // Also reached when melt is above 0 and the enemy is already held; ReleaseIfFree then sees
        // the melt and leaves it held.
        ReleaseIfFree();
    }
    if (_run._meltPower >= _fatalMeltPower) Kill();
}

void Enemy::SetBlackHolePower(float p) {
    _run._blackHolePower = Engine::Mathf::Clamp01(p);
    // The hole's visuals react to the value as it came (above 0, at or above 1, its size).
    if (EnemyBody* b = _body.get()) b->SetBlackHolePower(p);
    if (_run._blackHolePower > 0 && !_run._isImmobilized) {
        _run._isImmobilized = true;
        if (EnemyMovement* m = _movement.get()) m->Stop();
    } else {
        ReleaseIfFree();
    }
}

void Enemy::OnImmobilizationState(bool state) {
    // Nothing changes when another source already holds the enemy, for example when an
    // immobilising effect lands on a melting one.
    if (state == _run._isImmobilized) return;
    if (state) {
        _run._isImmobilized = true;
        if (EnemyMovement* m = _movement.get()) m->Stop();
    } else {
        ReleaseIfFree();
    }
}

// --- effects ---

void Enemy::OnEffectAdded(const ElementEffect& e) {
    // The new effect's visuals go on before the element rules below, which may remove another
    // effect or kill.
    if (EnemyBody* b = _body.get()) b->ToggleEffect(e.Element, true);
    switch (e.Element) {
        case ElementType::Water:
            // Water and fire put each other out, and the newcomer stays. The removal comes back
            // through OnEffectRemoved, which switches the old visuals off.
            _run._effectsProcessor->RemoveEffectOfElement(ElementType::Fire);
            break;
        case ElementType::Fire:
            _run._effectsProcessor->RemoveEffectOfElement(ElementType::Water);
            break;
        case ElementType::Electricity:
            // Electricity kills a wet enemy outright, whatever its health. This is tested when
            // electricity is newly added; a refresh goes to OnEffectUpdated, where no element
            // rules run.
            if (_run._effectsProcessor->HasEffect(ElementType::Water))
                TakeDamage(_run._currentHealth, ElementType::Electricity);
            break;
        default:
            break;
    }
}

void Enemy::OnEffectUpdated(const ElementEffect& e) {
    if (EnemyBody* b = _body.get()) b->UpdateEffect(e.Element);
}

// Effects that run out and effects that are taken out both end here.
void Enemy::OnEffectRemoved(const ElementEffect& e) {
    if (EnemyBody* b = _body.get()) b->ToggleEffect(e.Element, false);
}

// --- special states ---

void Enemy::Fly(Engine::Vector3 velocity, Engine::Vector3 rotationSpeed) {
    // Clearing the melt may release the enemy and start it walking, so Stun, which stops movement,
    // has to follow.
    if (_run._meltPower > 0) SetMeltPower(0);
    Stun();
    EnemyBody* body = _body.get();
    if (body) body->ToggleGravity(false);
    _run._flyingVelocity = velocity;
    _run._flyingRotationSpeed = rotationSpeed;
    EnemyBone* spine = body ? body->MiddleSpine() : nullptr;
    // The spin starts from the spine's present angles, so the body does not snap to another pose
    // on the first physics step.
    _run._eulerAngles = spine ? spine->EulerAngles() : Engine::Vector3::zero();
    _run._isFlying = true;
}

void Enemy::Stun() {
    if (EnemyMovement* m = _movement.get()) m->Stop();
    EnemyBody* body = _body.get();
    if (!body) return;
    // The ragdoll goes limp as in death, but health is untouched and no death is signalled.
    if (Engine::RagdollPuppet* puppet = body->Ragdoll()) puppet->SetState(Engine::PuppetState::Dead);
    body->BreakProtectiveElements();
    body->BreakShards();
}

// Only the ragdoll is brought back; broken shards and protective elements stay broken, and
// movement is not restarted.
void Enemy::BreakStun() {
    EnemyBody* body = _body.get();
    if (Engine::RagdollPuppet* puppet = body ? body->Ragdoll() : nullptr)
        puppet->SetState(Engine::PuppetState::Alive);
}

void Enemy::Dissolve() {
    // The dark beam rests on the body step after step: dissolving happens once.
    if (_run._isDissolved) return;
    // Set before the damage, so that Die, called from within it, leaves the ragdoll to the
    // dissolve visuals.
    _run._isDissolved = true;
    // Taking out an immobilising effect can set a living enemy moving; the kill that follows stops
    // it again.
    _run._effectsProcessor->RemoveAllEffects();
    TakeDamage(_run._currentHealth, ElementType::Other);
    if (EnemyMovement* m = _movement.get()) m->DisablePhysics();
    if (EnemyBody* b = _body.get()) b->Dissolve();
}

void Enemy::SetPuppetWeight(float weight) {
    EnemyBody* body = _body.get();
    if (Engine::RagdollPuppet* puppet = body ? body->Ragdoll() : nullptr) {
        // The weight is inverted: 0 leaves the puppet fully mapped and pinned, 0.25 gives 0.75,
        // and 1 lets go of it entirely.
        float w = 1 - Engine::Mathf::Clamp01(weight);
        puppet->SetMappingWeight(w);
        puppet->SetPinWeight(w);
    }
}

// --- read-only ---

bool Enemy::IsFrozen() const {
    EnemyBody* b = _body.get();
    return b && b->IsFrozen();
}

bool Enemy::IsMoving() const {
    EnemyMovement* m = _movement.get();
    return m && m->IsMoving.Value();
}

Engine::Vector3 Enemy::Position() const {
    EnemyMovement* m = _movement.get();
    // Without a movement component the object's own position has to do.
    return m ? m->Position() : transform()->position();
}

}  // namespace Enemies
