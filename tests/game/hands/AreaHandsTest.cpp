// Area hands on props and on enemies of the default pack: one damage per target and step with a
// push for every collider swept, the designers' torque, the air hand's bubble and the pump hand's
// inflation and flight.

#include <gtest/gtest.h>

#include "PackEnemyFixture.h"
#include "engine/physics/Physics.h"
#include "game/enemies/EnemyBody.h"
#include "game/frame/Hub.h"
#include "game/frame/Pooling/PoolTemplate.h"
#include "game/frame/SignalExt.h"
#include "game/hands/AirBubble.h"
#include "game/hands/AirHand.h"
#include "game/hands/AreaHand.h"
#include "game/hands/Detection/SphereCastDetector.h"
#include "game/hands/PumpHand.h"
#include "support/CleanupSpawner.h"
#include "support/ExpectMath.h"
#include "support/FieldSet.h"

namespace BeamTest {
namespace {

using Data::Elements::ElementEffect;
using Data::Elements::ElementType;
using TestSupport::SetField;

// Damage per second by kind, the effect and the forces of an area configuration.
template <class Config>
void Configure(Config& config, float creatureDamage, float torque = 0, float pushForce = 25) {
    config.SetIdentityAndName("AreaHand", "Area");
    // One figure serves creatures and obstacles alike, so the same helper suits tests on the enemy
    // and tests on props.
    SetField(config, "_creatureDamage", creatureDamage);
    SetField(config, "_obstacleDamage", creatureDamage);
    SetField(config, "_effect", ElementEffect{ElementType::Air, 1, 0, false});
    SetField(config, "_pushForce", pushForce);
    SetField(config, "_torque", torque);
    SetField(config, "_puppetPushForce", 300.0f);
}

// An air configuration: bubble at `healthToBubble`, float up at 2 m/s spinning 90 degrees a second,
// die `delayBeforeKill` seconds later.
void ConfigureAir(Data::Hands::AirHandConfig& config, float creatureDamage, float healthToBubble,
                  float delayBeforeKill) {
    // Torque and push keep the defaults of 0 and 25, so an air blast pushes but does not spin.
    Configure(config, creatureDamage);
    SetField(config, "_healthToBubble", healthToBubble);
    SetField(config, "_ascentSpeed", 2.0f);
    SetField(config, "_rotationSpeed", 90.0f);
    SetField(config, "_delayBeforeKill", delayBeforeKill);
}

// Adds area hands to the pack enemy's scene. Blasts are called directly on the hand and take no
// game time, so a test decides separately how many steps strike and how many seconds pass
// afterwards.
class AreaHands : public PackEnemyFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, before this fixture creates objects of its own.
        PackEnemyFixture::SetUp();
        bubbleModel = Engine::GameObject::Create("BubbleModel");
        // The model is only a template for copies and stays inactive. A search that includes
        // inactive objects still finds it next to the copies.
        bubbleModel->SetActive(false);
        bubbleModel->AddComponent<Hands::AirBubble>();
    }

    // A hand 1.5 units up facing +z, sweeping a sphere of radius 1 twelve units ahead.
    template <class Hand>
    Hand* MakeAreaHand(const Data::Hands::AreaHandConfig& config, Engine::LayerMask layers = HandLayers()) {
        Engine::ObjectTreeBuild build;
        Engine::GameObject* model = Engine::GameObject::Create("AreaHand");
        model->transform()->SetPosition({0, 1.5f, 0});
        auto* detector = Engine::GameObject::Create("Detector", model->transform())
                             ->AddComponent<Hands::Detection::SphereCastDetector>();
        detector->SetRadius(1);
        detector->SetMaxDistance(12);
        detector->SetLayers(layers);
        Hand* hand = model->AddComponent<Hand>();
        // The configuration is passed by address. The tests keep theirs static, so the address
        // stays valid after the test body returns and the scene is torn down.
        hand->SetUp(&config, detector);
        // Compiled only for the air hand, so the helper also works for hand classes that take no
        // bubble template.
        if constexpr (std::is_same_v<Hand, Hands::AirHand>) hand->SetBubbleTemplate(bubbleModel);
        return hand;
    }
    // `steps` blast steps of `dt` seconds, without frames between them.
    void Blast(Hands::AreaHand& hand, int steps = 1, float dt = 0.02f) {
        // Calls the aim step alone, without StartAiming or EndAiming. As no frame runs, the clock
        // stands still and nothing moves between the steps.
        for (int i = 0; i < steps; ++i) hand.TakeAim(aim, dt);
    }

