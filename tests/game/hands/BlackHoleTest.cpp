// The black hole beam on an enemy of the default pack: the ground hole grows with the power, opens
// the sky hole ahead of the camera at full power, swallows the enemy and throws it out to die; a
// beam that moves away lets the hole shrink back into its pool.

#include <gtest/gtest.h>

#include <cmath>

#include "PackEnemyFixture.h"
#include "engine/render/Camera.h"
#include "game/frame/DynamicObjectsHandler.h"
#include "game/frame/Hub.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/frame/SignalExt.h"
#include "game/hands/BlackHole.h"
#include "game/hands/ElementBeamHands.h"
#include "support/CleanupSpawner.h"
#include "support/FieldSet.h"

namespace BeamTest {
namespace {

using Data::Elements::ElementEffect;
using Data::Elements::ElementType;

class BlackHoles : public PackEnemyFixture {
protected:
    void SetUp() override {
        PackEnemyFixture::SetUp();
        Engine::GameObject* camera = Engine::GameObject::Create("MainCamera");
        camera->SetTag(Engine::Camera::MainCameraTag);
        camera->transform()->SetPosition({0, 1.7f, 0});
        camera->AddComponent<Engine::Camera>();
        config.SetIdentityAndName("BlackHoleHand", "Black Hole");
        config.SetDamage(0, 0, 0, ElementEffect{ElementType::Dark, 1, 0, false});
        // Steps run without physics between them here, so pushes would pile up into one blow.
        config.SetPush(0, 0);
        hand = MakeHand<Hands::BlackHoleHand>(config, HandLayers());
    }
    // `steps` beam steps on the enemy's spine, 0.02 s each, without frames between them.
    void Charge(int steps) {
        for (int i = 0; i < steps; ++i) Step(*hand, Spine());
    }
    Hands::BlackHole* Hole() const { return dynamic_cast<Hands::BlackHole*>(enemy->Body()->BlackHole()); }

    Data::Hands::BlackHoleHandConfig config;
    Hands::BlackHoleHand* hand = nullptr;
};

TEST_F(BlackHoles,
       TheGroundHoleGrowsWithThePowerAndAtFullPowerSwallowsTheEnemyWhichReappearsInTheSkyAndDies) {
    Charge(50);  // 1 s of the default 0.5 per second
    EXPECT_NEAR(enemy->BlackHolePower(), 0.5f, 1e-4f);
    Hands::BlackHole* hole = Hole();
    ASSERT_NE(hole, nullptr);
    EXPECT_NEAR(hole->InputHole()->localScale().x, 0.5f, 1e-4f);
    EXPECT_NEAR(hole->InputHole()->position().y, 0, 0.01f) << "on the ground under the enemy";
    EXPECT_FALSE(hole->OutputHole()->gameObject()->activeSelf());
    EXPECT_FALSE(hole->IsActivated());

    Charge(51);  // 2 s in all (and a step for the float sum's shortfall): full power
    ASSERT_TRUE(hole->IsActivated());
    EXPECT_TRUE(enemy->IsInBlackHole());
    // The sky hole: 20 ahead of the camera and 5 above it, at most 3 to either side.
    Engine::Vector3 out = hole->OutputHole()->position();
    EXPECT_NEAR(out.z, 20, 1e-3f);
    EXPECT_NEAR(out.y, 1.7f + 5, 1e-3f);
    EXPECT_LE(std::fabs(out.x), 3.0f);

    bool swallowed = false, reappeared = false;
    for (int frame = 0; frame < 600 && !reappeared; ++frame) {
        harness.Frame();
        swallowed = swallowed || !enemy->gameObject()->activeSelf();
        reappeared = swallowed && enemy->gameObject()->activeSelf();
    }
    ASSERT_TRUE(reappeared);
    EXPECT_LT((enemy->Body()->RootBone()->Position() - out).magnitude(), 1.5f)
        << "thrown out of the sky hole";
    EXPECT_TRUE(enemy->IsAlive());
    harness.Seconds(1.4);
    EXPECT_FALSE(enemy->IsAlive());
    EXPECT_FALSE(hole->IsCommissioned()) << "both holes shrank and it went back to its pool";
}

TEST_F(BlackHoles, ABeamMovedAwayDrainsThePowerAndTheHoleShrinksBackIntoItsPool) {
    Charge(50);
    Hands::BlackHole* hole = Hole();
    ASSERT_NE(hole, nullptr);
    harness.Seconds(0.3 + 0.5);  // the drain waits 0.3 s, then takes 0.5 per second
    EXPECT_LT(hole->InputHole()->localScale().x, 0.35f);
    EXPECT_GT(hole->InputHole()->localScale().x, 0.1f);
    harness.Seconds(0.6);
    EXPECT_EQ(enemy->BlackHolePower(), 0);
    EXPECT_FALSE(hole->IsCommissioned());
    EXPECT_FALSE(hole->gameObject()->activeSelf());
    EXPECT_EQ(enemy->Body()->BlackHole(), nullptr);
    // Charged again, the enemy gets a hole of its own from the pool.
    Charge(10);
    EXPECT_NEAR(enemy->BlackHolePower(), 0.1f, 1e-4f);
    ASSERT_NE(Hole(), nullptr);
    EXPECT_EQ(Hole()->GetTarget(), enemy);
}

TEST_F(BlackHoles, WithNoGroundWithinReachTheHoleWaitsAtTheEndOfTheRay) {
    Charge(5);
    Hands::BlackHole* hole = Hole();
    ASSERT_NE(hole, nullptr);
    TestSupport::SetField(*hole, "_groundLayers", Engine::LayerMask());
    hole->SetTarget(enemy);
    Engine::Vector3 root = enemy->Body()->RootBone()->Position();
    EXPECT_NEAR((hole->InputHole()->position() - (root - Engine::Vector3(0, 5, 0))).magnitude(), 0, 1e-3f);
}

TEST_F(BlackHoles, AHoleTakenDuringTheCleanupStaysInItsPoolAndTheEnemyGetsNone) {
    TestSupport::CleanupSpawner::Take([this] { Charge(5); });
    SignalsFramework::SignalExt::Fire(Data::Hub::Cleanup);
    EXPECT_GT(enemy->BlackHolePower(), 0);
    EXPECT_EQ(Hole(), nullptr);
    for (Hands::BlackHole* hole : Engine::FindObjectsOfType<Hands::BlackHole>(true)) {
        EXPECT_FALSE(hole->IsCommissioned());
        EXPECT_FALSE(hole->gameObject()->activeSelf());
    }
}

}  // namespace
}  // namespace BeamTest
