// An animator playing a small controller (idle, walk, a throw with its release event, melting):
// parameters by name and by the fixed hash, triggers that latch until a transition uses them, exit
// times, events at set times of a state, speed, override controllers and the frame-loop hook.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidPose.h"
#include "engine/core/Log.h"
#include "engine/testing/Headless.h"
#include "support/ExpectMath.h"

using namespace Engine;

namespace {

AnimatorController MakeController() {
    AnimatorController c;
    c.parameters = {{"IsMoving", AnimatorParameterType::Bool, false},
                    {"IsMelting", AnimatorParameterType::Bool, false},
                    {"Attack", AnimatorParameterType::Trigger, false}};
    c.states = {{"Idle", 1, {"idle", 2.0f, true, "Idle", {}}},
                {"Walk", 1, {"walk", 0.8f, true, "Walk", {{0.4f, "Step"}}}},
                {"Throw", 1, {"throw", 0.6f, false, "Attack", {{0.3f, "Throw"}}}},
                {"Melt", 1, {"melt", 1.0f, false, "Melt", {}}}};
    c.transitions = {{"Idle", "Walk", {{"IsMoving", AnimatorConditionMode::If}}, false, 1, 0.2f},
                     {"Walk", "Idle", {{"IsMoving", AnimatorConditionMode::IfNot}}, false, 1, 0.2f},
                     {"*", "Melt", {{"IsMelting", AnimatorConditionMode::If}}, false, 1, 0},
                     {"*", "Throw", {{"Attack", AnimatorConditionMode::If}}, false, 1, 0},
                     {"Throw", "Idle", {}, true, 1.0f, 0}};
    return c;
}

class AnimatorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        controller = MakeController();
        animator = GameObject::Create("Model")->AddComponent<Animator>();
        animator->SetController(&controller);
        sub = animator->Events().Subscribe([this](const AnimationEventInfo& e) {
            events.push_back(std::string(e.function) + "@" + std::to_string(frame));
        });
    }
    void TearDown() override {
        sub.Dispose();
        World::Reset();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i, ++frame) animator->Advance(0.1f);
    }
    AnimatorController controller;
    Animator* animator = nullptr;
    std::vector<std::string> events;
    Disposable sub;
    int frame = 0;
};

TEST(AnimatorHash, IsFnv1aOfTheName) {
    // Hashes are stored with designer data, so the function may never change.
    EXPECT_EQ(StringToHash("IsMoving"), -478160425);
    EXPECT_EQ(StringToHash("Attack"), -1951845603);
    EXPECT_EQ(StringToHash(""), -2128831035);
}

TEST_F(AnimatorFixture, BoolsByNameAndHashDriveTheStates) {
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetBool(StringToHash("IsMoving"), true);
    EXPECT_TRUE(animator->GetBool("IsMoving"));
    Run(1);
    EXPECT_TRUE(animator->IsInState("Walk"));
    EXPECT_EQ(animator->previousState()->name, "Idle");  // cross-fading out of idle
    Run(2);
    EXPECT_EQ(animator->previousState(), nullptr);  // 0.2 s fade done
    animator->SetBool("IsMoving", false);
    Run(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorFixture, TriggerLatchesUntilUsedAndTheThrowReleasesAtItsTime) {
    animator->SetTrigger("Attack");
    animator->SetTrigger("Attack");  // still one throw
    Run(1);                          // frame 0: enters Throw, t = 0.1
    EXPECT_TRUE(animator->IsInState("Throw"));
    Run(6);  // the release at 0.3 s is reached in frame 2; the clip ends at 0.6 s, then back to idle
    EXPECT_EQ(events, (std::vector<std::string>{"Throw@2"}));
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorFixture, SpeedScalesTimeAndZeroFreezes) {
    animator->SetTrigger("Attack");
    animator->SetSpeed(0.5f);
    Run(6);  // 0.05 s per frame: the release comes in frame 5
    EXPECT_EQ(events, (std::vector<std::string>{"Throw@5"}));
    animator->SetSpeed(0);
    float t = animator->stateTime();
    Run(10);
    EXPECT_FLOAT_EQ(animator->stateTime(), t);
    EXPECT_TRUE(animator->IsInState("Throw"));
}

TEST_F(AnimatorFixture, LoopingClipsFireTheirEventsEveryCycle) {
    animator->SetBool("IsMoving", true);
    Run(17);  // walking from frame 0: steps at 0.4 s and 1.2 s of the state
    EXPECT_EQ(events, (std::vector<std::string>{"Step@3", "Step@11"}));
}

TEST_F(AnimatorFixture, AnyStateTransitionsWinAndNeverReenterTheirTarget) {
    animator->SetBool("IsMoving", true);
    animator->SetBool("IsMelting", true);
    Run(1);
    EXPECT_TRUE(animator->IsInState("Melt"));
    Run(5);
    EXPECT_TRUE(animator->IsInState("Melt"));
    EXPECT_NEAR(animator->stateTime(), 0.6f, 1e-5f);  // not restarted each frame
}

TEST_F(AnimatorFixture, OverrideControllerSwapsClipsAndKeepsState) {
    animator->SetBool("IsMoving", true);
    Run(2);
    AnimatorOverrideController shield;
    shield.controller = &controller;
    shield.overrides = {{"walk", {"shieldWalk", 1.6f, true, "Walk", {{1.0f, "Step"}}}}};
    EXPECT_TRUE(shield.Problems().empty());
    animator->SetController(&shield);
    EXPECT_TRUE(animator->IsInState("Walk"));
    EXPECT_TRUE(animator->GetBool("IsMoving"));
    EXPECT_FLOAT_EQ(animator->currentClip()->length, 1.6f);
    Run(10);  // state time 0.2 -> 1.2: the override's step at 1.0 s
    EXPECT_EQ(events, (std::vector<std::string>{"Step@9"}));

    shield.overrides[0].original = "swim";
    EXPECT_EQ(shield.Problems().size(), 1u);
}

TEST_F(AnimatorFixture, UnknownParametersWarnOnceAndChangeNothing) {
    MemorySink log;
    animator->SetBool("IsFlying", true);
    animator->SetBool("IsFlying", true);
    animator->SetTrigger("IsMoving");  // a bool, not a trigger
    EXPECT_EQ(log.Count(LogLevel::Warning, "Animator:: Parameter 'IsFlying' does not exist."), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "'IsMoving'"), 1);
    EXPECT_FALSE(animator->GetBool("IsFlying"));
    EXPECT_FALSE(animator->GetBool("IsMoving"));
}