    Engine::GameObject* bubbleModel = nullptr;
};

// The three parts span x from -0.55 to 0.55, inside the sphere of radius 1, so one sweep meets
// them all. Each has its own body and can show its own push, while the damage goes to the prop
// they all belong to.
TEST_F(AreaHands, ATargetSweptWithSeveralCollidersIsDamagedOnceButEveryColliderIsPushed) {
    // The enemy is removed so that the prop is the target under test.
    Engine::Destroy(enemy->gameObject());
    Prop* prop = MakeProp({0, 1.5f, 6}, TargetType::Obstacle, false, {0.2f, 0.2f, 0.2f});
    std::vector<Engine::Rigidbody*> parts;
    for (float x : {-0.4f, 0.0f, 0.4f}) {
        Engine::GameObject* part = Engine::GameObject::Create("Part", prop->transform());
        part->SetLayer(kObstacle);
        part->transform()->SetLocalPosition({x, 0, 0.5f});
        part->AddComponent<Engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
        auto* body = part->AddComponent<Engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetMass(1);
        parts.push_back(body);
    }
    static Data::Hands::AreaHandConfig config;
    Configure(config, 50);
    auto* hand = MakeAreaHand<Hands::AreaHand>(config, Engine::LayerMask::All());
    Blast(*hand);
    ASSERT_EQ(prop->damages.size(), 1u);
    // Damage is set per second, so one step of 0.02 s at 50 takes 1 point. Counting it per
    // collider would leave several entries in the list.
    EXPECT_NEAR(prop->damages[0], 50 * 0.02f, 1e-5f);
    EXPECT_EQ(prop->lastElement, ElementType::Air);
    EXPECT_EQ(prop->effects.size(), 1u);
    // The blast ran no frame, so the physics is stepped by hand for the push to show up as
    // velocity.
    Engine::Physics::Simulate(0.02f);
    for (Engine::Rigidbody* body : parts)
        EXPECT_GT(body->velocity().z, 0.1f) << "every part is blown along +z";
}

// Facing +z, the forward axis (0, 0, 1) becomes (1, 0, 0) once x and z are exchanged. Turned by 90
// degrees, the forward axis (1, 0, 0) becomes (0, 0, 1). Two directions are needed to tell this
// from a spin about a fixed axis.
TEST_F(AreaHands, TheTorqueSpinsACrateAboutTheForwardAxisWithItsXAndZExchanged) {
    Engine::Destroy(enemy->gameObject());
    struct Case {
        float yaw;
        Engine::Vector3 spinAxis;
    };
    for (Case c : {Case{0, {1, 0, 0}}, Case{90, {0, 0, 1}}}) {
        SCOPED_TRACE(c.yaw);
        // The crate sits at the hand's own position, so the sweep can reach it whichever way the
        // hand is turned.
        Prop* crate = MakeProp({0, 1.5f, 0}, TargetType::Obstacle, true);
        static Data::Hands::AreaHandConfig config;
        // Damage and push are zero, which leaves the torque as the only source of spin.
        Configure(config, 0, 10, 0);
        auto* hand = MakeAreaHand<Hands::AreaHand>(config, Engine::LayerMask::All());
        hand->transform()->SetRotation(Engine::Quaternion::Euler(0, c.yaw, 0));
        Blast(*hand);
        Engine::Physics::Simulate(0.02f);
        Engine::Vector3 spin = crate->gameObject()->GetComponent<Engine::Rigidbody>()->angularVelocity();
        EXPECT_GT(Engine::Vector3::Dot(spin, c.spinAxis), 0.01f);
        // Takes away the part of the spin along the expected axis; what remains would be spin
        // about another axis and must be almost nothing.
        EXPECT_NEAR((spin - c.spinAxis * Engine::Vector3::Dot(spin, c.spinAxis)).magnitude(), 0, 1e-4f);
        Engine::Destroy(hand->gameObject());
        Engine::Destroy(crate->gameObject());
        // Runs a frame after the destruction so that the next case does not meet this crate at the
        // same place.
        harness.Frame();
    }
}

