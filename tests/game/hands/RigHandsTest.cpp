// The rig's hands: each side's list follows the profile's selected hand for that side and the hand
// signals; the finish takes control away, the next level gives it back; skins reach both sides.

#include <gtest/gtest.h>

#include <vector>

#include "AimFixture.h"
#include "game/frame/Hub.h"
#include "game/levels/PlayerController.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/SkinConfig.h"
#include "game/profile/SkinRecords.h"
#include "support/FieldSet.h"

namespace HandsTest {
namespace {

using Hands::AimHandController;
using Hands::HandController;
using Profile::PlayerProfile;

// Runs a PlayerController over two hand controllers per side and checks which of them is active
// and has control. SetUp builds the controllers and the rig but does not join them: a test first
// writes its selection to the profile, then calls SetHands, then sends hub signals and reads the
// state straight after. The profile is shared static state, so it is reset both before and after
// each test.
class RigHands : public AimFixture {
protected:
    void SetUp() override {
        AimFixture::SetUp();
        PlayerProfile::Reset();
        for (const char* id : {"WaterHand", "IceHand"}) {
            left.push_back(MakeController(id, {-0.4f, -0.3f, 0}, AimFixture::left));
            // The base fixture's hand pointer stands for the power of the controller just made, so
            // its id and list entry are taken before the next MakeController call. The side is
            // written as AimFixture::left because the vector here hides that name.
            hand->id = id;
            leftPowers.push_back(hand);
            right.push_back(MakeController(id, {0.4f, -0.3f, 0}, AimFixture::right));
            hand->id = id;
            rightPowers.push_back(hand);
        }
        player = Engine::GameObject::Create("Rig")->AddComponent<Player::PlayerController>();
    }
    void TearDown() override {
        PlayerProfile::Reset();
        AimFixture::TearDown();
    }
    // A hand counts as in control when its object is active and its control is on. The cast is
    // unchecked, so pass only controllers that are AimHandControllers.
    bool InControl(HandController* c) const {
        return c->gameObject()->activeSelf() && static_cast<AimHandController*>(c)->ControlEnabled();
    }

    // Controllers and powers share their indices: 0 is WaterHand, 1 is IceHand.
    std::vector<HandController*> left, right;
    std::vector<RecordingHand*> leftPowers, rightPowers;
    Player::PlayerController* player = nullptr;
};

TEST_F(RigHands, EachSideFollowsItsSelectedHand) {
    PlayerProfile::SetSelectedRightHandId("IceHand");
    PlayerProfile::SetSelectedLeftHandId("WaterHand");
    player->SetHands(left, right);
    EXPECT_TRUE(InControl(right[1]));
    EXPECT_FALSE(right[0]->gameObject()->activeSelf());
    EXPECT_TRUE(InControl(left[0]));
    EXPECT_FALSE(left[1]->gameObject()->activeSelf());
    // The lab selecting another hand switches that side at once.
    PlayerProfile::SetSelectedLeftHandId("IceHand");
    EXPECT_TRUE(InControl(left[1]));
    EXPECT_FALSE(left[0]->gameObject()->activeSelf());
    // The right side has to keep its hand when only the left selection changes.
    EXPECT_TRUE(InControl(right[1]));
}

TEST_F(RigHands, TheFinishTakesControlAndTheNextLevelGivesItBack) {
    PlayerProfile::SetSelectedRightHandId("WaterHand");
    PlayerProfile::SetSelectedLeftHandId("WaterHand");
    player->SetHands(left, right);
    Data::Hub::FinishAnimationStarted.OnNext({});
    EXPECT_FALSE(static_cast<AimHandController*>(right[0])->ControlEnabled());
    EXPECT_FALSE(static_cast<AimHandController*>(left[0])->ControlEnabled());
    // Taking control away ends the aiming exactly once, even though no finger was down.
    EXPECT_EQ(rightPowers[0]->ends, 1);
    Data::Hub::LevelGenerationStarted.OnNext(nullptr);
    EXPECT_TRUE(InControl(right[0]));
    EXPECT_TRUE(InControl(left[0]));
}

TEST_F(RigHands, LoadingALevelAndRollingOnReturnTheAimsToRest) {
    PlayerProfile::SetSelectedRightHandId("WaterHand");
    player->SetHands(left, right);
    touches().Down(NextFrame(), 0, {810, 960});
    // The finger goes down and moves a frame later, and it is not lifted in this test.
    touches().Move(NextFrame() + 1, 0, {1000, 1300});
    harness->Frames(6);
    auto* aiming = static_cast<AimHandController*>(right[0]);
    // The same offset the right-hand controllers were made with.
    Engine::Vector3 rest{0.4f, -0.3f, 0};
    ASSERT_FALSE(aiming->GetAim()->Target()->localPosition() == rest);
    Data::Hub::LoadLevel.OnNext({});
    EXPECT_EQ(aiming->GetAim()->Target()->localPosition(), rest);
    harness->Frames(2);
    // The finger is still down, so two frames carry the aim off again. Without this check the
    // ContinueMovement test below could pass without doing anything.
    ASSERT_FALSE(aiming->GetAim()->Target()->localPosition() == rest);
    player->ContinueMovement();
    EXPECT_EQ(aiming->GetAim()->Target()->localPosition(), rest);
}

TEST_F(RigHands, ASkinChangeReachesTheHandOnBothSides) {
    Engine::Material frost("Standard", Engine::Color::blue());
    Data::Skins::HandSkinConfig skin;
    skin.SetIdentity("skin", "ice.frost");
    skin.Set(&frost);
    Data::Skins::SkinConfigList list;
    list.Set("IceHand", &skin, {&skin});
    std::vector<Engine::MeshRenderer*> models;
    for (auto* power : {leftPowers[1], rightPowers[1]}) {
        models.push_back(power->gameObject()->AddComponent<Engine::MeshRenderer>());
        // The powers get their renderers, and the controllers their skin lists, before SetHands
        // and the signal, so there is a model to dress when the skin id arrives.
        TestSupport::SetField(*power, "_renderer", Engine::Ref<Engine::Renderer>(models.back()));
    }
    left[1]->SetSkinList(&list);
    right[1]->SetSkinList(&list);
    player->SetHands(left, right);
    Data::Hub::SelectedSkinChanged.OnNext({std::string("IceHand"), std::string("ice.frost")});
    // Compared by address: both sides must share the very material the skin holds, not an equal
    // copy.
    EXPECT_EQ(models[0]->sharedMaterial(), &frost);
    EXPECT_EQ(models[1]->sharedMaterial(), &frost);
}

}  // namespace
}  // namespace HandsTest