TEST(AnimatorController, ProblemsNameWhatIsBroken) {
    AnimatorController c = MakeController();
    EXPECT_TRUE(c.Problems().empty());
    c.transitions.push_back({"Idle", "Fly", {{"IsFlying", AnimatorConditionMode::If}}, false, 1, 0});
    c.states.push_back(c.states[0]);
    auto problems = c.Problems();
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("\"Idle\" is defined twice"), std::string::npos);
    EXPECT_NE(problems[1].find("unknown state \"Fly\""), std::string::npos);
    EXPECT_NE(problems[2].find("unknown parameter \"IsFlying\""), std::string::npos);
}

TEST(AnimatorLoop, EnabledAnimatorsAdvanceInTheFrameLoopAndPoseTheSkeleton) {
    Testing::Headless engine;
    AnimatorController controller = MakeController();
    GameObject* model = GameObject::Create("Model");
    auto* animator = model->AddComponent<Animator>();
    animator->SetController(&controller);
    GameObject* hips = GameObject::Create("Hips", model->transform());
    GameObject* leftLeg = GameObject::Create("LeftUpperLeg", hips->transform());
    GameObject* rightLeg = GameObject::Create("RightUpperLeg", hips->transform());
    auto* pose = model->AddComponent<HumanoidPose>();
    pose->SetAnimator(animator);
    pose->SetBone(HumanBone::Hips, hips->transform());
    pose->SetBone(HumanBone::LeftUpperLeg, leftLeg->transform());
    pose->SetBone(HumanBone::RightUpperLeg, rightLeg->transform());

    animator->SetBool("IsMoving", true);
    engine.Seconds(1.0);  // fade over; about a quarter into the second stride (0.8 s clip)
    ASSERT_TRUE(animator->IsInState("Walk"));
    float phase = animator->normalizedTime() - std::floor(animator->normalizedTime());
    float expected = pose->walkSwing() * std::sin(2 * Mathf::PI * phase);
    EXPECT_NEAR(leftLeg->transform()->localEulerAngles().x, expected < 0 ? expected + 360 : expected, 0.05f);
    // The legs swing in opposite directions.
    Vector3 l = leftLeg->transform()->localRotation() * Vector3::forward();
    Vector3 r = rightLeg->transform()->localRotation() * Vector3::forward();
    EXPECT_NEAR(l.y, -r.y, 1e-4f);
    EXPECT_GT(std::fabs(l.y), 0.1f);

    // A disabled animator holds its time.
    animator->SetEnabled(false);
    float t = animator->stateTime();
    engine.Frames(10);
    EXPECT_FLOAT_EQ(animator->stateTime(), t);
}

}  // namespace
