/*
 * Turns cast events into running spells. A cast reaches EnqueueSpell, which looks the id up in the
 * books and either calls ActivateSpell or fills the one queue slot. ActivateSpell picks the hand,
 * target and timings and enters the cast phase; each fixed step then moves the aim to the target
 * and lets ActiveSpellController::Update advance the phases. When the active phase ends, the two
 * callbacks subscribed in Awake close the loop by starting the queued spell or enabling the
 * casting hand again. The spell controller's state, the hand table and the detection buffers live
 * in _run.
 */
#include "game/hands/SpellHandController.h"

#include <limits>
#include <span>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyBone.h"
#include "game/enemies/IDamagable.h"
#include "game/enemies/IHealth.h"
#include "game/frame/Hub.h"
#include "game/frame/ReferencingUtility.h"
#include "game/frame/UpdateSystem.h"
#include "game/hands/SpellHand.h"
#include "game/profile/SkinConfig.h"

using Engine::Vector3;

// ActiveSpellController

void SpellHandController::ActiveSpellController::Reset() {
    // The hand is told to stop while its reference still exists. The phase is then set directly,
    // not through ChangeState, so a reset raises neither callback and cannot start another spell.
    if (Hands::AimHand* hand = Hand.get()) hand->EndAiming(Aim.get());
    Hand.Reset();
    ActiveSpell.reset();
    NextSpell.reset();
    TakeAimEveryTick = false;
    m_State = ESpellState::None;
}

void SpellHandController::ActiveSpellController::Update(float dt) {
    Hands::AimHand* hand = Hand.get();
    Hands::Aim* aim = Aim.get();
    if (!hand) return;
    if (aim) {
        Vector3 forward = aim->TargetPosition() - hand->transform()->position();
        // A zero vector has no direction to face, so the hand keeps its rotation when the aim is
        // within about 0.00001 units of it.
        if (forward.sqrMagnitude() > 1e-10f) hand->transform()->SetForward(forward);
    }
    switch (m_State) {
        case ESpellState::Cast:
            // A 0.05 s cast in 0.02 s steps goes 0.03, 0.01, 0 and fires on the third step; a cast
            // time of 0 fires on the first. The active timer starts counting one step later.
            CastTimer = Engine::Mathf::MoveTowards(CastTimer, 0, dt);
            if (CastTimer > 0) break;
            hand->StartAiming(aim);
            if (!TakeAimEveryTick) hand->TakeAim(aim, dt);
            ChangeState(ESpellState::Active);
            break;
        case ESpellState::Active:
            SpellTimer = Engine::Mathf::MoveTowards(SpellTimer, 0, dt);
            // Aiming comes before the timer check, so a hand that aims every step gets at least
            // one TakeAim even when the spell's duration is 0.
            if (TakeAimEveryTick) hand->TakeAim(aim, dt);
            if (SpellTimer > 0) break;
            ActiveSpell.reset();
            hand->EndAiming(aim);
            // Keep this last: its callback may already have started the queued spell, and writes
            // after it would land on the new spell's state.
            ChangeState(ESpellState::None);
            break;
        case ESpellState::None:
            break;
    }
}

void SpellHandController::ActiveSpellController::ChangeState(ESpellState newState) {
    m_State = newState;
    if (newState != ESpellState::None) return;
    if (NextSpell) {
        // Copied out because ActivateSpell, which answers this event, calls Reset, and that
        // empties NextSpell.
        SpellInfo next = *NextSpell;
        NextCallback.OnNext(next);
    } else {
        DoneCallback.OnNext(Engine::Unit{});
    }
}

// SpellHandController

void SpellHandController::Set(const Parts& parts) {
    m_ValidSpells.clear();
    for (const SpellBookData* book : parts.validSpells) m_ValidSpells.emplace_back(book);
    m_Aim = parts.aim;
    m_AimingDetector = parts.aimingDetector;
    m_AimlessDetector = parts.aimlessDetector;
    m_HandConfig = Engine::Assets::AssetRef<Data::Hands::HandConfig>(parts.handConfig);
    m_HandCast = parts.handCast;
    m_Animator = parts.animator;
    // The links reach the lookup table only through FillHands, which Awake calls; links set later
    // need another FillHands.
    m_Hands = parts.hands;
}

