// Aiming through the real frame loop: scripted fingers on the touch regions, the controller's aim
// step in the physics steps, and what the hand power is asked to do.

#include <gtest/gtest.h>

#include <vector>

#include "AimFixture.h"
#include "engine/runtime/Application.h"
#include "game/hands/AimHandController.h"
#include "support/ExpectMath.h"

namespace HandsTest {
namespace {

using Engine::Vector2;
using Engine::Vector3;

// Both presses land on the same spot, so only the time the finger stays down separates a click
// from aiming. The click count is checked again at the end to show that the long press added none.
TEST_F(AimFixture, AQuickTapFiresClickAndNeverAims) {
    controller->ToggleControl(true);
    std::vector<Vector2> clicks;
    // The callback writes to clicks by reference. The subscription is declared after the vector,
    // so it is destroyed before it.
    auto sub = right->Click.Subscribe([&](const Vector2& p) { clicks.push_back(p); });
    touches().Tap(NextFrame(), 0, {800, 900}, 2);
    harness->Frames(10);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], (Vector2{800, 900}));
    EXPECT_EQ(hand->starts, 0);
    EXPECT_EQ(hand->takes, 0);
    // A press held past the tap time starts aiming even without moving, and gives no click.
    touches().Down(NextFrame(), 0, {800, 900});
    harness->Seconds(0.3);
    EXPECT_EQ(hand->starts, 1);
    EXPECT_GT(hand->takes, 0);
    touches().Up(NextFrame(), 0, {800, 900});
    harness->Frames(3);
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(hand->ends, 1);
    EXPECT_FALSE(controller->TakesAim());
}

// The phase is already running when the count is first read, so the difference holds steady steps
// only. Aiming once per frame would give 6 here instead of 5, and the last delta time would be the
// frame's, not the step's.
TEST_F(AimFixture, EachStepOfTheAimingPhaseTakesAimWithTheStepTime) {
    controller->ToggleControl(true);
    touches().Down(NextFrame(), 0, {800, 900});
    touches().Move(NextFrame() + 1, 0, {820, 900});
    harness->Frames(3);
    int before = hand->takes;
    harness->Frames(6);  // 0.1 s: five physics steps of 0.02 s
    EXPECT_EQ(hand->takes - before, 5);
    EXPECT_FLOAT_EQ(hand->lastDeltaTime, 0.02f);
    EXPECT_EQ(hand->starts, 1);
}

// The expected shift is given before clamping: 9 units for one region width, so 270 of 540 pixels
// give 4.5. The test applies the box limit itself, which lets the clamped case carry the same 9 as
// the wide one.
struct DragCase {
    const char* name;
    float radiusX;    // half-width of the aim box
    float dragX;      // pixels moved to the right
    float expectedX;  // aim point's local x afterwards, relative to where the drag began
};

// Mixes the rig of AimFixture with a parameter, so SetUp builds a fresh controller for each case.
class FullDrag : public AimFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(FullDrag, MovesTheAimPointBySensitivityTimesWidthsDraggedWithinTheBox) {
    const DragCase& c = GetParam();
    // Replaces only the half-sizes and keeps the target. The reset that follows puts the aim point
    // back in front of the resting hand, so the start read below is x = 0.4.
    controller->GetAim()->Set(controller->GetAim()->Target(), {c.radiusX, 6, 0});
    controller->ResetAim();
    controller->ToggleControl(true);
    float startX = AimLocal().x;
    touches().Down(NextFrame(), 0, {600, 900});
    // The drag arrives in four equal moves on successive frames, so the result must depend on the
    // distance from the press and not add up the moves twice. The 12 frames run below leave time
    // for physics steps after the last move.
    for (int i = 1; i <= 4; ++i) touches().Move(NextFrame() + i, 0, {600 + c.dragX * i / 4, 900});
    harness->Frames(12);
    EXPECT_FLOAT_EQ(right->NormDrag().x, std::min(1.0f, c.dragX / kRegionWidth));
    // With a half-width of 20 a full drag ends at 0.4 + 9 = 9.4. With a half-width of 5 the same
    // drag stops at 5.
    EXPECT_NEAR(AimLocal().x, std::min(c.radiusX, startX + c.expectedX), 1e-4f);
    EXPECT_NEAR(AimLocal().y, -0.3f, 1e-4f);
}

