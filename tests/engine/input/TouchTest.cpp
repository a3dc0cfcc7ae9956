/*
 * Plays scripted finger actions frame by frame, first straight from ScriptedTouchSource and then
 * through the static Input layer, which adds the multi-touch switch and cancelling. Each poll is
 * turned into a short text, so a whole gesture is compared as a list with one entry per frame.
 * Actions are scheduled by frame number, which has to agree with the frames the test then polls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"

using namespace Engine;

namespace {

// "id:Phase" for every touch of one poll.
std::string Describe(const std::vector<Touch>& touches) {
    std::string s;
    for (const Touch& t : touches) {
        if (!s.empty()) s += ' ';
        s += std::to_string(t.fingerId) + ":" + std::string(ToString(t.phase));
    }
    return s;
}

// Polls both ends of the range, so 0 to 6 gives seven entries; a frame without touches gives an
// empty string.
std::vector<std::string> PollFrames(ScriptedTouchSource& src, int64_t from, int64_t to) {
    std::vector<std::string> frames;
    for (int64_t f = from; f <= to; ++f) {
        std::vector<Touch> out;
        src.Poll(f, out);
        frames.push_back(Describe(out));
    }
    return frames;
}

}  // namespace

TEST(ScriptedTouchSource, PlaysTapsAndDragsFrameByFrame) {
    ScriptedTouchSource src;
    src.Tap(1, 0, {100, 200}, 2);
    src.Drag(2, 1, {0, 0}, {30, 60}, 3);
    // The tap begins in frame 1 and ends 2 frames later, in frame 3. The drag begins in frame 2,
    // moves in 3, 4 and 5 and ends in 6.
    EXPECT_EQ(PollFrames(src, 0, 6),
              (std::vector<std::string>{"", "0:Began", "0:Stationary 1:Began", "0:Ended 1:Moved", "1:Moved",
                                        "1:Moved", "1:Ended"}));
    EXPECT_TRUE(src.Idle());

    src.Drag(10, 3, {0, 0}, {30, 60}, 3);
    std::vector<Touch> out;
    src.Poll(10, out);
    out.clear();
    src.Poll(11, out);
    ASSERT_EQ(out.size(), 1u);
    // One frame into a drag of three, the finger has covered a third of (30, 60).
    EXPECT_EQ(out[0].position, (Vector2{10, 20}));
    EXPECT_EQ(out[0].deltaPosition, (Vector2{10, 20}));
}

TEST(ScriptedTouchSource, OnePhasePerFingerPerFrame) {
    ScriptedTouchSource src;
    src.Down(5, 0, {1, 1});
    src.Up(5, 0, {1, 1});
    src.Down(5, 0, {2, 2});  // the same finger again, after its up
    // Late polls apply everything that is due, still one phase per frame.
    EXPECT_EQ(PollFrames(src, 7, 10),
              (std::vector<std::string>{"0:Began", "0:Ended", "0:Began", "0:Stationary"}));
    EXPECT_TRUE(src.IsDown(0));
}

TEST(ScriptedTouchSource, ImpossibleActionsAreReportedAndSkipped) {
    MemorySink log;
    ScriptedTouchSource src;
    src.Move(1, 4, {1, 1});
    src.Up(1, 5, {1, 1});
    src.Down(1, 6, {1, 1});
    src.Down(2, 6, {2, 2});
    src.Cancel(3, 6);
    // The move of finger 4 and the lift of finger 5 give the two "is not down" warnings. The
    // second down of finger 6 gives the other one and leaves that finger resting where it was.
    EXPECT_EQ(PollFrames(src, 1, 4), (std::vector<std::string>{"6:Began", "6:Stationary", "6:Canceled", ""}));
    EXPECT_EQ(log.Count(LogLevel::Warning, "is not down"), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning, "already down"), 1);
}

// Input is reached through static calls, so it is reset before and after each test to keep one
// test's touches out of the next.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Input::SetTouchSource(&src);
    }
    void TearDown() override { Input::Reset(); }
    // Runs one Input update and moves the counter on, so afterwards `frame` is the next frame to
    // be played, the earliest for which a test should schedule an action.
    std::string Frame() {
        Input::Update(frame++);
        std::vector<Touch> t(Input::touches().begin(), Input::touches().end());
        return Describe(t);
    }
    std::vector<std::string> Frames(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(Frame());
        return out;
    }
    ScriptedTouchSource src;
    int64_t frame = 0;
};

TEST_F(InputTest, TwoFingersWithMultiTouchOnAndOff) {
    src.Tap(0, 0, {10, 10}, 2);
    src.Tap(1, 1, {20, 20}, 3);
    src.Tap(5, 2, {30, 30}, 1);
    EXPECT_EQ(Frames(7), (std::vector<std::string>{"0:Began", "0:Stationary 1:Began", "0:Ended 1:Stationary",
                                                   "1:Stationary", "1:Ended", "2:Began", "2:Ended"}));
    // The touch that ended in the last frame is still listed until the next update.
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_THROW(Input::GetTouch(1), ArgumentOutOfRangeError);

    Input::SetMultiTouchEnabled(false);
    src.Tap(10, 0, {10, 10}, 2);
    src.Tap(11, 1, {20, 20}, 3);  // down while finger 0 is followed: ignored for its whole life
    src.Tap(15, 2, {30, 30}, 1);
    // Skips from 7 to the frame where the second set of taps starts. Finger 1 is down from 11 to
    // 14, yet frames 13 and 14 stay empty although finger 0 has gone by then.
    frame = 10;
    EXPECT_EQ(Frames(7),
              (std::vector<std::string>{"0:Began", "0:Stationary", "0:Ended", "", "", "2:Began", "2:Ended"}));
}

TEST_F(InputTest, SwitchingMultiTouchOffOrResettingCancelsFingersThatAreDown) {
    src.Down(0, 0, {10, 10});
    src.Down(0, 1, {20, 20});
    src.Down(0, 2, {30, 30});
    EXPECT_EQ(Frame(), "0:Began 1:Began 2:Began");
    Input::SetMultiTouchEnabled(false);
    // Finger 0 goes on being followed; the other two get a single Canceled and then vanish.
    EXPECT_EQ(Frames(2), (std::vector<std::string>{"0:Stationary 1:Canceled 2:Canceled", "0:Stationary"}));
    Input::ResetInputAxes();
    EXPECT_EQ(Frames(2), (std::vector<std::string>{"0:Canceled", ""}));
    // The source still holds these fingers down, so their lifts are played at frame 5 although
    // Input no longer follows them.
    src.Up(frame, 0, {10, 10});
    src.Up(frame, 1, {10, 10});
    EXPECT_EQ(Frame(), "") << "the ends of dropped fingers are not reported";
    src.Down(frame, 1, {5, 5});
    EXPECT_EQ(Frame(), "1:Began") << "a lifted finger id may be followed again";
}
