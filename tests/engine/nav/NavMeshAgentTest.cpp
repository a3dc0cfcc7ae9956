// Agents steering straight toward their destinations: speed, stopping distance, turning rate,
// stop / warp / path reset, the ground probe, keeping apart, and the frame-loop hook.

#include <gtest/gtest.h>

#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Headless.h"
#include "support/ExpectMath.h"

using namespace Engine;
using TestSupport::ExpectNear;

namespace {

// StepAll names no agent, so each test starts from an empty world; an agent left over could walk
// among the new ones and push them aside.
class Agents : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override {
        // The probe is set on the class, not on an agent, so it is cleared here; otherwise one
        // test's ramp could set heights in the next.
        NavMeshAgent::SetGroundProbe({});
        World::Reset();
    }
    // At the default speed of 2, one 0.1 s step from Run covers 0.2 units, the number behind the
    // positions expected below.
    NavMeshAgent* Make(Vector3 at, float speed = 2, float radius = 0.5f) {
        GameObject* go = GameObject::Create("Agent");
        go->transform()->SetPosition(at);
        auto* a = go->AddComponent<NavMeshAgent>();
        a->SetSpeed(speed);
        a->SetRadius(radius);
        return a;
    }
    static void Run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) NavMeshAgent::StepAll(dt);
    }
};

TEST_F(Agents, WalkAtSpeedAndStandAtTheStoppingDistance) {
    NavMeshAgent* a = Make({0, 1, 0});
    // Stopping 1 short of z = 10 means z = 9, reached after 45 steps of 0.2.
    a->SetStoppingDistance(1);
    ASSERT_TRUE(a->SetDestination({0, 0, 10}));
    Run(1);
    ExpectNear(a->position(), {0, 1, 0.2f});  // horizontal only: it keeps its height
    ExpectNear(a->velocity(), {0, 0, 2});
    Run(100);
    ExpectNear(a->position(), {0, 1, 9});
    ExpectNear(a->velocity(), Vector3::zero());
    EXPECT_TRUE(a->hasPath());
    // Measured on the ground plane: the agent stands 1 above its destination, so a straight 3D
    // distance would be about 1.41.
    EXPECT_NEAR(a->remainingDistance(), 1, 1e-4f);
}

TEST_F(Agents, TurnTowardTheWayTheyWalkAtTheirAngularSpeed) {
    NavMeshAgent* a = Make({0, 0, 0});
    a->SetAngularSpeed(15);
    a->SetDestination({10, 0, 0});  // 90 degrees to the right of its forward
    Run(10);                        // one second
    EXPECT_NEAR(a->transform()->eulerAngles().y, 15, 0.01f);
    ExpectNear(a->position(), {2, 0, 0});  // it walks straight there while it turns
}

TEST_F(Agents, StoppedWarpedResetAndDisabledAgentsStand) {
    NavMeshAgent* a = Make({0, 0, 0});
    a->SetDestination({0, 0, 10});
    // Stopping keeps the destination: once the flag is cleared the agent walks on without a new
    // SetDestination.
    a->SetIsStopped(true);
    Run(5);
    ExpectNear(a->position(), Vector3::zero());
    a->SetIsStopped(false);
    Run(1);
    ExpectNear(a->position(), {0, 0, 0.2f});

    a->Warp({5, 0, 5});
    EXPECT_FALSE(a->hasPath());
    Run(5);
    ExpectNear(a->position(), {5, 0, 5});

    a->SetDestination({5, 0, 9});
    a->ResetPath();
    Run(5);
    ExpectNear(a->position(), {5, 0, 5});

    a->SetEnabled(false);
    EXPECT_FALSE(a->SetDestination({0, 0, 0}));
    EXPECT_FALSE(a->hasPath());
}

TEST_F(Agents, FollowTheGroundProbe) {
    NavMeshAgent::SetGroundProbe([](Vector3 p) -> std::optional<float> {
        if (p.z > 5) return std::nullopt;  // off the ground: keep the height
        return 0.1f * p.z;                 // a ramp
    });
    NavMeshAgent* a = Make({0, 0, 0});
    a->SetDestination({0, 0, 8});
    Run(10);
    ExpectNear(a->position(), {0, 0.2f, 2});
    // Forty more steps are enough for the remaining 6; the height stays at 0.5, the ramp's value
    // at z = 5, where the probe stops answering.
    Run(40);
    ExpectNear(a->position(), {0, 0.5f, 8});
}

TEST_F(Agents, KeepApartAndWalkersGiveWayToStandingAgents) {
    NavMeshAgent* standing = Make({0, 0, 10}, 2, 0.5f);
    // The walkers start 0.4 apart although their radii add up to 0.8, so they must first be pushed
    // out of each other.
    NavMeshAgent* a = Make({-0.2f, 0, 0}, 2, 0.4f);
    NavMeshAgent* b = Make({0.2f, 0, 0}, 2, 0.4f);
    a->SetDestination({0, 0, 10});
    b->SetDestination({0, 0, 10});
    Run(80);
    auto flat = [](Vector3 p, Vector3 q) { return Vector3::Distance({p.x, 0, p.z}, {q.x, 0, q.z}); };
    // The smallest gaps are sums of radii: 0.4 + 0.4 between the walkers and 0.4 + 0.5 to the
    // standing agent.
    EXPECT_GE(flat(a->position(), b->position()), 0.8f - 1e-3f);
    EXPECT_GE(flat(a->position(), standing->position()), 0.9f - 1e-3f);
    EXPECT_GE(flat(b->position(), standing->position()), 0.9f - 1e-3f);
    ExpectNear(standing->position(), {0, 0, 10});  // never shoved by the walkers
}

TEST(AgentLoop, AgentsMoveInTheFrameLoop) {
    Testing::Headless engine;
    GameObject* go = GameObject::Create("Agent");
    auto* a = go->AddComponent<NavMeshAgent>();
    a->SetSpeed(3);
    a->SetDestination({0, 0, 100});
    engine.Seconds(1.0);
    // The tolerance of 0.06 is what the agent walks in 0.02 s at speed 3.
    EXPECT_NEAR(a->position().z, 3.0f, 0.06f);
}

}  // namespace