// The last case moves 800 pixels, or 1.48 widths, which the input limits to 1, so it ends where
// the 540 pixel drag does.
INSTANTIATE_TEST_SUITE_P(Aiming, FullDrag,
                         ::testing::Values(DragCase{"FullWidthInAWideBox", 20, kRegionWidth, 9},
                                           DragCase{"FullWidthClampedToTheBox", 5, kRegionWidth, 9},
                                           DragCase{"HalfWidth", 20, kRegionWidth / 2, 4.5f},
                                           DragCase{"BeyondTheRegionCountsAsOneWidth", 20, 800, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

// The vertical drag is 135 pixels: 135 / 540 = 0.25, whereas dividing by the region's height of
// 1920 would give about 0.07. With 6 units per width vertically, the aim point rises by 1.5, from
// -0.3 to 1.2, well inside the box.
TEST_F(AimFixture, DragIsMeasuredAgainstTheWidthOnBothAxes) {
    controller->ToggleControl(true);
    float startY = AimLocal().y;
    touches().Down(NextFrame(), 0, {700, 600});
    touches().Move(NextFrame() + 1, 0, {700, 600 + kRegionWidth / 4});
    harness->Frames(8);
    EXPECT_FLOAT_EQ(right->NormDrag().y, 0.25f);
    EXPECT_NEAR(AimLocal().y, startY + 0.25f * 6, 1e-4f);
    // The drag keeps its last value after the finger lifts.
    touches().Up(NextFrame(), 0, {700, 600 + kRegionWidth / 4});
    harness->Frames(3);
    EXPECT_FLOAT_EQ(right->NormDrag().y, 0.25f);
}

// The hand's offset is the aim point's share of the box half-size times the move limit on that
// side. The limits are 0.15 to the left and 0.2 to the right, up and down. An axis without drag
// keeps its resting share, such as -0.3 / 3 * 0.2 = -0.02 for y.
struct EdgeCase {
    const char* name;
    Vector2 drag;       // pixels
    Vector3 handLocal;  // expected hand model offset
};

class HandAtBoxEdge : public AimFixture, public ::testing::WithParamInterface<EdgeCase> {};

// The offset and the direction are checked together because the hand moves as it turns: the
// direction has to be taken from its moved position, not from its rest.
TEST_P(HandAtBoxEdge, SitsAtItsMoveLimitAndFacesTheAimPoint) {
    const EdgeCase& c = GetParam();
    // A box small enough for a full drag to reach its edges.
    controller->GetAim()->Set(controller->GetAim()->Target(), {5, 3, 0});
    // Starts the aim point at (0.4, -0.3) in the smaller box. A full drag to the right then asks
    // for 9.4 and is held at 5, and a full drag up asks for 5.7 and is held at 3.
    controller->ResetAim();
    controller->ToggleControl(true);
    touches().Down(NextFrame(), 0, {810, 960});
    touches().Move(NextFrame() + 1, 0, Vector2{810, 960} + c.drag);
    harness->Frames(8);
    Engine::Transform* model = hand->transform();
    TestSupport::ExpectNear(model->localPosition(), c.handLocal, 1e-5f);
    Vector3 toAim = (controller->GetAim()->TargetPosition() - model->position()).normalized();
    TestSupport::ExpectNear(model->forward(), toAim, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Aiming, HandAtBoxEdge,
                         ::testing::Values(EdgeCase{"Left", {-540, 0}, {-0.15f, -0.3f / 3 * 0.2f, 0}},
                                           EdgeCase{"Right", {540, 0}, {0.2f, -0.3f / 3 * 0.2f, 0}},
                                           EdgeCase{"Top", {0, 540}, {0.4f / 5 * 0.2f, 0.2f, 0}},
                                           EdgeCase{"Bottom", {0, -540}, {0.4f / 5 * 0.2f, -0.2f, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The end call follows the change of control, not the aiming phase, so a hand may be told to end
// without ever having been told to start. Repeating the current state must do nothing.
TEST_F(AimFixture, SwitchingControlOffEndsAimingOnceEvenWhenNotAiming) {
    controller->ToggleControl(true);
    harness->Frames(3);
    controller->ToggleControl(false);
    EXPECT_EQ(hand->ends, 1);
    controller->ToggleControl(false);  // unchanged: nothing
    EXPECT_EQ(hand->ends, 1);
    // Without control a held finger aims nothing.
    touches().Down(NextFrame(), 0, {800, 900});
    touches().Move(NextFrame() + 1, 0, {900, 900});
    harness->Frames(8);
    EXPECT_EQ(hand->starts, 0);
    // Switched off mid-aim: the phase ends once and does not end again when the finger lifts.
    controller->ToggleControl(true);
    // The finger from the previous part is still down, so giving control back starts aiming
    // without a new press.
    harness->Frames(3);
    EXPECT_EQ(hand->starts, 1);
    controller->ToggleControl(false);
    EXPECT_EQ(hand->ends, 2);
    EXPECT_FALSE(controller->TakesAim());
    touches().Up(NextFrame(), 0, {900, 900});
    harness->Frames(3);
    EXPECT_EQ(hand->ends, 2);
}

// Control stays on and the finger stays down throughout, so the only thing that stops and restarts
// the steps is the controller's active state.
TEST_F(AimFixture, ADisabledControllerStopsItsStepsAndResumesOnlyWithControl) {
    controller->ToggleControl(true);
    touches().Down(NextFrame(), 0, {800, 900});
    touches().Move(NextFrame() + 1, 0, {900, 900});
    harness->Frames(4);
    int takes = hand->takes;
    controller->gameObject()->SetActive(false);
    harness->Frames(4);
    EXPECT_EQ(hand->takes, takes);
    controller->gameObject()->SetActive(true);
    harness->Frames(4);
    EXPECT_GT(hand->takes, takes);
}

// The finger is still held when the reset runs, so the results are read at once: another frame
// could aim the hand away again.
TEST_F(AimFixture, ResetAimPutsTheHandAtRestAndTheAimPointInFrontOfIt) {
    controller->ToggleControl(true);
    touches().Down(NextFrame(), 0, {810, 960});
    touches().Move(NextFrame() + 1, 0, {1000, 1200});
    harness->Frames(8);
    // Makes sure the drag really moved the hand, since otherwise the checks after the reset would
    // pass without it doing anything.
    ASSERT_FALSE(hand->transform()->localPosition() == Vector3::zero());
    controller->ResetAim();
    EXPECT_EQ(hand->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(hand->transform()->localRotation(), Engine::Quaternion::identity());
    TestSupport::ExpectNear(AimLocal(), (Vector3{0.4f, -0.3f, 0}), 1e-5f);
}

// The region belongs to the first finger until that finger lifts. Its 54 pixels give 54 / 540 =
// 0.1, while the second finger's move of -400 pixels would make the drag negative if it were taken
// over.
TEST_F(AimFixture, ASecondFingerOnAHeldRegionIsIgnored) {
    std::vector<Vector2> ups;
    auto sub = right->PointerUp.Subscribe([&](const Vector2& p) { ups.push_back(p); });
    touches().Down(NextFrame(), 0, {700, 900});
    touches().Move(NextFrame() + 1, 0, {754, 900});
    harness->Frames(3);
    touches().Down(NextFrame(), 1, {1000, 500});
    touches().Move(NextFrame() + 1, 1, {600, 500});
    harness->Frames(3);
    EXPECT_FLOAT_EQ(right->NormDrag().x, 0.1f);  // still the first finger's drag
    touches().Up(NextFrame(), 1, {600, 500});
    harness->Frames(2);
    EXPECT_TRUE(ups.empty());
    EXPECT_TRUE(right->HasPointer());
    touches().Up(NextFrame(), 0, {754, 900});
    harness->Frames(2);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0], (Vector2{754, 900}));
    EXPECT_FALSE(right->HasPointer());
}

// Each of the three interruptions must give exactly one release, counted in one running total.
// Control is never switched on, as only the touch region is under test.
TEST_F(AimFixture, PauseFocusLossAndDisablingReleaseTheHeldFinger) {
    int ups = 0;
    auto sub = right->PointerUp.Subscribe([&](const Vector2&) { ++ups; });
    // The ASSERT leaves only the lambda when it fails, not the test, so the checks after a call
    // still run.
    auto hold = [&] {
        touches().Down(NextFrame(), 0, {700, 900});
        touches().Move(NextFrame() + 1, 0, {760, 900});
        harness->Frames(3);
        ASSERT_TRUE(right->HasPointer());
    };
    hold();
    harness->headless().application().QueuePause(true);
    // The pause is only queued, so a frame has to run before the release can be seen.
    harness->Frame();
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(right->HasPointer());
    touches().Up(NextFrame(), 0, {760, 900});
    harness->headless().application().QueuePause(false);
    harness->Frames(2);
    EXPECT_EQ(ups, 1);  // the lift of a released finger is not a second release

    hold();
    harness->headless().application().QueueFocus(false);
    harness->Frame();
    EXPECT_EQ(ups, 2);
    // The scripted lift frees finger 0 for the next hold. The total of exactly 3 at the end also
    // shows that this lift was not counted.
    touches().Up(NextFrame(), 0, {760, 900});
    harness->headless().application().QueueFocus(true);
    harness->Frames(2);

    hold();
    right->gameObject()->SetActive(false);
    // Deactivating the region releases the finger within the call, so no frame is run before the
    // check.
    EXPECT_EQ(ups, 3);
    EXPECT_FALSE(right->HasPointer());
}

}  // namespace
}  // namespace HandsTest
