// The casting hand's repeaters: the kind the designers chose or the fallback, the IK arm's weight
// blending and its reach, and what a disabled repeater ignores.

#include <gtest/gtest.h>

#include "engine/anim/TwoBoneIK.h"
#include "engine/scene/GameObject.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/spells/GestureRepeater.h"
#include "game/spells/RepeaterControllers.h"
#include "support/ExpectMath.h"
#include "support/FieldSet.h"
#include "support/GameHarness.h"

namespace {

using Engine::Vector3;
using TestSupport::SetField;

// These tests drive a GestureRepeater and watch the controller it picked. SetUp builds a straight
// two-bone arm whose IK target carries the IKRepeaterController, and MakeRepeater wires a repeater
// to whichever controllers a test wants. Calls then run from StartRepeat through UpdateHand to
// EndRepeat, and the result is read from the IK position weight and from where the hand bone ends
// up. The weight moves with frame time, so most checks come after the harness has run for a while.
class Repeaters : public ::testing::Test {
protected:
    void SetUp() override {
        harness.headless().Boot();
        // An arm along +x from the origin: upper 0.3, lower 0.3.
        Engine::GameObject* upper = Engine::GameObject::Create("Upper");
        Engine::GameObject* lower = Engine::GameObject::Create("Lower", upper->transform());
        // Positions are local, so the hand rests at x = 0.6, which is also the arm's full reach.
        // The targets used below lie about 0.37 and 0.42 from the shoulder, so the hand can really
        // get to them.
        lower->transform()->SetLocalPosition({0.3f, 0, 0});
        Engine::GameObject* hand = Engine::GameObject::Create("Hand", lower->transform());
        hand->transform()->SetLocalPosition({0.3f, 0, 0});
        handEnd = hand->transform();
        Engine::GameObject* target = Engine::GameObject::Create("IKTarget");
        ik = target->AddComponent<Engine::TwoBoneIK>();
        ik->Set(upper->transform(), lower->transform(), hand->transform(), target->transform());
        ikRepeater = target->AddComponent<IKRepeaterController>();
        // Engaging takes 0.25 s and letting go 0.5 s; the waiting times in the tests are derived
        // from these two values.
        ikRepeater->Set(ik, 0.25f, 0.5f);
    }

    GestureRepeater* MakeRepeater(ERepeaterType strat, std::vector<RepeaterControllerBase*> controllers,
                                  RepeaterControllerBase* fallback) {
        // Keeps the tree under construction until the kind, the controllers and the fallback have
        // been set; the build closes on return.
        Engine::ObjectTreeBuild build;
        auto* repeater = Engine::GameObject::Create("Repeater")->AddComponent<GestureRepeater>();
        repeater->Set(strat, std::move(controllers), fallback);
        return repeater;
    }
    TiltRepeaterController* MakeTilt() {
        Engine::ObjectTreeBuild build;
        Engine::GameObject* wand = Engine::GameObject::Create("Wand");
        auto* tilt = Engine::GameObject::Create("Follow")->AddComponent<TiltRepeaterController>();
        // The two roots are set by field name, so renaming either field in the controller means
        // changing the string here. Both may point at the same wand, as the tests only compare
        // this controller's identity.
        SetField(*tilt, "m_Root", Engine::Ref<Engine::Transform>(wand->transform()));
        SetField(*tilt, "m_TiltRoot", Engine::Ref<Engine::Transform>(wand->transform()));
        return tilt;
    }