// The enemy starts just above the threshold, at 31 % against 30 %, so the blasts themselves have
// to carry it across. At 10 damage a second a step takes 0.2, and the limit of 500 steps keeps the
// loop from running forever if no bubble comes.
TEST_F(AreaHands, AnAirBlastBubblesAnEnemyOnceItsHealthFallsToTheFractionAndItDiesAfterTheDelay) {
    static Data::Hands::AirHandConfig config;
    ConfigureAir(config, 10, 0.3f, 1.5f);
    auto* hand = MakeAreaHand<Hands::AirHand>(config);
    enemy->TakeDamage(enemy->MaxHealth() * 0.69f, ElementType::Other);  // 31 % left
    const float threshold = 0.3f * enemy->MaxHealth();
    int steps = 0;
    while (!enemy->IsBubbled() && steps < 500) {
        float before = enemy->CurrentHealth();
        Blast(*hand);
        ++steps;
        // The check follows the damage: the step that crosses the fraction also bubbles.
        EXPECT_EQ(enemy->IsBubbled(), enemy->CurrentHealth() <= threshold) << "step " << steps;
        if (enemy->IsBubbled()) {
            // Together with the check above, this shows that the bubble came on the crossing step
            // itself and not a step late.
            EXPECT_GT(before, threshold);
        }
    }
    ASSERT_TRUE(enemy->IsBubbled());
    EXPECT_TRUE(enemy->IsFlying());
    EXPECT_TRUE(enemy->IsAlive());
    // Further blasts never wrap it twice.
    Blast(*hand, 10);
    float spineHeight = Spine().y;
    // The blasts took no game time, so the delay of 1.5 s is measured by these waits: after 1.2 s
    // the enemy still lives, after 1.7 s it is dead. At 2 m/s it could rise 2.4 units by the first
    // check, so 1.5 leaves a margin.
    harness.Seconds(1.2);
    EXPECT_TRUE(enemy->IsAlive());
    EXPECT_GT(Spine().y, spineHeight + 1.5f) << "it floats up";
    harness.Seconds(0.5);
    EXPECT_FALSE(enemy->IsAlive());
}

TEST_F(AreaHands, TheBubbleFollowsTheEnemysSpineUntilTheCleanup) {
    static Data::Hands::AirHandConfig config;
    // A fraction of 1 lets an enemy at full health be bubbled by a blast without damage. The delay
    // of 5 s keeps it alive for the whole test.
    ConfigureAir(config, 0, 1.0f, 5.0f);
    auto* hand = MakeAreaHand<Hands::AirHand>(config);
    Blast(*hand, 5);
    ASSERT_TRUE(enemy->IsBubbled());
    harness.Seconds(0.5);
    std::vector<Hands::AirBubble*> bubbles = Engine::FindObjectsOfType<Hands::AirBubble>();
    ASSERT_EQ(bubbles.size(), 1u) << "one bubble, however many blasts";
    Hands::AirBubble* bubble = bubbles[0];
    EXPECT_EQ(bubble->EnemyBody(), enemy->Body());
    Engine::Transform* spine = enemy->Body()->MiddleSpineTransform();
    // Placed in the last physics step, before the spine moved on in it.
    TestSupport::ExpectNear(bubble->transform()->position(), spine->position() - spine->up() * 0.5f, 0.15f);
    // The bubble has to be given back while the signal is being fired, as no frame runs before the
    // checks.
    SignalsFramework::SignalExt::Fire(Data::Hub::Cleanup);
    EXPECT_FALSE(bubble->IsCommissioned());
    EXPECT_FALSE(bubble->gameObject()->activeSelf());
}

