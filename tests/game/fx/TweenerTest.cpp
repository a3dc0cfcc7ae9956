/*
 * Checks tweens that move a value between a state A and a state B: the easing functions, then
 * faders, scalers, a mover and a rotator driven by frames. DoA and DoB start a tweener, which
 * registers with UpdateSystem and advances each frame; on arrival it fires AReached or BReached
 * and drops out of the updates unless it loops. The fixture writes these arrivals as names into
 * one list, so the tests can compare their order and number. UpdateCount shows whether a tweener
 * is still registered.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/frame/UpdateSystem.h"
#include "game/fx/ABCanvasFader.h"
#include "game/fx/ABMover.h"
#include "game/fx/ABScaler.h"
#include "game/fx/Rotator.h"
#include "game/fx/TweenExt.h"
#include "game/fx/TweenWhileTweening.h"
#include "support/FieldSet.h"
#include "support/GameHarness.h"

using namespace Engine;
using namespace Tweening;
using ::testing::ElementsAre;
using TestSupport::SetField;

namespace {

// Gives the tests a harness, the list of arrivals and a ready-made canvas fader.
class Tweeners : public ::testing::Test {
protected:
    TestSupport::GameHarness game;
    std::vector<std::string> reports;

    // Adds "name.A" or "name.B" to `reports` on each arrival. The name is captured by value
    // because the callbacks outlive this call.
    void Record(ABTweener& t, const std::string& name) {
        subscriptions.Add(
            t.AReached.Subscribe([this, name](const Unit&) { reports.push_back(name + ".A"); }));
        subscriptions.Add(
            t.BReached.Subscribe([this, name](const Unit&) { reports.push_back(name + ".B"); }));
    }
    // Hands the group back through the reference. Durations and tween type keep the fader's
    // defaults, which the one-second fades below rely on.
    ABCanvasFader* MakeFader(CanvasGroup*& group) {
        GameObject* go = GameObject::Create("Panel");
        group = go->AddComponent<CanvasGroup>();
        auto* fader = go->AddComponent<ABCanvasFader>();
        SetField(*fader, "_cg", group);
        SetField(*fader, "_cgGO", go);
        return fader;
    }
    CompositeDisposable subscriptions;
};

TEST(TweenExt, BackEaseInOutOvershootsBothEnds) {
    EXPECT_FLOAT_EQ(TweenExt::BackEaseInOut(0, 1, 0), 0);
    // The curve dips below the start by as much as it later rises above the end: -0.0997 at a
    // quarter and 1.0997 at three quarters, mirrored around 0.5.
    EXPECT_NEAR(TweenExt::BackEaseInOut(0, 1, 0.25f), -0.0997f, 1e-4f);
    EXPECT_FLOAT_EQ(TweenExt::BackEaseInOut(0, 1, 0.5f), 0.5f);
    EXPECT_NEAR(TweenExt::BackEaseInOut(0, 1, 0.75f), 1.0997f, 1e-4f);
    EXPECT_FLOAT_EQ(TweenExt::BackEaseInOut(0, 1, 1), 1);
    // Time beyond the duration is held at the end value.
    EXPECT_FLOAT_EQ(TweenExt::BackEaseInOut(0, 1, 3), 1);
}

TEST(TweenExt, StepsAndUnsupportedTypes) {
    EXPECT_FLOAT_EQ(TweenExt::DoOperation(TweenType::MoveTowards, 0.0f, 1.0f, 0.25f), 0.25f);
    // The step is an upper bound: 0.9 + 0.25 would pass the target, so the result stops at 1.
    EXPECT_FLOAT_EQ(TweenExt::DoOperation(TweenType::MoveTowards, 0.9f, 1.0f, 0.25f), 1.0f);
    EXPECT_FLOAT_EQ(TweenExt::DoOperation(TweenType::Lerp, 2.0f, 4.0f, 1.5f), 4.0f);  // fraction clamped
    // The distance is 5, so a step of 2.5 covers half of it along the straight line: {1.5, 2, 0}.
    Vector3 v = TweenExt::DoOperation(TweenType::MoveTowards, Vector3{}, Vector3{3, 4, 0}, 2.5f);
    EXPECT_NEAR(v.x, 1.5f, 1e-6f);
    EXPECT_NEAR(v.y, 2.0f, 1e-6f);
    // Colors step each channel on its own: red gets 0.5 of its way, while green has just 0.1 to go
    // and is already there.
    Color c = TweenExt::DoOperation(TweenType::MoveTowards, Color(0, 0, 0, 0), Color(1, 0.1f, 0, 1), 0.5f);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.1f);
    EXPECT_THROW(TweenExt::DoOperation(TweenType::InOutBack, 0.0f, 1.0f, 0.5f), NotImplementedError);
    EXPECT_THROW(TweenExt::DoOperation(TweenType::CustomCurve, Vector2{}, Vector2{1, 1}, 0.5f),
                 NotImplementedError);
    EXPECT_THROW(TweenExt::DoOperation(TweenType::InOutBack, Color(), Color(), 0.5f), NotImplementedError);
}

TEST_F(Tweeners, CanvasFaderFadesInOverOneSecondReportsOnceAndStops) {
    CanvasGroup* group;
    ABCanvasFader* fader = MakeFader(group);
    Record(*fader, "fader");
    // A value that is neither A's nor B's, to show that DoB does not start from the current alpha.
    group->SetAlpha(0.3f);
    fader->DoB();
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);  // starts from A's alpha
    EXPECT_TRUE(group->blocksRaycasts());
    game.Seconds(0.5);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-4f);
    EXPECT_TRUE(reports.empty());
    game.Seconds(0.5);
    game.Frame();  // sixty float steps of 1/60 end a hair short of 1
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_THAT(reports, ElementsAre("fader.B"));
    EXPECT_EQ(fader->CurrentState(), ABState::BState);
    game.Frames(3);
    // After arriving the fader has left the update list, so the extra frames cannot report a
    // second arrival.
    EXPECT_EQ(UpdateSys::UpdateSystem::UpdateCount(), 0u);
    EXPECT_THAT(reports, ElementsAre("fader.B"));

    // Fading to A starts from B's alpha even when the group is already at A.
    group->SetAlpha(0.0f);
    fader->DoA();
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_FALSE(group->blocksRaycasts());
    game.Seconds(1.0);
    game.Frame();
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_THAT(reports, ElementsAre("fader.B", "fader.A"));
}

TEST_F(Tweeners, CanvasFaderHoldsDuringItsDelayAndSwitchesItsObject) {
    CanvasGroup* group;
    ABCanvasFader* fader = MakeFader(group);
    SetField(*fader, "_delayBeforeB", 0.5f);
    SetField(*fader, "_disableGOOnA", true);
    SetField(*fader, "_enableGOOnB", true);
    fader->DoB();
    // 29 frames are 0.483 s, still inside the delay of 0.5 s; two more make 0.517 s, and the fade
    // has begun.
    game.Frames(29);  // just short of 0.5 s
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    game.Frames(2);
    EXPECT_GT(group->alpha(), 0.0f);
    game.Seconds(1.1);
    fader->DoA();
    // 1.1 s covers the whole fade of one second, and reaching A is what switches the object off.
    game.Seconds(1.1);
    EXPECT_FALSE(fader->gameObject()->activeSelf());
}

TEST_F(Tweeners, JumpsReportDifferentlyPerMember) {
    CanvasGroup* group;
    ABCanvasFader* fader = MakeFader(group);
    Record(*fader, "fader");
    // Start from B, so that a change of state by ForceA would be visible.
    fader->SetCurrentState(ABState::BState);
    fader->ForceA();
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    // The fader's jump sets the alpha but keeps the state and reports nothing.
    EXPECT_EQ(fader->CurrentState(), ABState::BState);

    GameObject* box = GameObject::Create("Box");
    auto* scaler = box->AddComponent<ABScaler>();
    SetField(*scaler, "_objToScale", box->transform());
    SetField(*scaler, "_scaleA", Vector3{2, 2, 2});
    Record(*scaler, "scaler");
    scaler->SetCurrentState(ABState::BState);
    scaler->ForceA();
    EXPECT_EQ(box->transform()->localScale(), (Vector3{2, 2, 2}));
    // The scaler's jump also changes the state and reports the arrival, so the list holds
    // "scaler.A" alone.
    EXPECT_EQ(scaler->CurrentState(), ABState::AState);
    EXPECT_THAT(reports, ElementsAre("scaler.A"));
}

// A scaler that loops between scale 1 and 2, taking 0.25 s each way. The tests choose how the loop
// ends.
class ScalerLoops : public Tweeners {
protected:
    ABScaler* scaler = nullptr;
    GameObject* box = nullptr;
    void SetUp() override {
        box = GameObject::Create("Box");
        scaler = box->AddComponent<ABScaler>();
        SetField(*scaler, "_objToScale", box->transform());
        SetField(*scaler, "_scaleA", Vector3{1, 1, 1});
        SetField(*scaler, "_scaleB", Vector3{2, 2, 2});
        SetField(*scaler, "_tweenType", TweenType::Lerp);
        SetField(*scaler, "_durationToA", 0.25f);
        SetField(*scaler, "_durationToB", 0.25f);
        SetField(*scaler, "_loop", true);
        Record(*scaler, "s");
    }
};

TEST_F(ScalerLoops, CountedLoopReportsThreeArrivalsThenStopsHeadingForA) {
    // A count of 2 allows two turns after the first arrival, hence three arrivals: B, A, B. At
    // 0.25 s each they are done after about 0.75 s, well within the 3 s.
    SetField(*scaler, "_loopCount", 2);
    scaler->DoB();
    game.Seconds(3.0);
    EXPECT_THAT(reports, ElementsAre("s.B", "s.A", "s.B"));
    EXPECT_EQ(UpdateSys::UpdateSystem::UpdateCount(), 0u);
    EXPECT_TRUE(scaler->IsRunning());                    // a counted loop that runs out stays "running"
    EXPECT_EQ(scaler->CurrentState(), ABState::AState);  // turns do not change the state
    // The last arrival was at B, and the turn that would lead back to A no longer moves the box.
    EXPECT_EQ(box->transform()->localScale(), (Vector3{2, 2, 2}));
}

TEST_F(ScalerLoops, EndlessLoopNeverStops) {
    SetField(*scaler, "_infiniteLoop", true);
    scaler->DoB();
    game.Seconds(10.0);
    // 10 s hold at most 40 legs of 0.25 s; the bound of 30 leaves room for extra frames at the
    // turns.
    EXPECT_GT(reports.size(), 30u);
    EXPECT_EQ(UpdateSys::UpdateSystem::UpdateCount(), 1u);
}

TEST_F(Tweeners, CustomCurveScalesUniformlyWhateverTheStates) {
    GameObject* box = GameObject::Create("Box");
    auto* scaler = box->AddComponent<ABScaler>();
    SetField(*scaler, "_objToScale", box->transform());
    SetField(*scaler, "_scaleA", Vector3{5, 1, 9});
    SetField(*scaler, "_scaleB", Vector3{7, 3, 1});
    SetField(*scaler, "_tweenType", TweenType::CustomCurve);
    // The curve is a flat 0.5 and its value becomes the scale on all three axes. The uneven A and
    // B scales would show up in the result if they were mixed in.
    SetField(*scaler, "_customCurve", AnimationCurve::Constant(0, 1, 0.5f));
    SetField(*scaler, "_durationToB", 1.0f);
    scaler->DoB();
    game.Frames(10);
    EXPECT_EQ(box->transform()->localScale(), (Vector3{0.5f, 0.5f, 0.5f}));
}

TEST_F(Tweeners, UnsupportedTypeIsLoggedAndTheTweenerDropped) {
    // Collects the log while the test runs, since the failure appears there and not as an
    // exception in the test.
    MemorySink log;
    CanvasGroup* group;
    ABCanvasFader* fader = MakeFader(group);
    SetField(*fader, "_tweenType", TweenType::InOutBack);
    fader->DoB();
    game.Frames(2);
    // The tweener is taken off the update list after failing, so it does not fail again in each
    // frame, and the alpha stays at A's value.
    EXPECT_EQ(UpdateSys::UpdateSystem::UpdateCount(), 0u);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_GE(log.Count(LogLevel::Exception) + log.Count(LogLevel::Error), 1);
}

TEST_F(Tweeners, RotatorPicksItsDirectionAnewOnEachEnable) {
    GameObject* spinner = GameObject::Create("Spinner");
    // Inactive while its fields are set; each later SetActive(true) is an enable that picks a
    // direction.
    spinner->SetActive(false);
    auto* rotator = spinner->AddComponent<Rotator>();
    SetField(*rotator, "_transform", spinner->transform());
    SetField(*rotator, "_rotation", Vector3{0, 90, 0});
    bool sawLeft = false, sawRight = false;
    // The direction is random, so the loop tries up to 40 enables and ends as soon as both
    // directions have been seen.
    for (int i = 0; i < 40 && !(sawLeft && sawRight); ++i) {
        spinner->SetActive(true);
        (rotator->Direction() > 0 ? sawRight : sawLeft) = true;
        spinner->SetActive(false);
    }
    EXPECT_TRUE(sawLeft && sawRight);
    // Clears any rotation left by the enables above, so the yaw measured below comes from this run
    // alone.
    spinner->transform()->SetLocalRotation(Quaternion::identity());
    spinner->SetActive(true);
    int direction = rotator->Direction();
    game.Seconds(0.5);
    float yaw = spinner->transform()->localEulerAngles().y;
    // 90 degrees per second for 0.5 s is 45 degrees. Turning the other way reads as 315, since
    // Euler angles come back within 0..360, and 360 - 315 is 45 again.
    EXPECT_NEAR(direction > 0 ? yaw : 360.0f - yaw, 45.0f, 1.0f);
}

// The parameter tells whether the relay is inverted.
class WhileTweening : public Tweeners, public ::testing::WithParamInterface<bool> {};

TEST_P(WhileTweening, HoldsItsTweenersWhileTheMoverRuns) {
    bool inverted = GetParam();
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    b->transform()->SetPosition({0, 0, 1});
    GameObject* mover = GameObject::Create("Mover");
    auto* move = mover->AddComponent<ABMover>();
    SetField(*move, "_pointA", a->transform());
    SetField(*move, "_pointB", b->transform());
    SetField(*move, "_objToMove", mover->transform());
    // The points are 1 unit apart, so at 2 units per second the mover needs 0.5 s despite the name
    // of the field.
    SetField(*move, "_duration", 2.0f);  // units per second

    GameObject* box = GameObject::Create("Box");
    auto* scaler = box->AddComponent<ABScaler>();
    SetField(*scaler, "_objToScale", box->transform());
    SetField(*scaler, "_scaleA", Vector3{1, 1, 1});
    SetField(*scaler, "_scaleB", Vector3{2, 2, 2});
    SetField(*scaler, "_tweenType", TweenType::Lerp);
    SetField(*scaler, "_durationToA", 0.1f);
    SetField(*scaler, "_durationToB", 0.1f);

    GameObject* relayObject = GameObject::Create("Relay");
    // Kept inactive until its fields are set, so the relay is enabled with its mover and its
    // tweeners already known.
    relayObject->SetActive(false);
    auto* relay = relayObject->AddComponent<TweeningActions::TweenWhileTweening>();
    // The cast matches the field, which holds a plain Tweener pointer and not an ABMover.
    SetField(*relay, "_eventsTweener", static_cast<Tweener*>(move));
    SetField(*relay, "_inverted", inverted);
    SetField(*relay, "_manipulatedTweeners", std::vector<Ref<ABTweener>>{Ref<ABTweener>(scaler)});
    relayObject->SetActive(true);

    Record(*scaler, "scaler");
    move->DoB();
    // Halfway through the move the scaler, which needs 0.1 s, has long arrived: at B while the
    // mover runs, or at A when inverted. In the inverted case A is reported although the scaler
    // began there.
    game.Seconds(0.25);
    EXPECT_THAT(reports, ElementsAre(inverted ? "scaler.A" : "scaler.B"));
    game.Seconds(0.5);  // the mover arrives after 0.5 s
    // The mover's arrival sends the scaler to the opposite state, and the remaining 0.25 s are
    // enough for it to get there.
    EXPECT_THAT(reports, ElementsAre(inverted ? "scaler.A" : "scaler.B", inverted ? "scaler.B" : "scaler.A"));
}

// Runs the test with false and with true.
INSTANTIATE_TEST_SUITE_P(PlainAndInverted, WhileTweening, ::testing::Bool());

}  // namespace
