// The finish celebration and the rig around it: finish animations play on PlayFinishAnimation and
// announce FinishAnimationStarted at once, the finish camera takes over the main camera while it is
// shown, and the rig slides its hands away at the finish and back when the next level is generated.

#include <gtest/gtest.h>

#include "LevelRunFixture.h"
#include "engine/anim/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/levels/FinishAnimation.h"
#include "game/levels/LevelData.h"
#include "game/levels/VirtualCamera.h"
#include "support/ProfileFixture.h"

namespace LevelRunTest {
namespace {

using Data::Hub;
using SignalsFramework::SignalExt::Fire;

// Builds finish animations in code beside a running level rig and drives both through hub signals.
// PlayFinishAnimation shows the character and the camera pose and is answered at once by
// FinishAnimationStarted, which in turn sends the rig's hands away; LevelGenerationStarted brings
// them back. What has to happen inside the signal call is checked before a frame runs, while
// animators, particles, the main camera and the slide are checked after stepping time.
class Finish : public ::testing::Test {
protected:
    // Declared first, so it is constructed before the profile, recorder and run and destroyed
    // after them.
    TestSupport::GameHarness game;
    TestSupport::ProfileFixture profile;
    TestSupport::SignalRecorder signals;
    LevelRun run;

    // The character idles until "Reset" sends it dancing.
    Engine::AnimatorController dance;
    void SetUp() override {
        dance.parameters = {{"Reset", Engine::AnimatorParameterType::Trigger}};
        dance.states = {{"Idle", 1, {"idle"}}, {"Dance", 1, {"dance"}}};
        dance.transitions = {{"*", "Dance", {{"Reset"}}}};
    }

    struct Built {
        Envirnoment::FinishAnimation* animation;
        Engine::GameObject* character;
        Engine::GameObject* cameraPose;
        Engine::Animator* animator;
        Engine::ParticleSystem* burst;
        Engine::Animator* extra;
    };
    template <class Animation = Envirnoment::FinishAnimation>
    Built MakeFinish(Engine::Vector3 cameraAt) {
        // Open until the function returns, so the fields below are filled while the build is still
        // going on.
        Engine::ObjectTreeBuild build;
        Engine::GameObject* root = Engine::GameObject::Create("Finish");
        Engine::GameObject* character = Engine::GameObject::Create("Character", root->transform());
        auto* animator = character->AddComponent<Engine::Animator>();
        // The controller is passed by address; as a fixture member it outlives the animators of
        // every finish built here.
        animator->SetController(&dance);
        Engine::GameObject* pose = Engine::GameObject::Create("FinishCamera", root->transform());
        pose->transform()->SetPosition(cameraAt);
        auto* virtualCamera = pose->AddComponent<Envirnoment::VirtualCamera>();
        auto* burst =
            Engine::GameObject::Create("Burst", root->transform())->AddComponent<Engine::ParticleSystem>();
        // Off, so that a playing burst can only have been started by the finish animation.
        burst->SetPlayOnAwake(false);
        auto* extra =
            Engine::GameObject::Create("Crowd", root->transform())->AddComponent<Engine::Animator>();
        extra->SetController(&dance);
        auto* animation = root->AddComponent<Animation>();
        SetField(*animation, "_animator", animator);
        SetField(*animation, "_character", character);
        SetField(*animation, "_camera", virtualCamera);
        SetField(*animation, "_particlesDelay", 0.5f);
        SetField(*animation, "_particles", std::vector<Engine::Ref<Engine::ParticleSystem>>{burst});
        // Only a win animation is given the extra animator. For the plain type it is built but
        // wired to nothing, which lets the test see that it stays idle.
        if constexpr (std::is_same_v<Animation, Envirnoment::WinAnimation>)
            SetField(*animation, "m_AdditionalAnimations", std::vector<Engine::Ref<Engine::Animator>>{extra});
        return {animation, character, pose, animator, burst, extra};
    }
};

TEST_F(Finish, EveryFinishAnimationPlaysAndAnnouncesAtOnceWithItsBurstsLater) {
    Built a = MakeFinish({0, 2, 30});
    Built b = MakeFinish<Envirnoment::WinAnimation>({0, 2, 30});
    // No frame has run yet, so the character, camera and animator were already switched off when
    // MakeFinish returned.
    EXPECT_FALSE(a.character->activeSelf());
    EXPECT_FALSE(a.cameraPose->activeSelf());
    EXPECT_FALSE(a.animator->enabled());
    Fire(Hub::PlayFinishAnimation);
    // Counted before any frame, one announcement for each of the two animations.
    EXPECT_EQ(signals.Count("FinishAnimationStarted"), 2);
    EXPECT_TRUE(a.character->activeSelf() && b.character->activeSelf());
    EXPECT_TRUE(a.cameraPose->activeSelf());
    game.Frame();
    EXPECT_TRUE(a.animator->IsInState("Dance"));
    EXPECT_TRUE(b.extra->IsInState("Dance"));   // a win animation restarts its extra animators too
    EXPECT_FALSE(a.extra->IsInState("Dance"));  // a plain finish animation has none
    // At 60 frames a second this makes 26 frames, about 0.43 s and short of the 0.5 s delay; ten
    // more make 0.6 s, past it.
    game.Frames(25);
    EXPECT_FALSE(a.burst->isPlaying());
    game.Frames(10);
    EXPECT_TRUE(a.burst->isPlaying() && b.burst->isPlaying());
}

TEST_F(Finish, FinishCameraDrivesTheMainCameraUntilItsLevelGoes) {
    Built finish = MakeFinish({3, 2, 30});
    Engine::Transform* camera = run.camera->transform();
    Engine::Vector3 rest = camera->localPosition();
    Fire(Hub::PlayFinishAnimation);
    game.Frame();
    EXPECT_EQ(camera->position(), (Engine::Vector3{3, 2, 30}));
    // Nothing tells the camera to go back: the loss of the finish object alone has to return it to
    // its rest position.
    Engine::Destroy(finish.animation->gameObject());
    game.Frame();
    EXPECT_EQ(camera->localPosition(), rest);
}

TEST_F(Finish, HandsSlideAwayAtTheFinishAndReturnWithTheNextLevel) {
    Fire(Hub::FinishAnimationStarted);
    // Partway through the slide. The loose bounds show that the hands are moving without fixing
    // the curve they follow.
    game.Seconds(0.75);
    float halfway = run.hands->transform()->localPosition().y;
    EXPECT_LT(halfway, -0.1f);
    EXPECT_GT(halfway, -1.0f);
    game.Seconds(1.0);
    EXPECT_EQ(run.hands->transform()->localPosition(), (Engine::Vector3{0, -1, 0}));
    Data::Levels::LevelData next("L2");
    Fire(Hub::LevelGenerationStarted, &next);
    // Checked without a frame in between, so the hands return in one jump inside the signal call
    // and do not slide back.
    EXPECT_EQ(run.hands->transform()->localPosition(), (Engine::Vector3{}));
}

TEST_F(Finish, EyesFollowTheRigFacingAlongTheGround) {
    run.Build({1, 0});
    game.Frame();  // the manager puts the rig on the path
    // The rig is pitched by 30 degrees as well as turned. Eyes that copied the whole rotation
    // would have a forward y of 0.5 in size instead of 0.
    run.controller->SetRotation(Engine::Quaternion::Euler(30, 90, 0));
    game.Frames(3);
    Engine::Transform* eyes = run.camera->transform()->parent();
    EXPECT_EQ(eyes->position(), run.controller->position());
    Engine::Vector3 forward = eyes->forward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace LevelRunTest
