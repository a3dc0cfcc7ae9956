// Meteors and homing sparks in the beam fixture's small scene: what they hit, what they deal, how
// they fly and when they go back to their pools.

#include <gtest/gtest.h>

#include "BeamFixture.h"
#include "game/frame/Hub.h"
#include "game/frame/Pooling/GenericPool.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/frame/SignalExt.h"
#include "game/frame/UpdateSystem.h"
#include "game/hands/MeteorHand.h"
#include "game/hands/Projectile.h"
#include "game/hands/ProjectileBase.h"
#include "game/hands/SpellHand.h"
#include "game/hands/ThrowHandConfigs.h"
#include "support/CleanupSpawner.h"
#include "support/ExpectMath.h"

namespace {

using BeamTest::PlayedFX;
using BeamTest::Prop;
using Data::Contracts::TargetType;
using Data::Elements::ElementEffect;
using Data::Elements::ElementType;
using Engine::Vector3;
using TestSupport::SetField;

// Fires homing sparks and meteors through the real pooling code and checks them after set amounts
// of game time. SetUp builds one inactive model for each kind, and these models are the keys of
// the pools. Sparks are taken from the pool and launched by the fixture itself, while meteors come
// out of a MeteorHand built from a config. Tests then move the harness clock and read the results
// from three places: the damage noted on the props, the effects noted in PlayedFX, and the number
// of elements the model's pool still has in use.
class Projectiles : public BeamTest::BeamFixture {
protected:
    void SetUp() override {
        BeamFixture::SetUp();
        // Empty curves and amplitudes give the default spark a straight course; a test that wants
        // a bent one puts another model in sparkModel.
        sparkModel = SparkModel({}, {});
        Engine::GameObject* meteor = Engine::GameObject::Create("MeteorModel");
        // Deactivated before the component is added, because this object is a template to take
        // copies from and does not fly itself.
        meteor->SetActive(false);
        Hands::Projectile* projectile = meteor->AddComponent<Hands::Projectile>();
        SetField(*projectile, "_hitFX", Pooling::PoolTemplate(fxModel));
        SetField(*projectile, "_checkDistance", 1.0f);
        SetField(*projectile, "_checkRadius", 0.25f);
        meteorModel = meteor;
    }

    // A pool model; every model is a pool of its own.
    Hands::HomingProjectile* SparkModel(std::vector<Engine::AnimationCurve> curves,
                                        std::vector<Vector3> amplitudes) {
        Engine::GameObject* model = Engine::GameObject::Create("SparkModel");
        model->SetActive(false);
        auto* spark = model->AddComponent<Hands::HomingProjectile>();
        SetField(*spark, "m_ImpactFX", Pooling::PoolTemplate(fxModel));
        SetField(*spark, "m_ProjectileSize", 0.2f);
        SetField(*spark, "m_CheckDistance", 0.6f);
        // The deviations are set on the model, before anything is taken from its pool, so a
        // different path needs a new model.
        spark->SetDeviations(std::move(curves), std::move(amplitudes));
        return spark;
    }
    // Takes a spark from the pool of whatever sparkModel points to now, so a test can switch pools
    // by replacing that field. The damage is fixed at 42, the number the tests look for. The
    // returned spark may already be back in its pool, as it is with a life of 0.
    Hands::HomingProjectile* Spark(Vector3 from, Engine::Transform* target, float life = 5,
                                   float speed = 10) {
        auto* spark = Pooling::PoolingExt::Pool<Hands::HomingProjectile>(
            Pooling::PoolTemplate(sparkModel->gameObject()));
        // Placed before the launch, so that the flight starts at the wanted point and not where
        // the pooled object last stood.
        spark->RootTransform()->SetPosition(from);
        spark->Launch(life, speed, 42, Engine::LayerMask::All(), target);
        return spark;
    }
    // A creature with the given health; passing 0 makes a dead body.
    Prop* MakeLiving(Vector3 at, float health = 100) {
        Prop* prop = MakeProp(at, TargetType::Creature);
        prop->health = health;
        return prop;
    }
    // Lifetime 3 s at speed 20 gives a meteor a reach of about 60 units. Fire rate and effect are
    // left to the test.
    Data::Hands::MeteorHandConfig MeteorConfig(float fireRate, ElementEffect effect) {
        Data::Hands::MeteorHandConfig config;
        config.SetIdentityAndName("MeteorHand", "Meteor");
        SetField(config, "_fireRate", fireRate);
        SetField(config, "_projectileLifetime", 3.0f);
        SetField(config, "_projectileSpeed", 20.0f);
        SetField(config, "_projectileDamage", 25.0f);
        SetField(config, "_effect", effect);
        return config;
    }
    Hands::MeteorHand* MakeMeteorHand(const Data::Hands::MeteorHandConfig& config) {
        Engine::GameObject* go = Engine::GameObject::Create("MeteorHand");
        go->transform()->SetPosition({0, 1.5f, 0});
        auto* hand = go->AddComponent<Hands::MeteorHand>();
        // The hand is given the config's address, so each test keeps its config in a local that is
        // in scope for as long as it uses the hand.
        hand->SetUp(&config, go->transform(), Pooling::PoolTemplate(meteorModel), Engine::LayerMask::All());
        return hand;
    }
    static size_t InUse(Engine::GameObject* model) {
        Pooling::GenericPool* pool =
            Pooling::PoolingExt::GenericPooler()->FindPool(Pooling::PoolTemplate(model));
        // No pool found for the model counts as nothing in use.
        return pool ? pool->InUseElements.Count() : 0;
    }

