// The module passes of a steady frame (navigation agents walking and keeping apart, animators
// crossing their clips' events, skeleton poses, particle systems emitting and retiring particles)
// do not touch the heap. Counted by this executable's global operator new.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidPose.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/testing/Headless.h"

long AllocationCount();  // AllocationTest.cpp

using namespace Engine;

TEST(Allocation, SteadyModulePassesAllocateNothing) {
    Testing::Headless h;
    AnimatorController controller;
    controller.parameters = {{"IsMoving", AnimatorParameterType::Bool, true}};
    controller.states = {{"Idle", 1, {"idle", 1, true, "Idle", {}}},
                         {"Walk", 1, {"walk", 0.5f, true, "Walk", {{0.25f, "Step"}}}}};
    controller.transitions = {{"Idle", "Walk", {{"IsMoving", AnimatorConditionMode::If}}, false, 1, 0.2f}};
    int steps = 0;
    std::vector<Disposable> subs;
    for (int i = 0; i < 20; ++i) {
        GameObject* go = GameObject::Create("Walker");
        go->transform()->SetPosition({static_cast<float>(i % 5), 0, static_cast<float>(i / 5)});
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->SetDestination({0, 0, 1000});
        auto* animator = go->AddComponent<Animator>();
        animator->SetController(&controller);
        subs.push_back(animator->Events().Subscribe([&](const AnimationEventInfo&) { ++steps; }));
        auto* pose = go->AddComponent<HumanoidPose>();
        pose->SetAnimator(animator);
        pose->SetBone(HumanBone::Hips, GameObject::Create("Hips", go->transform())->transform());
        go->AddComponent<ParticleSystem>()->SetStartLifetime(1.0f);
    }
    h.Frames(120);  // warm up: lists, snapshots and particle buffers reach their working sizes
    long before = AllocationCount();
    int stepsBefore = steps;
    h.Frames(120);
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_GT(steps, stepsBefore);  // the passes did run
}