    TestSupport::GameHarness harness;
    Engine::TwoBoneIK* ik = nullptr;
    IKRepeaterController* ikRepeater = nullptr;
    Engine::Transform* handEnd = nullptr;
};

TEST_F(Repeaters, TheChosenKindIsUsedAndAMissingKindFallsBack) {
    TiltRepeaterController* tilt = MakeTilt();
    EXPECT_EQ(MakeRepeater(ERepeaterType::IKHand, {tilt, ikRepeater}, tilt)->Controller(), ikRepeater);
    EXPECT_EQ(MakeRepeater(ERepeaterType::IKHand, {tilt}, tilt)->Controller(), tilt);
    // No controller of the wanted kind and no fallback leaves the repeater with null, not with
    // some other controller from the list.
    EXPECT_EQ(MakeRepeater(ERepeaterType::MoveHand, {tilt, ikRepeater}, nullptr)->Controller(), nullptr);
}

TEST_F(Repeaters, TheArmReachesInItsEngageTimeFollowsTheStrokeAndLetsGoInItsDisengageTime) {
    GestureRepeater* repeater = MakeRepeater(ERepeaterType::IKHand, {ikRepeater}, nullptr);
    repeater->StartRepeat({0.2f, 0.3f, 0.1f});
    // Half of the 0.25 s engage time, so the weight should be near 0.5. The tolerance leaves room
    // for time advancing in whole frames.
    harness.Seconds(0.125);
    EXPECT_NEAR(ik->positionWeight(), 0.5f, 0.07f);
    // 0.275 s in total, just past the engage time, so the weight has stopped at exactly 1 and the
    // hand sits on the target.
    harness.Seconds(0.15);
    EXPECT_FLOAT_EQ(ik->positionWeight(), 1);
    TestSupport::ExpectNear(handEnd->position(), {0.2f, 0.3f, 0.1f}, 1e-3f);
    repeater->UpdateHand({0.1f, -0.35f, 0.2f});
    harness.Frame();
    TestSupport::ExpectNear(handEnd->position(), {0.1f, -0.35f, 0.2f}, 1e-3f);
    repeater->EndRepeat();
    // Letting go is slower: 0.25 s is half of 0.5 s, and the further 0.3 s below carries the
    // weight past the end to 0.
    harness.Seconds(0.25);
    EXPECT_NEAR(ik->positionWeight(), 0.5f, 0.07f);
    harness.Seconds(0.3);
    EXPECT_FLOAT_EQ(ik->positionWeight(), 0);
}

TEST_F(Repeaters, TimesOfZeroSnapTheWeightAtOnce) {
    ikRepeater->Set(ik, 0, 0);
    GestureRepeater* repeater = MakeRepeater(ERepeaterType::IKHand, {ikRepeater}, nullptr);
    repeater->StartRepeat({0.2f, 0.3f, 0});
    // Read with no frame in between: a time of zero has to set the weight inside the call itself.
    EXPECT_FLOAT_EQ(ik->positionWeight(), 1);
    repeater->EndRepeat();
    EXPECT_FLOAT_EQ(ik->positionWeight(), 0);
    ikRepeater->Set(ik, -1, 0);  // a negative time must not blend away for ever
    repeater->StartRepeat({0.2f, 0.3f, 0});
    harness.Seconds(0.5);
    EXPECT_FLOAT_EQ(ik->positionWeight(), 1);
}

TEST_F(Repeaters, ADisabledRepeaterMovesNothingAndKeepsTheArmReaching) {
    GestureRepeater* repeater = MakeRepeater(ERepeaterType::IKHand, {ikRepeater}, nullptr);
    repeater->StartRepeat({0.2f, 0.3f, 0});
    harness.Seconds(0.5);
    Vector3 at = ikRepeater->transform()->position();
    repeater->SetEnabled(false);
    repeater->UpdateHand({-1, -1, -1});
    repeater->EndRepeat();
    // As long as the disengage time. Had the disabled repeater passed EndRepeat on, the weight
    // would have left 1 by now.
    harness.Seconds(0.5);
    TestSupport::ExpectNear(ikRepeater->transform()->position(), at);
    EXPECT_FLOAT_EQ(ik->positionWeight(), 1);
}

TEST_F(Repeaters, ASpellTutorialEndsTheRepetition) {
    GestureRepeater* repeater = MakeRepeater(ERepeaterType::IKHand, {ikRepeater}, nullptr);
    repeater->StartRepeat({0.2f, 0.3f, 0});
    harness.Seconds(0.5);
    SignalsFramework::SignalExt::Fire(Data::Hub::SpellTutorialStarted);
    // Twice the disengage time, so the weight must have come all the way down although nobody
    // called EndRepeat.
    harness.Seconds(1);
    EXPECT_FLOAT_EQ(ik->positionWeight(), 0);
}

}  // namespace