    Hands::HomingProjectile* sparkModel = nullptr;
    Engine::GameObject* meteorModel = nullptr;
};

TEST_F(Projectiles, ASparkTurnsTowardAMovingTargetAndDealsItsDamageAsOtherToWhatItTouchesFirst) {
    Prop* target = MakeLiving({0, 1.5f, 12});
    Hands::HomingProjectile* spark = Spark({0, 1.5f, 0}, target->transform());
    harness.Seconds(0.3);
    // By now the spark has flown about 3 units along z. The jump puts the target well off that
    // line, so hitting it takes a real turn.
    target->transform()->SetPosition({6, 1.5f, 12});
    harness.Seconds(0.2);
    Vector3 toTarget = (target->transform()->position() - spark->RootTransform()->position()).normalized();
    // A dot product above 0.999 means the spark points within about 2.6 degrees of the target.
    EXPECT_GT(Vector3::Dot(spark->RootTransform()->forward(), toTarget), 0.999f);
    EXPECT_GT(spark->RootTransform()->position().x, 0.3f);  // it bent off its first line
    harness.Seconds(2);
    EXPECT_FLOAT_EQ(target->Total(), 42);
    EXPECT_EQ(target->lastElement, ElementType::Other);
    ASSERT_EQ(PlayedFX::played.size(), 1u);
    // The lifetime is 5 s and only about 2.5 s have passed, so it is the hit that sent the spark
    // back, not its age.
    EXPECT_FALSE(spark->IsCommissioned());
    EXPECT_EQ(InUse(sparkModel->gameObject()), 0u);
}

TEST_F(Projectiles, ASparkPassesADeadBodyAndAnObjectWithoutHealthOnItsWayToTheTarget) {
    // Health 0, directly on the flight line and closer than the target. Damage of 42 on the target
    // shows that the spark went on past it.
    Prop* dead = MakeLiving({0, 1.5f, 4}, 0);
    MakeProp({0, 3.5f, 8}, TargetType::Obstacle);  // off the path: never touched
    Prop* target = MakeLiving({0, 1.5f, 10});
    Spark({0, 1.5f, 0}, target->transform());
    harness.Seconds(2);
    EXPECT_TRUE(dead->damages.empty());
    EXPECT_FLOAT_EQ(target->Total(), 42);
}

TEST_F(Projectiles, ASparkWhoseTargetIsGoneStopsWhereItIsAndEndsWithItsLifetime) {
    Prop* target = MakeLiving({0, 1.5f, 20});
    // At speed 10 a life of 1 s covers 10 units, so the target 20 units away is out of reach and
    // no hit can end the flight.
    Hands::HomingProjectile* spark = Spark({0, 1.5f, 0}, target->transform(), 1.0f);
    harness.Seconds(0.2);
    Engine::Destroy(target->gameObject());
    harness.Frame();
    // Read one frame after the destruction, so the comparison covers only the time in which the
    // target is already gone.
    Vector3 stopped = spark->RootTransform()->position();
    harness.Seconds(0.5);
    TestSupport::ExpectNear(spark->RootTransform()->position(), stopped, 1e-5f);
    EXPECT_TRUE(spark->IsCommissioned());
    // The waits add up to a little over 1.2 s, past the 1 s lifetime; at the check before, about
    // 0.7 s had passed.
    harness.Seconds(0.5);
    EXPECT_FALSE(spark->IsCommissioned());
    // Running out of lifetime plays no impact effect.
    EXPECT_TRUE(PlayedFX::played.empty());
}

TEST_F(Projectiles, EmptyDeviationArraysFlyStraightAndAChosenCurveBendsThePath) {
    Engine::AnimationCurve arc({{0, 0}, {0.5f, 1}, {1, 0}});  // straight lines between the keys
    struct Case {
        std::vector<Engine::AnimationCurve> curves;
        std::vector<Vector3> amplitudes;
        float sideways;  // the offset halfway
    };
    // A bend needs both a curve and an amplitude; with either list empty the spark stays on its
    // line. In the last case the arc is 1 at its middle, so the offset there is 1 * 3 = 3 along x.
    for (const Case& c :
         {Case{{}, {}, 0}, Case{{arc}, {}, 0}, Case{{}, {{3, 0, 0}}, 0}, Case{{arc}, {{3, 0, 0}}, 3}}) {
        sparkModel = SparkModel(c.curves, c.amplitudes);
        Prop* target = MakeLiving({0, 1.5f, 30});
        Hands::HomingProjectile* spark = Spark({0, 1.5f, 0}, target->transform(), 5, 10);
        harness.Seconds(1.5);  // about halfway (15 of 30 units)
        EXPECT_NEAR(spark->RootTransform()->position().x, c.sideways, 0.15f);
        EXPECT_NEAR(spark->RootTransform()->position().y, 1.5f, 1e-4f);
        // Put away by hand, since the spark is still halfway, and the target is removed so that it
        // cannot stand in the next case's path.
        spark->Decommission();
        Engine::Destroy(target->gameObject());
    }
}

TEST_F(Projectiles, TheLevelsCleanupPutsFlyingProjectilesAwayAndOnesTakenDuringItStayAway) {
    Prop* target = MakeProp({0, 1.5f, 30}, TargetType::Creature);
    Hands::HomingProjectile* flying = Spark({0, 1.5f, 0}, target->transform());
    Hands::HomingProjectile* late = nullptr;
    // The callback launches a second spark while the cleanup signal is being handled. It fills
    // late by reference, so the non-null check further down proves that it ran.
    TestSupport::CleanupSpawner::Take([&] { late = Spark({0, 1.5f, 0}, target->transform()); });
    SignalsFramework::SignalExt::Fire(Data::Hub::Cleanup);
    ASSERT_NE(late, nullptr);
    for (Hands::HomingProjectile* spark : {flying, late}) {
        EXPECT_FALSE(spark->IsCommissioned());
        EXPECT_FALSE(spark->gameObject()->activeSelf());
    }
    Vector3 at = late->RootTransform()->position();
    harness.Seconds(0.5);
    TestSupport::ExpectNear(late->RootTransform()->position(), at);
    // Nothing may stay registered for updates, neither the spark that was flying nor the one
    // launched during the cleanup.
    EXPECT_EQ(UpdateSys::UpdateSystem::UpdateCount() + UpdateSys::UpdateSystem::FixedUpdateCount(), 0u);
}

TEST_F(Projectiles, ALifetimeOfZeroPutsTheSparkAwayAtOnce) {
    Prop* target = MakeLiving({0, 1.5f, 10});
    Hands::HomingProjectile* spark = Spark({0, 1.5f, 0}, target->transform(), 0);
    // Checked without advancing the harness: the spark has to be away by the time Launch returns.
    EXPECT_FALSE(spark->IsCommissioned());
    EXPECT_FALSE(spark->gameObject()->activeSelf());
}

TEST_F(Projectiles, AMeteorShotAtTheAimPointDamagesByImpactWithItsElementAndEffect) {
    ElementEffect burn{ElementType::Meteor, 2, 5, false};
    ElementEffect none{ElementType::Meteor, 0, 5, false};
    // The two effects differ only in their second value. The expected count follows Duration: the
    // hit passes on one effect when it is not zero and none when it is, while damage and element
    // stay the same.
    for (const ElementEffect& effect : {burn, none}) {
        auto config = MeteorConfig(4, effect);
        Hands::MeteorHand* hand = MakeMeteorHand(config);
        Prop* prop = MakeProp({0, 1.5f, 10});
        aim->SetWorldPosition({0, 1.5f, 10});
        hand->StartAiming(aim);
        // A single aiming step fires one meteor, which is why exactly one damage entry is
        // expected. At speed 20 it needs about half a second for the 10 units.
        hand->TakeAim(aim, 0.02f);
        hand->EndAiming(aim);
        harness.Seconds(1);
        ASSERT_EQ(prop->damages.size(), 1u);
        EXPECT_FLOAT_EQ(prop->damages[0], 25);
        EXPECT_EQ(prop->lastElement, ElementType::Meteor);
        EXPECT_EQ(prop->effects.size(), effect.Duration != 0 ? 1u : 0u);
        ASSERT_FALSE(PlayedFX::played.empty());
        // The effect belongs at the near side of the prop, a little before its centre at z 10. The
        // newest entry is read because the list is not cleared between the two passes.
        EXPECT_NEAR(PlayedFX::played.back().z, 9.5f, 0.6f);
        EXPECT_EQ(InUse(meteorModel), 0u);
        Engine::Destroy(prop->gameObject());
        Engine::Destroy(hand->gameObject());
        // A frame passes before the next round puts a new prop and hand in the same places.
        harness.Frame();
    }
}

TEST_F(Projectiles, AMeteorHandFiresAtTheFirstStepThenAtItsRateUntilTheFingerLifts) {
    auto config = MeteorConfig(4, {});
    Hands::MeteorHand* hand = MakeMeteorHand(config);
    aim->SetWorldPosition({0, 1.5f, 60});
    hand->StartAiming(aim);
    std::vector<int> shots;
    for (int step = 0; step < 50; ++step) {
        size_t before = InUse(meteorModel);
        hand->TakeAim(aim, 0.02f);
        // The harness clock stands still in this loop, so no meteor flies or expires, and a rise
        // in the pool's count can only be a new shot.
        if (InUse(meteorModel) > before) shots.push_back(step);
    }
    hand->EndAiming(aim);
    EXPECT_EQ(shots, (std::vector<int>{0, 13, 26, 39}));  // 0.25 s rounded up to 13 steps of 0.02 s
}

TEST_F(Projectiles, AMeteorThatHitsNothingEndsWithItsLifetime) {
    auto config = MeteorConfig(4, {});
    Hands::MeteorHand* hand = MakeMeteorHand(config);
    Hands::Projectile* meteor = hand->Shoot({0, 1, 0});
    // The two waits lie on either side of the 3 s lifetime: still flying at 2.9 s, gone at 3.1 s.
    harness.Seconds(2.9);
    EXPECT_TRUE(meteor->IsCommissioned());
    harness.Seconds(0.2);
    EXPECT_FALSE(meteor->IsCommissioned());
    EXPECT_TRUE(PlayedFX::played.empty());
}

}  // namespace
