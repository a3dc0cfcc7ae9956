// The enemy actor assembled with its body, ragdoll and movement: element rules, powers and their
// thresholds, immobilisation from several sources, death, dissolving, flight, delayed kills, and
// the attack when it reaches its destination.

#include "engine/assets/RemapFields.h"
#include "game/enemies/IEnemyBlackHole.h"
#include "game/frame/Pooling/GenericPooler.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/fx/AudioEvent.h"
#include "support/CountingAudioEvent.h"
#include "support/FieldSet.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace EnemyTest {
namespace {

class Enemy : public EnemyFixture {};

using TestSupport::CountingAudioEvent;

TEST_F(Enemy, HitSoundsPlayAtMostOncePerIntervalFollowTheElementAndAreOptional) {
    TestSupport::MakeAudioPooler();
    auto hit = std::make_shared<CountingAudioEvent>();
    auto voice = std::make_shared<CountingAudioEvent>();
    EnemyParts e = Build();
    TestSupport::SetField(*e.enemy, "_hitSound", std::shared_ptr<Audio::AudioEvent>(hit));
    TestSupport::SetField(*e.enemy, "_hitVoiceSound", std::shared_ptr<Audio::AudioEvent>(voice));
    game.Seconds(1.0);
    e.enemy->TakeDamage(1, ElementType::Fire);
    game.Seconds(0.3);
    e.enemy->TakeDamage(1, ElementType::Fire);
    EXPECT_EQ(hit->plays, 1);
    EXPECT_EQ(voice->plays, 1);
    game.Seconds(0.3);
    e.enemy->TakeDamage(1, ElementType::Fire);  // 0.6 s after the first
    EXPECT_EQ(hit->plays, 2);

    // An element with a hit sound of its own sounds like it, with the voice; others keep the plain one.
    auto splash = std::make_shared<CountingAudioEvent>();
    TestSupport::SetField(*e.enemy, "_elementHitSounds",
                          std::vector<Enemies::ElementHitSound>{{ElementType::Water, splash}});
    game.Seconds(0.7);
    e.enemy->TakeDamage(1, ElementType::Water);
    EXPECT_EQ(splash->plays, 1);
    EXPECT_EQ(hit->plays, 2);
    EXPECT_EQ(voice->plays, 3);
    game.Seconds(0.7);
    e.enemy->TakeDamage(1, ElementType::Air);
    EXPECT_EQ(hit->plays, 3);
    EXPECT_EQ(splash->plays, 1);

    // Without sounds an enemy still dies.
    EnemyParts silent = Build({.at = {3, 0, 0}});
    silent.enemy->TakeDamage(1000, ElementType::Fire);
    EXPECT_FALSE(silent.enemy->IsAlive());
}

TEST_F(Enemy, WaterAndFireRemoveEachOtherAndTheirVisualsFollow) {
    EnemyParts e = Build();
    e.enemy->ApplyEffect({ElementType::Fire, 3, 1, false});
    EXPECT_EQ(e.fireFX->plays, 1);
    EXPECT_EQ(e.fire2FX->plays, 1);  // every visual listed for the element plays
    e.enemy->ApplyEffect({ElementType::Fire, 5, 1, false});
    EXPECT_EQ(e.fireFX->updates, 1);  // only the first is refreshed
    EXPECT_EQ(e.fire2FX->updates, 0);
    e.enemy->ApplyEffect({ElementType::Water, 3, 0, false});
    EXPECT_FALSE(e.enemy->HasEffect(ElementType::Fire));
    EXPECT_FALSE(e.fireFX->gameObject()->activeSelf());
    EXPECT_TRUE(e.waterFX->gameObject()->activeSelf());
    e.enemy->ApplyEffect({ElementType::Fire, 3, 0, false});
    EXPECT_FALSE(e.enemy->HasEffect(ElementType::Water));
    EXPECT_FALSE(e.waterFX->gameObject()->activeSelf());
    EXPECT_TRUE(e.enemy->IsAlive());
}

TEST_F(Enemy, ElectricityKillsAWetEnemyButWaterAfterElectricityDoesNot) {
    EnemyParts wet = Build();
    wet.enemy->ApplyEffect({ElementType::Water, 3, 0, false});
    wet.enemy->ApplyEffect({ElementType::Electricity, 3, 0, false});
    EXPECT_FALSE(wet.enemy->IsAlive());

    EnemyParts dry = Build({.at = {3, 0, 0}});
    dry.enemy->ApplyEffect({ElementType::Electricity, 3, 0, false});
    dry.enemy->ApplyEffect({ElementType::Water, 3, 0, false});
    EXPECT_TRUE(dry.enemy->IsAlive());
    EXPECT_EQ(deaths, (std::vector<Enemies::Enemy*>{wet.enemy}));
}

TEST_F(Enemy, EffectDamageIsUnscaledPerSecondAndStopsAtDeath) {
    EnemyParts e = Build({.maxHealth = 10});
    e.enemy->ApplyEffect({ElementType::Fire, 100, 4, false});
    game.Seconds(1.0);
    EXPECT_NEAR(e.enemy->CurrentHealth(), 6, 0.1f);
    game.Seconds(3.0);
    EXPECT_FALSE(e.enemy->IsAlive());
    EXPECT_EQ(deaths.size(), 1u);
}

TEST_F(Enemy, CoatingsSlowTheEnemyAndGlassAtTheThresholdFreezesAStatue) {
    EnemyParts e = Build();
    e.enemy->SetMetallicPower(0.4f);
    EXPECT_FLOAT_EQ(e.movement->SpeedModifier(), 0.6f);
    EXPECT_FLOAT_EQ(e.agent->speed(), 0.6f * 2);  // the agent's speed changes at once
    e.enemy->SetGlassPower(0.2f);
    EXPECT_FLOAT_EQ(e.movement->SpeedModifier(), 0.6f);
    EXPECT_FLOAT_EQ(e.animator->speed(), 0.6f);

    e.enemy->SetGlassPower(0.94f);
    EXPECT_FALSE(e.enemy->IsFrozen());
    EXPECT_TRUE(e.enemy->IsAlive());
    e.enemy->SetGlassPower(0.95f);
    EXPECT_TRUE(e.enemy->IsFrozen());
    EXPECT_EQ(e.puppet->mode(), PuppetMode::Kinematic);
    EXPECT_FLOAT_EQ(e.animator->speed(), 0);
    // The default fatal glass power is the freezing one: a frozen death keeps the pose.
    EXPECT_FALSE(e.enemy->IsAlive());
    EXPECT_EQ(e.puppet->state(), PuppetState::Alive);
}

TEST_F(Enemy, PumpPowerBreaksShardsFromPointThreeOn) {
    EnemyParts e = Build();
    e.enemy->SetPumpPower(0.29f);
    EXPECT_FALSE(e.bones[1]->ShardsBroken());
    EXPECT_EQ(e.shard->transform()->parent(), e.bones[1]->transform());
    e.enemy->SetPumpPower(0.3f);
    EXPECT_TRUE(e.bones[1]->ShardsBroken());
    EXPECT_EQ(e.shard->transform()->parent(), nullptr);
    EXPECT_FALSE(e.shard->Rigidbody()->isKinematic());
    EXPECT_TRUE(e.shard->Collider()->enabled());
    game.Seconds(0.2);
    EXPECT_GT(e.shard->transform()->position().y, 1.35f);  // thrown up and back
    EXPECT_TRUE(e.enemy->IsAlive());
}

TEST_F(Enemy, MeltShrinksTheBodyHoldsTheEnemyAndKillsAtTheThreshold) {
    EnemyParts e = Build();
    e.enemy->AddMeltPower(0.5f);
    EXPECT_NEAR(e.body->transform()->localScale().y, 0.525f, 1e-5f);
    EXPECT_TRUE(e.bones[1]->ShardsBroken());  // 0.5 >= 0.2
    EXPECT_TRUE(e.animator->GetBool("IsMelting"));
    EXPECT_TRUE(e.enemy->IsImmobilized());
    EnemyParts f = Build({.at = {3, 0, 0}});
    f.enemy->SetMeltPower(0.95f);
    EXPECT_FALSE(f.enemy->IsAlive());
}

TEST_F(Enemy, MeltDecaysAfterAPauseAndTheEnemyWalksTheFrameItReachesZero) {
    EnemyParts e = Build();
    e.enemy->Chase({0, 0, 30});
    game.Frame();
    EXPECT_TRUE(e.enemy->IsMoving());
    float start = game.headless().clock().time();
    e.enemy->AddMeltPower(0.2f);
    EXPECT_FALSE(e.enemy->IsMoving());
    game.Seconds(0.28);
    EXPECT_FLOAT_EQ(e.enemy->MeltPower(), 0.2f);  // kept for 0.3 s after the last increase
    // Then 0.5 per second: zero about 0.4 s later, and walking in that same frame.
    while (e.enemy->MeltPower() > 0) game.Frame();
    EXPECT_NEAR(game.headless().clock().time() - start, 0.7f, 0.04f);
    EXPECT_TRUE(e.enemy->IsMoving());
    EXPECT_FALSE(e.enemy->IsImmobilized());
}

TEST_F(Enemy, AnEnemyStaysHeldWhileAnySourceHoldsIt) {
    EnemyParts e = Build();
    e.enemy->Chase({0, 0, 1.5f});  // close: it would arrive at once
    e.enemy->AddMeltPower(1.0f * 0.9f);
    e.enemy->ApplyEffect({ElementType::Ice, 0.5f, 0, true});
    // The black-hole power decays every frame; that must not free a melting enemy.
    game.Seconds(1.0);
    EXPECT_TRUE(e.enemy->IsImmobilized());
    EXPECT_EQ(attacks, 0);
    game.Seconds(2.5);  // melt gone, effect long expired
    EXPECT_FALSE(e.enemy->IsImmobilized());
    EXPECT_TRUE(e.enemy->IsAlive());
}

TEST_F(Enemy, TwoImmobilisingEffectsHoldUntilBothExpire) {
    EnemyParts e = Build();
    e.enemy->Chase({0, 0, 20});
    e.enemy->ApplyEffect({ElementType::Ice, 0.5f, 0, true});
    e.enemy->ApplyEffect({ElementType::Green, 1.0f, 0, true});
    EXPECT_FALSE(e.enemy->IsMoving());
    game.Seconds(0.7);
    EXPECT_TRUE(e.enemy->IsImmobilized());
    game.Seconds(0.5);
    EXPECT_FALSE(e.enemy->IsImmobilized());
    EXPECT_TRUE(e.enemy->IsMoving());
}

TEST_F(Enemy, DeathFiresOnceAndTheRagdollGoesLimp) {
    EnemyParts e = Build();
    game.Seconds(0.3);
    e.bones[2]->TakeDamage(150, ElementType::Steel);
    e.enemy->Kill();
    e.enemy->TakeDamage(10, ElementType::Fire);
    EXPECT_EQ(deaths, (std::vector<Enemies::Enemy*>{e.enemy}));
    EXPECT_EQ(e.puppet->state(), PuppetState::Dead);
    EXPECT_FALSE(e.agent->enabled());  // physics off for the corpse
    EXPECT_TRUE(e.bones[1]->ShardsBroken());
    game.Seconds(2.0);
    EXPECT_LT(e.bones[2]->Position().y, 0.7f);  // the head came down
    // Healing after death changes the number, never brings it back.
    e.enemy->Heal(50);
    e.enemy->Kill();
    EXPECT_EQ(deaths.size(), 1u);
}

TEST_F(Enemy, DissolvingKillsWithoutGoingLimpOnceAndIgnoresLaterEffects) {
    EnemyParts e = Build();
    e.enemy->ApplyEffect({ElementType::Fire, 5, 0, false});
    e.enemy->Dissolve();
    e.enemy->Dissolve();  // the dark beam rests on the body step after step
    EXPECT_EQ(e.dissolveFX->plays, 1);
    EXPECT_FALSE(e.enemy->IsAlive());
    EXPECT_EQ(deaths.size(), 1u);
    EXPECT_EQ(e.puppet->state(), PuppetState::Alive);
    EXPECT_EQ(e.puppet->mode(), PuppetMode::Kinematic);
    EXPECT_FALSE(e.fireFX->gameObject()->activeSelf());
    e.enemy->ApplyEffect({ElementType::Water, 5, 0, false});
    EXPECT_FALSE(e.enemy->HasEffect(ElementType::Water));
}

TEST_F(Enemy, KillWithDelayWaitsAndSkipsEnemiesDeactivatedMeanwhile) {
    EnemyParts a = Build();
    EnemyParts b = Build({.at = {3, 0, 0}});
    a.enemy->KillWithDelay(1.0f);
    b.enemy->KillWithDelay(1.0f);
    game.Seconds(0.9);
    EXPECT_TRUE(a.enemy->IsAlive());
    b.enemy->gameObject()->SetActive(false);
    game.Seconds(0.2);
    EXPECT_FALSE(a.enemy->IsAlive());
    EXPECT_TRUE(b.enemy->IsAlive());
}

TEST_F(Enemy, FlyingStunsAndDrivesTheSpineAndMeltCannotHoldIt) {
    EnemyParts e = Build();
    e.enemy->AddMeltPower(0.5f);
    e.enemy->Fly({0, 3, 0}, {0, 90, 0});
    EXPECT_TRUE(e.enemy->IsFlying());
    EXPECT_FLOAT_EQ(e.enemy->MeltPower(), 0);
    EXPECT_EQ(e.puppet->state(), PuppetState::Dead);
    EXPECT_FALSE(e.bones[0]->Rigidbody()->useGravity());
    e.enemy->AddMeltPower(0.5f);  // ignored while flying
    EXPECT_FLOAT_EQ(e.enemy->MeltPower(), 0);
    float y = e.bones[1]->Position().y;
    game.Seconds(1.0);
    EXPECT_GT(e.bones[1]->Position().y, y + 2.0f);
}

TEST_F(Enemy, SetPuppetWeightInvertsIntoBothRagdollWeights) {
    EnemyParts e = Build();
    e.enemy->SetPuppetWeight(0.25f);
    EXPECT_FLOAT_EQ(e.puppet->mappingWeight(), 0.75f);
    EXPECT_FLOAT_EQ(e.puppet->pinWeight(), 0.75f);
    e.enemy->SetPuppetWeight(-3);
    EXPECT_FLOAT_EQ(e.puppet->pinWeight(), 1);
}

TEST_F(Enemy, ArrivalWithinStoppingDistanceRadiusAndToleranceAttacksOnce) {
    EnemyParts e = Build({.at = {0, 0, 0}, .maxSpeed = 3, .stoppingDistance = 1});
    e.enemy->Chase({0, 0, 8});
    EXPECT_TRUE(e.animator->GetBool("IsMoving"));
    game.Seconds(1.5);
    EXPECT_EQ(attacks, 0);
    game.Seconds(1.5);
    EXPECT_EQ(attacks, 1);
    EXPECT_TRUE(e.movement->DestReached());
    EXPECT_FALSE(e.enemy->IsMoving());
    EXPECT_FALSE(e.animator->GetBool("IsMoving"));
    // 1 + 0.5 + 0.08 from the destination at most.
    EXPECT_LE(Vector3::Distance(e.movement->Position(), {0, 0, 8}), 1.58f + 1e-4f);
    e.enemy->Chase({0, 0, 8});
    game.Seconds(1.0);
    EXPECT_EQ(attacks, 1);  // once in its life
}

TEST_F(Enemy, AnEnemyImmobilisedAtItsDestinationAttacksWhenReleased) {
    EnemyParts e = Build();
    e.enemy->ApplyEffect({ElementType::Ice, 1.0f, 0, true});
    e.enemy->Chase({0, 0, 1.2f});  // within reach from where it stands
    game.Seconds(0.5);
    EXPECT_TRUE(e.movement->DestReached());
    EXPECT_EQ(attacks, 0);
    bool released = game.headless().Until([&] { return !e.enemy->IsImmobilized(); });
    ASSERT_TRUE(released);
    EXPECT_EQ(attacks, 1);  // in the frame it is released
}

TEST_F(Enemy, LosingBalanceStopsItAndItWalksAgainAfterGettingUp) {
    EnemyParts e = Build();
    e.enemy->Chase({0, 0, 30});
    game.Seconds(0.5);
    for (int i = 0; i < 3; ++i) e.bones[i]->HitMuscle({0, 0, 100}, e.bones[i]->Position());
    EXPECT_FALSE(e.enemy->HasBalance());
    EXPECT_FALSE(e.enemy->IsMoving());
    EXPECT_TRUE(e.bones[1]->ShardsBroken());
    game.Seconds(e.puppet->getUpDelay() + 2.5 + 0.1);
    EXPECT_TRUE(e.enemy->HasBalance());
    EXPECT_TRUE(e.enemy->IsMoving());
}

TEST_F(Enemy, AnEnemyKnockedAsideGetsUpWhereItsBodyLiesUnlessItHoldsAPost) {
    // Both kinds of walker (the agent and the driven body), and one that never walks.
    EnemyParts walkers[] = {Build({.at = {-10, 0, 0}}), Build({.at = {10, 0, 0}, .physicsMovement = true}),
                            Build({.at = {0, 0, -10}})};
    for (int w = 0; w < 2; ++w) walkers[w].enemy->Chase(walkers[w].movement->Position() + Vector3{0, 0, 30});
    game.Seconds(0.5);
    float fellAtZ[3], liesAtX[3];
    for (int w = 0; w < 3; ++w) {
        EnemyParts& e = walkers[w];
        for (int i = 0; i < 3; ++i) e.bones[i]->HitMuscle({0, 0, 100}, e.bones[i]->Position());
        ASSERT_FALSE(e.enemy->HasBalance());
        fellAtZ[w] = e.movement->Position().z;
        // Thrown 3 m aside while down.
        for (Enemies::EnemyBone* bone : e.bones) bone->SetPosition(bone->Position() + Vector3{3, 0, 0});
        liesAtX[w] = e.bones[0]->Position().x;
    }
    game.Seconds(walkers[0].puppet->getUpDelay() + 2.5 + 1.0);  // down, getting up, a second's walk
    for (int w = 0; w < 2; ++w) {
        SCOPED_TRACE(w == 0 ? "agent" : "body");
        EnemyParts& e = walkers[w];
        ASSERT_TRUE(e.enemy->HasBalance());
        // Up where it lay, not dragged back to where it fell, and walking on from there.
        EXPECT_NEAR(e.bones[0]->Position().x, liesAtX[w], 0.5f);
        EXPECT_NEAR(e.movement->Position().x, e.bones[0]->Position().x, 0.5f);
        EXPECT_GT(e.movement->Position().z, fellAtZ[w]);
    }
    // Pulled back to its post: where it lies, it might be out of the hands' reach for ever.
    EXPECT_NEAR(walkers[2].bones[0]->Position().x, 0, 0.5f);
    EXPECT_NEAR(walkers[2].movement->Position().x, 0, 1e-4f);
}

TEST_F(Enemy, AnEnemyWithNoDestinationNeverMovesOrAttacks) {
    EnemyParts e = Build();
    e.enemy->ContinueMovement();  // no destination yet: nothing
    game.Seconds(3.0);
    EXPECT_FALSE(e.enemy->IsMoving());
    EXPECT_EQ(attacks, 0);
    EXPECT_NEAR(e.movement->Position().z, 0, 1e-4f);
}

}  // namespace
}  // namespace EnemyTest

