// The two locomotions: on the navigation agent and on the enemy's own rigid body.

#include "tests/game/enemies/EnemyFixture.h"

namespace EnemyTest {
namespace {

class Movement : public EnemyFixture {};

TEST_F(Movement, NavigationSetDestinationWaitsForMoveAndArrivesWithinTheBand) {
    EnemyParts e = Build({.stoppingDistance = 1});
    e.movement->SetDestination({0, 0, 6});
    game.Seconds(0.5);
    EXPECT_FALSE(e.movement->IsMoving.Value());
    EXPECT_NEAR(e.movement->Position().z, 0, 1e-4f);
    e.movement->Move();
    game.Seconds(0.5);
    EXPECT_GT(e.movement->Position().z, 0.5f);
    game.Seconds(3);
    EXPECT_TRUE(e.movement->DestReached());
    // It stops as soon as it is within stop + radius + 0.08, short of the agent's own stop.
    float d = 6 - e.movement->Position().z;
    EXPECT_LE(d, 1.58f);
    EXPECT_GT(d, 1.5f);
}

TEST_F(Movement, NavigationSpeedModifierReachesTheAgentAtOnce) {
    EnemyParts e = Build({.maxSpeed = 2});
    e.movement->SetSpeedModifier(0.6f);
    EXPECT_FLOAT_EQ(e.agent->speed(), 1.2f);
    EXPECT_FLOAT_EQ(e.movement->CurrentSpeed(), 1.2f);
}

TEST_F(Movement, NavigationMoveResumesFromWhereTheModelStands) {
    EnemyParts e = Build();
    Transform* model = e.body->ModelRoot();
    e.enemy->Chase({0, 0, 20});
    game.Seconds(0.5);
    e.enemy->StopMovement();
    model->SetPosition({1, 0, 3});  // the body got up somewhere else
    e.enemy->ContinueMovement();
    EXPECT_NEAR(e.agent->position().x, 1, 1e-4f);
    EXPECT_NEAR(model->position().x, 1, 1e-4f);
    EXPECT_TRUE(e.agent->hasPath());
}

TEST_F(Movement, NavigationIgnoresEverythingOnceItsPhysicsIsOff) {
    EnemyParts e = Build();
    e.movement->DisablePhysics();
    EXPECT_FALSE(e.agent->enabled());
    e.movement->SetDestination({0, 0, 5});
    e.movement->Move();
    EXPECT_FALSE(e.movement->HasDestination());
    EXPECT_FALSE(e.movement->IsMoving.Value());
}

TEST_F(Movement, PhysicsMovementWalksAtOnceKeepsItsFallAndArrivesAtTheStoppingDistance) {
    EnemyParts e = Build({.at = {0, 2, 0}, .physicsMovement = true, .maxSpeed = 2, .stoppingDistance = 1});
    e.movement->SetDestination({0, 0, 10});
    EXPECT_TRUE(e.movement->IsMoving.Value());
    game.Seconds(0.3);
    // Walking forward while it still drops onto the floor.
    EXPECT_NEAR(e.rootBody->velocity().z, 2, 0.05f);
    EXPECT_LT(e.rootBody->velocity().y, -1);
    e.movement->SetSpeedModifier(0.5f);
    game.Seconds(0.1);
    EXPECT_NEAR(e.rootBody->velocity().z, 1, 0.05f);
    game.Seconds(15);
    EXPECT_TRUE(e.movement->DestReached());
    EXPECT_LE(Vector3::Distance(e.rootBody->position(), {0, 0, 10}), 1.0f + 0.05f);
    EXPECT_NEAR(e.rootBody->transform()->forward().z, 1, 1e-3f);  // turned toward where it walked
    e.movement->DisablePhysics();
    EXPECT_TRUE(e.rootBody->isKinematic());
    e.movement->Move();  // still accepted
    EXPECT_TRUE(e.movement->IsMoving.Value());
}

}  // namespace
}  // namespace EnemyTest