void SpellHandController::Awake() {
    auto& lifetime = gameObject()->LifetimeDisposables();
    lifetime.Add(Data::Hub::CastSpell.Subscribe(
        [this](const Data::CastSpellData& cast) { EnqueueSpell(cast.first, cast.second); }));
    lifetime.Add(Data::Hub::GestureStarted.Subscribe([this](Vector3 p) {
        if (m_HandCast) m_HandCast->StartRepeat(p);
    }));
    lifetime.Add(Data::Hub::GestureEnded.Subscribe([this](const Engine::Unit&) {
        if (m_HandCast) m_HandCast->EndRepeat();
    }));
    lifetime.Add(Data::Hub::GestureUpdated.Subscribe([this](Vector3 p) {
        if (m_HandCast) m_HandCast->UpdateHand(p);
    }));
    lifetime.Add(Data::Hub::LevelFailed.Subscribe([this](const Engine::Unit&) { ResetAim(); }));
    lifetime.Add(Data::Hub::SpellTutorialStarted.Subscribe([this](const Engine::Unit&) { ResetAim(); }));
    FillHands();
    ResetAim();
    ActiveSpellController& spells = _run.m_SpellController;
    lifetime.Add(spells.NextCallback.Subscribe([this](const SpellInfo& next) { ActivateSpell(next); }));
    lifetime.Add(spells.DoneCallback.Subscribe([this](const Engine::Unit&) { EnableHandCast(); }));
}

void SpellHandController::OnEnable() {
    // Being enabled is not enough: steps run only once ToggleControl has turned control on.
    // OnDisable leaves that flag alone, so enabling the object again resumes them.
    if (_run.m_Enabled) UpdateSys::UpdateSystem::StartFixedUpdate(*this);
}

void SpellHandController::OnDisable() {
    UpdateSys::UpdateSystem::StopFixedUpdate(*this);
}

void SpellHandController::FillHands() {
    _run.m_HandsTable.clear();
    // When two links name the same spell, the later one replaces the earlier.
    for (const HandSpellLink& link : m_Hands) _run.m_HandsTable[link.SpellId()] = link.Hand;
}

void SpellHandController::SetHandSkin(const Data::Skins::HandSkinConfig* config) {
    if (config && m_HandRenderer) m_HandRenderer->SetSharedMaterial(config->Material());
}

void SpellHandController::ToggleControl(bool state) {
    if (state == _run.m_Enabled) return;
    _run.m_Enabled = state;
    if (state) {
        UpdateSys::UpdateSystem::StartFixedUpdate(*this);
    } else {
        UpdateSys::UpdateSystem::StopFixedUpdate(*this);
        // Ends every linked hand, not just the running one, before the spell state is dropped.
        for (auto& [id, hand] : _run.m_HandsTable)
            if (hand) hand->EndAiming(m_Aim.get());
        _run.m_SpellController.Reset();
        _run.m_CooldownTable.clear();
    }
    if (m_HandCast) m_HandCast->gameObject()->SetActive(state);
    if (!state) _run.m_SpellController.Reset();
}

bool SpellHandController::TryGetSpell(const std::string& spellId, const SpellDataBase*& spell) const {
    for (const auto& book : m_ValidSpells)
        if (book && book->TryGetValue(spellId, spell)) return true;
    spell = nullptr;
    return false;
}

void SpellHandController::EnqueueSpell(const std::string& spellId, Vector3 aimPoint) {
    auto cooldown = _run.m_CooldownTable.find(spellId);
    if (cooldown != _run.m_CooldownTable.end() && cooldown->second > 0) return;
    const SpellDataBase* spell = nullptr;
    if (!TryGetSpell(spellId, spell) || !spell) return;
    ActiveSpellController& spells = _run.m_SpellController;
    // ActiveSpell marks the controller as busy. With A running, casting B and then C leaves only C
    // to follow A.
    if (!spells.ActiveSpell)
        ActivateSpell(spell, aimPoint);
    else
        spells.NextSpell = SpellInfo{spell, aimPoint};
}

void SpellHandController::ActivateSpell(const SpellDataBase* data, Vector3 aimPoint) {
    ActiveSpellController& spells = _run.m_SpellController;
    // Must come before SetTarget below: it ends the previous hand's aiming, which makes a spell
    // hand forget its target. If the same hand runs twice in a row, a later reset would wipe the
    // new target.
    spells.Reset();
    if (!data) return;
    // Looked up by the spell's own id, since the cast may have named it by a gesture id.
    auto linked = _run.m_HandsTable.find(data->Id());
    Hands::AimHand* hand = linked != _run.m_HandsTable.end() ? linked->second.get() : nullptr;
    // Running a spell without a power would leave nothing to drive: stay idle, ready to draw again.
    if (!hand) {
        Engine::Log::Warning("SpellHandController: no hand power performs the spell \"" + data->Id() + "\"",
                             this);
        // No phase will run for this cast, so DoneCallback will not come to enable the casting
        // hand.
        EnableHandCast();
        return;
    }
    spells.Aim = m_Aim;
    // Set before the target search, because GetAimedTarget reads the aim point from ActiveSpell
    // and finds nothing without it.
    spells.ActiveSpell = SpellInfo{data, aimPoint};
    spells.Hand = hand;
    Engine::Transform* target = GetAimedTarget();
    if (!target) target = GetNearestTarget();
    spells.Target = target;
    // A spell hand takes its timings from its own configuration and aims once as the cast ends;
    // other hands use the cast spell's timings and aim on every active step.
    if (auto* spellHand = dynamic_cast<Hands::SpellHand*>(hand)) {
        spells.TakeAimEveryTick = false;
        spellHand->SetTarget(target);
        const Data::Hands::SpellHandConfig* config = spellHand->Config();
        spells.CastTimer = config ? config->CastDuration() : 0.0f;
        spells.SpellTimer = config ? config->SpellDuration() : 0.0f;
    } else {
        spells.TakeAimEveryTick = true;
        spells.CastTimer = data->CastTime();
        spells.SpellTimer = data->Duration();
    }
    spells.ChangeState(ActiveSpellController::ESpellState::Cast);
    if (m_Animator) m_Animator->PlayAttack();
    // Stays off through a queued spell too, as DoneCallback fires only when nothing is queued.
    if (m_HandCast) m_HandCast->SetEnabled(false);
}