namespace EnemyTest {
namespace {

// A black hole as the body sees it: pooled, sized by the power, activated at full power.
class TestHole final : public Enemies::IEnemyBlackHole {
public:
    SPELLRAIL_CLONABLE(TestHole)
    bool IsAvailable() const override { return false; }
    void Commission() override { gameObject()->SetActive(true); }
    void Decommission() override {
        if (!IsCommissioned()) return;
        activated = false;
        target = nullptr;
        gameObject()->SetActive(false);
        Pooling::PoolingExt::ReturnToPool(this);
    }
    void SetTarget(Enemies::Enemy* t) override { target = t; }
    Enemies::Enemy* GetTarget() const override { return target; }
    void SetSize(float p) override { size = p; }
    void Activate() override { activated = true; }
    bool IsActivated() const override { return activated; }
    Enemies::Enemy* target = nullptr;
    float size = 0;
    bool activated = false;
};

class BlackHoles : public EnemyFixture {
protected:
    BlackHoles() {
        pooler = GameObject::Create("Pooler")->AddComponent<Pooling::GenericPooler>();
        model = GameObject::Create("Hole");
        model->SetActive(false);
        model->AddComponent<TestHole>();
    }
    EnemyParts BuildWithHole(Vector3 at = {}) {
        EnemyParts e = Build({.at = at});
        SetField(*e.body, "_blackHoleTemplate", Pooling::PoolTemplate(model));
        return e;
    }
    Pooling::GenericPooler* pooler = nullptr;
    GameObject* model = nullptr;
};

TEST_F(BlackHoles, RisingPowerOpensOneHoleGrowsItAndActivatesItAtFull) {
    EnemyParts e = BuildWithHole();
    e.enemy->AddBlackHolePower(0.3f);
    auto* hole = dynamic_cast<TestHole*>(e.body->BlackHole());
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->target, e.enemy);
    EXPECT_FLOAT_EQ(hole->size, 0.3f);
    EXPECT_TRUE(e.animator->GetBool("IsBlackHole"));
    EXPECT_TRUE(e.enemy->IsImmobilized());
    e.enemy->AddBlackHolePower(0.8f);  // the body gets 1.1 as it came
    EXPECT_EQ(e.body->BlackHole(), hole);
    EXPECT_TRUE(hole->activated);
    EXPECT_FLOAT_EQ(hole->size, 1.1f);
    EXPECT_FLOAT_EQ(e.enemy->BlackHolePower(), 1);
    e.enemy->SetBlackHolePower(0.5f);
    EXPECT_FLOAT_EQ(hole->size, 1.1f);  // an activated hole is no longer resized
    EXPECT_EQ(pooler->GetTotalObjectCount(model), 1);
}

TEST_F(BlackHoles, PowerBackToZeroReturnsTheHoleAndTheEnemyWalksOn) {
    EnemyParts e = BuildWithHole();
    e.enemy->Chase({0, 0, 30});
    e.enemy->AddBlackHolePower(0.4f);
    auto* hole = dynamic_cast<TestHole*>(e.body->BlackHole());
    ASSERT_NE(hole, nullptr);
    EXPECT_FALSE(e.enemy->IsMoving());
    // Kept for 0.3 s after the last increase, then 0.5 per second.
    game.Seconds(1.3);
    EXPECT_FLOAT_EQ(e.enemy->BlackHolePower(), 0);
    EXPECT_EQ(e.body->BlackHole(), nullptr);
    EXPECT_FALSE(hole->IsCommissioned());
    EXPECT_TRUE(e.enemy->IsMoving());
}

TEST_F(BlackHoles, InsideTheHoleThePowerDoesNotDecay) {
    EnemyParts e = BuildWithHole();
    e.enemy->AddBlackHolePower(0.6f);
    e.enemy->SetIsInBlackHole(true);
    game.Seconds(2.0);
    EXPECT_FLOAT_EQ(e.enemy->BlackHolePower(), 0.6f);
}

TEST_F(BlackHoles, AHoleThatWentBackToItsPoolIsForgottenNotReused) {
    EnemyParts a = BuildWithHole();
    EnemyParts b = BuildWithHole({3, 0, 0});
    a.enemy->AddBlackHolePower(1.0f);
    auto* hole = dynamic_cast<TestHole*>(a.body->BlackHole());
    ASSERT_NE(hole, nullptr);
    hole->Decommission();              // it swallowed the enemy and went back
    b.enemy->AddBlackHolePower(0.2f);  // the pool hands the same hole to another enemy
    ASSERT_EQ(b.body->BlackHole(), hole);
    a.enemy->SetBlackHolePower(0.9f);  // a beam over the first one's corpse
    EXPECT_EQ(hole->target, b.enemy);
    EXPECT_FLOAT_EQ(hole->size, 0.2f);
    EXPECT_FALSE(hole->activated);
    EXPECT_NE(a.body->BlackHole(), hole);
}

}  // namespace
}  // namespace EnemyTest
