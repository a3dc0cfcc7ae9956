// The finish celebration and the rig around it: finish animations play on PlayFinishAnimation and
// announce FinishAnimationStarted at once, the finish camera takes over the main camera while it is
// shown, and the rig slides its hands away at the finish and back when the next level is generated.

#include <gtest/gtest.h>

#include "LevelRunFixture.h"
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

class Finish : public ::testing::Test {
protected:
    TestSupport::GameHarness game;
    TestSupport::ProfileFixture profile;
    TestSupport::SignalRecorder signals;
    LevelRun run;

    struct Built {
        Envirnoment::FinishAnimation* animation;
        Engine::GameObject* character;
        Engine::GameObject* cameraPose;
    };
    Built MakeFinish(Engine::Vector3 cameraAt) {
        Engine::ObjectTreeBuild build;
        Engine::GameObject* root = Engine::GameObject::Create("Finish");
        Engine::GameObject* character = Engine::GameObject::Create("Character", root->transform());
        Engine::GameObject* pose = Engine::GameObject::Create("FinishCamera", root->transform());
        pose->transform()->SetPosition(cameraAt);
        auto* virtualCamera = pose->AddComponent<Envirnoment::VirtualCamera>();
        auto* animation = root->AddComponent<Envirnoment::FinishAnimation>();
        SetField(*animation, "_character", character);
        SetField(*animation, "_camera", virtualCamera);
        return {animation, character, pose};
    }
};

TEST_F(Finish, EveryFinishAnimationPlaysAndAnnouncesAtOnce) {
    Built a = MakeFinish({0, 2, 30});
    Built b = MakeFinish({0, 2, 30});
    EXPECT_FALSE(a.character->activeSelf());
    EXPECT_FALSE(a.cameraPose->activeSelf());
    Fire(Hub::PlayFinishAnimation);
    EXPECT_EQ(signals.Count("FinishAnimationStarted"), 2);
    EXPECT_TRUE(a.character->activeSelf() && b.character->activeSelf());
    EXPECT_TRUE(a.cameraPose->activeSelf());
}

TEST_F(Finish, FinishCameraDrivesTheMainCameraUntilItsLevelGoes) {
    Built finish = MakeFinish({3, 2, 30});
    Engine::Transform* camera = run.camera->transform();
    Engine::Vector3 rest = camera->localPosition();
    Fire(Hub::PlayFinishAnimation);
    game.Frame();
    EXPECT_EQ(camera->position(), (Engine::Vector3{3, 2, 30}));
    Engine::Destroy(finish.animation->gameObject());
    game.Frame();
    EXPECT_EQ(camera->localPosition(), rest);
}

TEST_F(Finish, HandsSlideAwayAtTheFinishAndReturnWithTheNextLevel) {
    Fire(Hub::FinishAnimationStarted);
    game.Seconds(0.75);
    float halfway = run.hands->transform()->localPosition().y;
    EXPECT_LT(halfway, -0.1f);
    EXPECT_GT(halfway, -1.0f);
    game.Seconds(1.0);
    EXPECT_EQ(run.hands->transform()->localPosition(), (Engine::Vector3{0, -1, 0}));
    Data::Levels::LevelData next("L2");
    Fire(Hub::LevelGenerationStarted, &next);
    EXPECT_EQ(run.hands->transform()->localPosition(), (Engine::Vector3{}));
}

TEST_F(Finish, EyesFollowTheRigFacingAlongTheGround) {
    run.Build({1, 0});
    game.Frame();  // the manager puts the rig on the path
    run.controller->SetRotation(Engine::Quaternion::Euler(30, 90, 0));
    game.Frames(3);
    Engine::Transform* eyes = run.camera->transform()->parent();
    EXPECT_EQ(eyes->position(), run.controller->position());
    Engine::Vector3 forward = eyes->forward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace LevelRunTest
