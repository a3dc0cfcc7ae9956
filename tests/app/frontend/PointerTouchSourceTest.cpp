// Live pointer events become the engine's touches with the same rules as scripted ones: one phase per
// finger per frame, moves merged, smallest free finger ids.

#include <gtest/gtest.h>

#include "app/frontend/PointerTouchSource.h"

using Engine::Touch;
using Engine::TouchPhase;
using Frontend::PointerTouchSource;

namespace {

// Collects one frame's touches into a fresh vector, so nothing from an earlier poll can satisfy a
// check. The frame number stays 0 by default, so what changes between calls is the source's own
// state.
std::vector<Touch> Poll(PointerTouchSource& s, int64_t frame = 0) {
    std::vector<Touch> out;
    s.Poll(frame, out);
    return out;
}

// All three events arrive before the first poll, yet Began keeps the press position and Ended
// waits for the next poll. The end's delta spans the whole path, (110, 205) - (100, 200) = (10,
// 5), so the intermediate move is absorbed.
TEST(PointerTouchSource, AClickWithinOneFrameStillBeginsAndEnds) {
    PointerTouchSource s;
    s.Press(-1, {100, 200});
    s.Move(-1, {104, 203});
    s.Release(-1, {110, 205});
    auto first = Poll(s);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].phase, TouchPhase::Began);
    EXPECT_EQ(first[0].position, (Engine::Vector2{100, 200}));
    auto second = Poll(s);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].phase, TouchPhase::Ended);
    EXPECT_EQ(second[0].position, (Engine::Vector2{110, 205}));
    EXPECT_EQ(second[0].deltaPosition, (Engine::Vector2{10, 5}));
    EXPECT_TRUE(Poll(s).empty());
    EXPECT_TRUE(s.Idle());
}

TEST(PointerTouchSource, MovesMergeAndAHeldFingerIsStationary) {
    PointerTouchSource s;
    s.Press(-1, {0, 0});
    // Takes the Began out first; otherwise the moves below would share a frame with the press and
    // no Moved phase would show.
    Poll(s);
    for (float x : {1.0f, 5.0f, 9.0f}) s.Move(-1, {x, 0});
    auto moved = Poll(s);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].phase, TouchPhase::Moved);
    EXPECT_EQ(moved[0].deltaPosition, (Engine::Vector2{9, 0}));
    auto held = Poll(s);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].phase, TouchPhase::Stationary);
    // Moves of a pointer that is not down are hover, not touches.
    s.Release(-1, {9, 0});
    Poll(s);
    s.Move(-1, {50, 50});
    EXPECT_TRUE(Poll(s).empty());
}

TEST(PointerTouchSource, FingersTakeTheSmallestFreeIdsAndCancelIsNotARelease) {
    PointerTouchSource s;
    s.Press(7001, {10, 10});
    s.Press(7002, {20, 20});
    auto began = Poll(s);
    ASSERT_EQ(began.size(), 2u);
    EXPECT_EQ(began[0].fingerId, 0);
    EXPECT_EQ(began[1].fingerId, 1);
    s.Release(7001, {10, 10});
    // Delivers 7001's Ended, which frees id 0 for the next press.
    Poll(s);
    s.Press(7003, {30, 30});  // reuses id 0
    auto next = Poll(s);
    ASSERT_EQ(next.size(), 2u);
    // Touches come in press order, not id order: 7002 still holds id 1 and precedes the newer
    // 7003.
    EXPECT_EQ(next[0].fingerId, 1);
    EXPECT_EQ(next[1].fingerId, 0);
    EXPECT_EQ(next[1].phase, TouchPhase::Began);
    s.CancelAll();  // the window lost focus
    auto canceled = Poll(s);
    ASSERT_EQ(canceled.size(), 2u);
    for (const Touch& t : canceled) EXPECT_EQ(t.phase, TouchPhase::Canceled);
    EXPECT_TRUE(s.Idle());
}

TEST(PointerTouchSource, APressBeforeTheLastReleaseIsReportedIsANewFinger) {
    PointerTouchSource s;
    s.Press(-1, {1, 1});
    s.Release(-1, {1, 1});
    // The first click's Ended is still owed, so its id is taken and this press needs another. The
    // second poll then ends one finger while the other stays held.
    s.Press(-1, {2, 2});  // a double click inside one frame
    EXPECT_TRUE(s.IsDown(-1));
    auto first = Poll(s);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].phase, TouchPhase::Began);
    EXPECT_EQ(first[1].phase, TouchPhase::Began);
    EXPECT_NE(first[0].fingerId, first[1].fingerId);
    auto second = Poll(s);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].phase, TouchPhase::Ended);
    EXPECT_EQ(second[1].phase, TouchPhase::Stationary);
}

}  // namespace