void SpellHandController::EnableHandCast() {
    if (m_HandCast) m_HandCast->SetEnabled(true);
}

Engine::Transform* SpellHandController::TargetObject(const Data::Contracts::IDamagable& damagable) {
    Data::Contracts::IHealth* health = damagable.Target();
    if (auto* enemy = dynamic_cast<Enemies::Enemy*>(health)) {
        Enemies::EnemyBody* body = enemy->Body();
        if (body && body->MiddleSpine()) return body->MiddleSpine()->transform();
    }
    Engine::GameObject* root = health ? health->Root() : nullptr;
    return root ? root->transform() : nullptr;
}

namespace {
// The damageable behind a collider, when it is a living scene component (else null).
Engine::Component* LivingDamagable(Engine::Collider* collider, Data::Contracts::IDamagable*& damagable) {
    damagable = Utility::ReferencingUtility::GetPhysRef<Data::Contracts::IDamagable>(collider);
    auto* component = dynamic_cast<Engine::Component*>(damagable);
    // Callers must test the returned component, not the out parameter, which can still be set for
    // a dead target. The negated comparison also rejects a NaN health.
    if (!component || !damagable->Target() || !(damagable->Target()->CurrentHealth() > 0)) return nullptr;
    return component;
}
}  // namespace

Engine::Transform* SpellHandController::GetAimedTarget() {
    const ActiveSpellController& spells = _run.m_SpellController;
    if (!spells.ActiveSpell || !m_AimingDetector) return nullptr;
    Vector3 from = transform()->position();
    Vector3 dir = (spells.ActiveSpell->AimPoint - from).normalized();
    int count = m_AimingDetector->Detect(from, dir, std::span(_run.m_Hits));
    const Data::Contracts::IDamagable* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i) {
        Data::Contracts::IDamagable* damagable = nullptr;
        Engine::Component* component =
            LivingDamagable(_run.m_Hits[static_cast<size_t>(i)].collider, damagable);
        if (!component) continue;
        // Squared distances keep the same order without a root: 3 and 4 units compare as 9 and 16.
        // They are measured to the component's position, not to the point the ray hit.
        float d = (component->transform()->position() - from).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = damagable;
        }
    }
    return best ? TargetObject(*best) : nullptr;
}

Engine::Transform* SpellHandController::GetNearestTarget() {
    if (!m_AimlessDetector) return nullptr;
    Vector3 from = transform()->position();
    int count = m_AimlessDetector->Detect(std::span(_run.m_Colliders));
    const Data::Contracts::IDamagable* obstacle = nullptr;
    const Data::Contracts::IDamagable* other = nullptr;
    float obstacleDistance = std::numeric_limits<float>::infinity();
    float otherDistance = obstacleDistance;
    for (int i = 0; i < count; ++i) {
        Data::Contracts::IDamagable* damagable = nullptr;
        Engine::Component* component = LivingDamagable(_run.m_Colliders[static_cast<size_t>(i)], damagable);
        if (!component) continue;
        float d = (component->transform()->position() - from).sqrMagnitude();
        bool isObstacle = damagable->Type() == Data::Contracts::TargetType::Obstacle;
        // The references pick which running best this candidate competes for, so obstacles and
        // other targets are ranked apart.
        const Data::Contracts::IDamagable*& best = isObstacle ? obstacle : other;
        float& bestDistance = isObstacle ? obstacleDistance : otherDistance;
        if (d < bestDistance) {
            bestDistance = d;
            best = damagable;
        }
    }
    // Distance does not matter between the groups: an enemy at 5 units wins over an obstacle at 2.
    if (other) return TargetObject(*other);
    return obstacle ? TargetObject(*obstacle) : nullptr;
}

void SpellHandController::OnSystemFixedUpdate(float deltaTime) {
    ActiveSpellController& spells = _run.m_SpellController;
    // Moved before Update so that the hand turns and aims at where the target is in this step, not
    // the last one.
    if (spells.ActiveSpell && spells.Target && m_Aim) m_Aim->SetWorldPosition(spells.Target->position());
    for (auto& [id, seconds] : _run.m_CooldownTable)
        if (seconds > 0) seconds = Engine::Mathf::MoveTowards(seconds, 0, deltaTime);
    if (spells.ActiveSpell) spells.Update(deltaTime);
}
