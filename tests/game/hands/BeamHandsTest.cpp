// Beam hands in a physics scene: what one beam step damages, applies and pushes; water pools; the
// lightning blast.

#include <gtest/gtest.h>

#include "BeamFixture.h"
#include "engine/core/Log.h"
#include "game/hands/LightningBlastHand.h"
#include "game/hands/WaterHand.h"
#include "game/spells/SpellDataBase.h"
#include "support/ExpectMath.h"

namespace BeamTest {
namespace {

using Data::Elements::ElementEffect;
using Data::Elements::ElementType;

// The three damages are per second, for creatures, protective elements and obstacles in that
// order; the effect lasts 4. Beam length and push are not set here, so the tests that expect 25
// units of reach and 25 N rely on the configuration's defaults.
Data::Hands::BeamHandConfig WaterConfig() {
    Data::Hands::BeamHandConfig c;
    c.SetIdentityAndName("WaterHand", "Water");
    c.SetDamage(30, 20, 25, ElementEffect{ElementType::Water, 4, 0, false});
    return c;
}

TEST_F(BeamFixture, ARayThatHitsNothingDrawsTheFullLengthAndDamagesNothing) {
    auto config = WaterConfig();
    auto* hand = MakeHand<Hands::BeamHand>(config);
    Prop* aside = MakeProp({5, 0.5f, 8});
    hand->StartAiming(aim);
    // The aim point is high above the floor, so the ray climbs away from it and also passes well
    // clear of the prop at x = 5.
    Step(*hand, {0, 20, 10});
    // The direction comes from where the aim's target really is, not from the point given to Step,
    // so the expected end holds even if the aim places its target elsewhere.
    Vector3 d = (aim->TargetPosition() - Vector3{0, 1.5f, 0}).normalized();
    TestSupport::ExpectNear(line->GetPosition(0), {0, 1.5f, 0}, 1e-5f);
    TestSupport::ExpectNear(line->GetPosition(1), Vector3{0, 1.5f, 0} + d * 25, 1e-4f);
    EXPECT_TRUE(aside->damages.empty());
    EXPECT_TRUE(beam->gameObject()->activeSelf());
    hand->EndAiming(aim);
    EXPECT_FALSE(beam->gameObject()->activeSelf());
}

TEST_F(BeamFixture, EachStepDamagesByKindTimesTheStepTimeAndAppliesTheEffect) {
    auto config = WaterConfig();
    auto* hand = MakeHand<Hands::BeamHand>(config);
    struct Case {
        TargetType type;
        float perSecond;
    };
    // With a step of 0.02 s the four kinds take 0.6, 0.4, 0.5 and 0.5 per hit. Other has no figure
    // of its own and shares the obstacle's.
    for (Case c : {Case{TargetType::Creature, 30}, Case{TargetType::ProtectiveElement, 20},
                   Case{TargetType::Obstacle, 25}, Case{TargetType::Other, 25}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Prop* prop = MakeProp({0, 1.5f, 6}, c.type);
        for (int i = 0; i < 3; ++i) Step(*hand, {0, 1.5f, 10}, 0.02f);
        // Three steps must leave three separate hits, not one sum.
        ASSERT_EQ(prop->damages.size(), 3u);
        EXPECT_FLOAT_EQ(prop->damages[0], c.perSecond * 0.02f);
        EXPECT_EQ(prop->lastElement, ElementType::Water);
        ASSERT_EQ(prop->effects.size(), 3u);
        EXPECT_EQ(prop->effects[0].Element, ElementType::Water);
        EXPECT_EQ(prop->effects[0].Duration, 4);
        // The beam ends where the ray hit the prop's face.
        TestSupport::ExpectNear(line->GetPosition(1), {0, 1.5f, 5.5f}, 1e-4f);
        // Destruction takes effect with the frame that follows. Without that frame the old prop
        // would still stand in the ray when the next case puts its own in the same place.
        Engine::Destroy(prop->gameObject());
        harness.Frame();
    }
}

TEST_F(BeamFixture, ALooseCrateIsPushedAlongTheRayOriginsForwardAxisEveryStep) {
    auto config = WaterConfig();
    auto* hand = MakeHand<Hands::BeamHand>(config);
    Prop* crate = MakeProp({1.5f, 1.5f, 6}, TargetType::Obstacle, true, {0.6f, 0.6f, 0.6f});
    auto* body = crate->gameObject()->GetComponent<Engine::Rigidbody>();
    // The ray runs diagonally to the crate, but the push follows the origin's forward axis (+z).
    for (int i = 0; i < 5; ++i) {
        // Aims at the crate's current position, since the pushes move it between steps.
        Step(*hand, crate->transform()->position());
        Engine::Physics::Simulate(0.02f);
    }
    EXPECT_EQ(crate->damages.size(), 5u);
    Vector3 v = body->velocity();
    EXPECT_NEAR(v.z, 25 * 0.02f * 5, 0.05f);  // 25 N on 1 kg for five steps of 0.02 s
    // A push along the ray would show here: its direction is about (0.24, 0, 0.97), so 2.5 units/s
    // in total would give x about 0.6, far outside the tolerance.
    EXPECT_NEAR(v.x, 0, 0.05f);
}

TEST_F(BeamFixture, SomethingWithoutADamageableIsPushedButNeverHurt) {
    auto config = WaterConfig();
    auto* hand = MakeHand<Hands::BeamHand>(config);
    Engine::GameObject* ball = Engine::GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 1.5f, 6});
    ball->AddComponent<Engine::SphereCollider>();
    auto* body = ball->AddComponent<Engine::Rigidbody>();
    body->SetUseGravity(false);
    // The ball has a collider and a body but no damageable, so the push must not depend on finding
    // one.
    Step(*hand, {0, 1.5f, 10});
    Engine::Physics::Simulate(0.02f);
    EXPECT_GT(body->velocity().z, 0.1f);
}

class WaterPools : public BeamFixture {
protected:
    void SetUp() override {
        BeamFixture::SetUp();
        config = WaterConfig();
        // The hand gets the address of the fixture's `config`, which therefore has to be filled
        // before this line.
        hand = MakeHand<Hands::WaterHand>(config);
        hand->SetPools(Engine::LayerMask::Of(kGround), fxModel, 0.25f);
    }
    // One step at the floor point `at` after `seconds` of game time.
    void StepAfter(double seconds, Vector3 at) {
        // Game time runs before the step, because the pool interval follows the game clock and not
        // the `dt` passed to the beam.
        harness.Seconds(seconds);
        Step(*hand, at);
    }
    Data::Hands::BeamHandConfig config;
    Hands::WaterHand* hand = nullptr;
};

TEST_F(WaterPools, FlatGroundGetsAPoolAtMostOncePerInterval) {
    StepAfter(0.3, {0, 0, 5});
    ASSERT_EQ(PlayedFX::played.size(), 1u);
    TestSupport::ExpectNear(PlayedFX::played[0], {0, 0.01f, 5}, 1e-4f);
    // Counting from the first pool, these two steps come at about 0.1 and 0.2 s, still inside the
    // 0.25 s interval. The third, at about 0.3 s, is past it and makes the second pool.
    StepAfter(0.1, {0, 0, 5});
    StepAfter(0.1, {0, 0, 5});
    EXPECT_EQ(PlayedFX::played.size(), 1u);
    StepAfter(0.1, {0, 0, 5});
    EXPECT_EQ(PlayedFX::played.size(), 2u);
}

TEST_F(WaterPools, NeverOnSlopesOrOffTheGroundLayers) {
    Engine::GameObject* ramp = Engine::GameObject::Create("Ramp");
    ramp->SetLayer(kGround);
    ramp->transform()->SetPosition({0, 0.5f, 6});
    // The ramp is on the ground layer, so its 20 degree tilt is the one thing that rules a pool
    // out.
    ramp->transform()->SetEulerAngles({-20, 0, 0});
    ramp->AddComponent<Engine::BoxCollider>()->SetSize({4, 1, 4});
    StepAfter(0.3, {0, 0.2f, 6});
    // A second step, again after more than the interval, shows that waiting longer does not bring
    // a pool either.
    StepAfter(0.3, {0, 0.2f, 6});
    EXPECT_TRUE(PlayedFX::played.empty());
    Engine::Destroy(ramp);
    // Lets the ramp go before a crate takes its place at z = 6.
    harness.Frame();
    Prop* crate = MakeProp({0, 0.5f, 6}, TargetType::Obstacle, false, {2, 1, 2});  // flat top, not ground
    // The crate's top is at y = 1 and its near face at z = 5. The ray from y = 1.5 is still at
    // about 1.08 there, so it clears the edge and lands on the flat top.
    StepAfter(0.3, {0, 1, 6});
    EXPECT_TRUE(PlayedFX::played.empty());
    // Damage proves that the beam did reach the crate, so the missing pool is not just a miss.
    EXPECT_FALSE(crate->damages.empty());
}

class LightningBlast : public BeamFixture {
protected:
    void SetUp() override {
        BeamFixture::SetUp();
        config.SetIdentityAndName("LightEnergyHand", "Lightning");
        config.SetDamage(30, 20, 25, ElementEffect{ElementType::Electricity, 2, 0, false});
        // At most 8 colliders are handled within a radius of 4, with 20 damage to obstacles. The
        // curve runs over distance divided by radius, from full damage at the centre to half at
        // the rim.
        config.SetBlast(8, 1000, 4, {0, 0, 0}, 40, 20, Engine::AnimationCurve::Linear(0, 1, 1, 0.5f));
        // The 0.5 s duration sets how long the hand cools down before its aiming ends by itself.
        spell.Set("LightEnergyHand.fx", 0.5f);
    }
    Hands::LightningBlastHand* Make() {
        auto* hand = MakeHand<Hands::LightningBlastHand>(config);
        hand->SetBlastFX(fxModel, &spell);
        return hand;
    }
    Data::Hands::LightningBlastHandConfig config;
    SpellDataBase spell;
};

TEST_F(LightningBlast, AHitOnTheFloorDoesNothing) {
    auto* hand = Make();
    // About 1.5 units from the point hit on the floor, well inside the blast radius, so it stays
    // unhurt because no blast starts and not because it is too far away.
    Prop* nearby = MakeProp({1, 0.5f, 5});
    Step(*hand, {0, 0, 4});
    EXPECT_TRUE(nearby->damages.empty());
    EXPECT_FALSE(hand->IgnoresAim());
    EXPECT_TRUE(PlayedFX::played.empty());
}

TEST_F(LightningBlast, ObstaclesTakeTheirBlastDamageByDistanceOnceAndTheHandCoolsDown) {
    auto* hand = Make();
    Prop* struck = MakeProp({0, 1.5f, 8});
    Prop* near = MakeProp({2, 1.5f, 8});
    // 6 units behind the struck prop and so beyond the radius of 4, while the gear on the next
    // line is in range and is spared for its type.
    Prop* far = MakeProp({0, 1.5f, 14});
    Prop* gear = MakeProp({-2, 1.5f, 8}, TargetType::ProtectiveElement);
    hand->StartAiming(aim);
    // The ray meets the struck prop's face at z = 7.5, but the blast is centred on the prop itself
    // at z = 8. Measured from the face, the near prop would be about 2.06 away and take 14.85
    // instead of 15.
    Step(*hand, {0, 1.5f, 10});
    ASSERT_EQ(struck->damages.size(), 1u);
    EXPECT_FLOAT_EQ(struck->damages[0], 20);                       // at the centre: full obstacle damage
    EXPECT_FLOAT_EQ(near->damages.at(0), 20 * (1 - 0.5f * 0.5f));  // 2 of 4 units: the curve at 0.5
    EXPECT_EQ(struck->lastElement, ElementType::Electricity);
    EXPECT_TRUE(far->damages.empty());
    EXPECT_TRUE(gear->damages.empty());
    EXPECT_TRUE(struck->effects.empty());  // a blast applies no effect
    ASSERT_EQ(PlayedFX::played.size(), 1u);
    TestSupport::ExpectNear(PlayedFX::played[0], {0, 1.5f, 8}, 1e-4f);
    TestSupport::ExpectNear(line->GetPosition(1), {0, 1.5f, 7.5f}, 1e-4f);  // then the ray's hit point
    // Cooling: further steps do nothing until the aiming ends.
    EXPECT_TRUE(hand->IgnoresAim());
    Step(*hand, {0, 1.5f, 10});
    EXPECT_EQ(struck->damages.size(), 1u);
    hand->EndAiming(aim);
    EXPECT_FALSE(hand->IgnoresAim());
    // Ending the aiming is enough to clear the cooldown: this step blasts again without a new
    // StartAiming.
    Step(*hand, {0, 1.5f, 10});
    EXPECT_EQ(struck->damages.size(), 2u);
}

TEST_F(LightningBlast, TheEffectTimerEndsTheAimingAfterTheSpellsDuration) {
    auto* hand = Make();
    MakeProp({0, 1.5f, 8});
    hand->StartAiming(aim);
    Step(*hand, {0, 1.5f, 10});
    EXPECT_TRUE(beam->gameObject()->activeSelf());
    // 0.4 s is short of the spell's 0.5 s, and the next 0.15 s carries it past. The test never
    // calls EndAiming, so the beam going dark is the timer's doing.
    harness.Seconds(0.4);
    EXPECT_TRUE(hand->IgnoresAim());
    harness.Seconds(0.15);
    EXPECT_FALSE(hand->IgnoresAim());
    EXPECT_FALSE(beam->gameObject()->activeSelf());
}

TEST_F(LightningBlast, AtMostMaxObjectsCollidersAreHandled) {
    // Changed before Make, so the hand is set up with a limit of 4. The constant curve takes
    // distance out of the damage.
    config.SetBlast(4, 1000, 6, {0, 0, 0}, 40, 20, Engine::AnimationCurve::Constant(0, 1, 1));
    auto* hand = Make();
    std::vector<Prop*> props;
    // Seven crates stand at x = -3 to 3 with gaps of 0.5. The outermost is 3 units from the struck
    // middle one, inside the radius of 6, so the limit alone can keep some unhurt.
    for (int i = 0; i < 7; ++i)
        props.push_back(MakeProp({-3.0f + i, 1.5f, 8}, TargetType::Obstacle, false, {0.5f, 0.5f, 0.5f}));
    Step(*hand, {0, 1.5f, 10});
    int hit = 0;
    // Counts how many were hit without saying which, as the order in which colliders are found is
    // not part of the rule.
    for (Prop* p : props) hit += p->damages.empty() ? 0 : 1;
    EXPECT_EQ(hit, 4);
}

TEST_F(BeamFixture, AConfigurationOfTheWrongClassIsRefused) {
    // The sink has to exist before MakeHand, because the refusal is logged while the hand is being
    // set up.
    Engine::MemorySink log;
    auto config = WaterConfig();
    // This compiles because MakeHand accepts the base configuration type; the mismatch can be
    // noticed only at run time, and leaves the hand with a null configuration.
    auto* hand = MakeHand<Hands::LightningBlastHand>(config);
    EXPECT_EQ(hand->Config(), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error,
                        "LightningBlastHand:: configuration WaterHand is of the wrong class"),
              1);
    Prop* prop = MakeProp({0, 1.5f, 6});
    // The prop is right in the ray, so this also shows that a step with no configuration passes
    // quietly instead of failing.
    Step(*hand, {0, 1.5f, 10});
    EXPECT_TRUE(prop->damages.empty());
}

}  // namespace
}  // namespace BeamTest