// Here the blast strikes during the cleanup instead of before it. The enemy still counts as
// bubbled, but the copy made for it must end up inactive and tied to no body.
TEST_F(AreaHands, ABubbleTakenDuringTheCleanupStaysInItsPool) {
    static Data::Hands::AirHandConfig config;
    ConfigureAir(config, 0, 1.0f, 5.0f);
    auto* hand = MakeAreaHand<Hands::AirHand>(config);
    TestSupport::CleanupSpawner::Take([&] { Blast(*hand); });
    SignalsFramework::SignalExt::Fire(Data::Hub::Cleanup);
    EXPECT_TRUE(enemy->IsBubbled());
    // Passing true includes inactive objects, without which neither the model nor the returned
    // copy would be found.
    std::vector<Hands::AirBubble*> bubbles = Engine::FindObjectsOfType<Hands::AirBubble>(true);
    ASSERT_EQ(bubbles.size(), 2u);  // the model and the copy the pool made
    for (Hands::AirBubble* bubble : bubbles) {
        EXPECT_FALSE(bubble->IsCommissioned());
        EXPECT_FALSE(bubble->gameObject()->activeSelf());
        EXPECT_EQ(bubble->EnemyBody(), nullptr);
    }
}

// Each step adds 0.3 * 0.02 = 0.006, so 100 steps give 0.6. Adding it once per bone swept would
// fill the enemy far sooner.
TEST_F(AreaHands, APumpedEnemyInflatesStepByStepThenFloatsAwayAndDies) {
    static Data::Hands::PumpHandConfig config;
    Configure(config, 0);
    SetField(config, "_flyAscentSpeed", 3.0f);
    auto* hand = MakeAreaHand<Hands::PumpHand>(config);
    Blast(*hand, 100);  // 2 s of the default 0.3 per second: one inflation per step, however many bones
    EXPECT_NEAR(enemy->PumpPower(), 0.6f, 1e-4f);
    EXPECT_FALSE(enemy->IsFlying());
    // Counts on from the 100 steps already made. Full inflation needs 1 / 0.006 = 166.7 steps, so
    // the lift comes on step 167.
    int steps = 100;
    while (!enemy->IsFlying() && steps < 400) {
        Blast(*hand);
        ++steps;
    }
    EXPECT_EQ(steps, 167);  // 1 / 0.3 s of pumping
    EXPECT_TRUE(enemy->IsAlive());
    // The configured damage is zero, so the death comes from the flight, between 1.9 and 2.1 s
    // after the lift.
    harness.Seconds(1.9);
    EXPECT_TRUE(enemy->IsAlive());
    harness.Seconds(0.2);
    EXPECT_FALSE(enemy->IsAlive());
}

// 200 steps of 0.006 come to 1.2, more than the 167 steps that lift an unfrozen enemy. The power
// is therefore checked as at least 1, and only the freezing holds the enemy down.
TEST_F(AreaHands, AFrozenEnemyIsStillPumpedButNeverLifted) {
    static Data::Hands::PumpHandConfig config;
    Configure(config, 0);
    auto* hand = MakeAreaHand<Hands::PumpHand>(config);
    enemy->SetIcePower(1);
    ASSERT_TRUE(enemy->IsFrozen());
    Blast(*hand, 200);
    EXPECT_GE(enemy->PumpPower(), 1.0f);
    EXPECT_FALSE(enemy->IsFlying());
}

// The helper accepts any area configuration, so the mismatch compiles and has to be caught when
// the hand is set up. A refused hand is left with no configuration and an empty id.
TEST_F(AreaHands, AConfigurationOfAnotherClassIsRefused) {
    static Data::Hands::AreaHandConfig plain;
    Configure(plain, 10);
    auto* hand = MakeAreaHand<Hands::PumpHand>(plain);
    EXPECT_EQ(hand->Config(), nullptr);
    EXPECT_EQ(hand->Id(), "");
}

}  // namespace
}  // namespace BeamTest
