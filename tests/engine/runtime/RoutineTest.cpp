/*
 * Runs coroutine routines on a headless engine with a chosen frame step and checks in which frame
 * each kind of wait resumes and what ends a routine. A test starts routines on a Host, advances
 * whole frames and then reads what the routines wrote through pointers. The pointers are passed as
 * parameters because a coroutine keeps its parameters in its own frame, while the closure of a
 * temporary lambda is gone before the first resume.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/testing/Headless.h"

using namespace Engine;
using Engine::Testing::Headless;
using Engine::Testing::HeadlessOptions;
using ::testing::ElementsAre;

namespace {
// A behaviour whose routines are written by the test.
class Host : public Behaviour {};

Host* MakeHost(const char* name = "Host") {
    return GameObject::Create(name)->AddComponent<Host>();
}
}  // namespace

TEST(Routines, WaitSecondsWakesInTheFirstFrameThatReachesItRoundedUp) {
    struct Case {
        double dt;
        float seconds;
        int64_t frames;  // frames after the start frame
    };
    // A wait ends in the first frame whose elapsed time covers it: 0.25 s at 0.1 s a frame is 2.5
    // frames and so takes 3, and 0.51 s at 60 frames a second is 30.6 and takes 31. 0.3f widened
    // to double is slightly more than three steps of 0.1, yet 3 frames are expected, so the
    // comparison must allow for float rounding. Zero and negative waits still take one frame.
    const Case cases[] = {
        {0.1, 0.3f, 3},        {0.1, 0.25f, 3}, {1.0 / 60, 0.5f, 30},
        {1.0 / 60, 0.51f, 31}, {0.1, 0.0f, 1},  {0.1, -1.0f, 1},
    };
    for (const Case& c : cases) {
        HeadlessOptions o;
        o.dt = c.dt;
        Headless h(o);
        Host* host = MakeHost();
        h.Frame();
        int64_t started = h.clock().frameCount(), woke = -1;
        host->StartRoutine([](float s, int64_t* out) -> Routine {
            co_await WaitSeconds(s);
            *out = Clock::Main().frameCount();
        }(c.seconds, &woke));
        h.Frames(40);
        EXPECT_EQ(woke - started, c.frames) << "dt " << c.dt << " wait " << c.seconds;
    }
}

TEST(Routines, WaitObjectsAreReusableValuesAndFramesCount) {
    HeadlessOptions o;
    o.dt = 0.1;
    Headless h(o);
    std::vector<int64_t> wakes;
    MakeHost()->StartRoutine([](std::vector<int64_t>* w) -> Routine {
        // One wait object serves all three passes; each co_await measures its 0.2 s afresh from
        // the moment it is reached.
        WaitSeconds pause(0.2f);
        for (int i = 0; i < 3; ++i) {
            co_await pause;
            w->push_back(Clock::Main().frameCount());
        }
        // Reached in frame 6, so it ends in frame 9; the zero-frame wait after it then records 9
        // again.
        co_await Frames(3);
        w->push_back(Clock::Main().frameCount());
        co_await Frames(0);  // does not suspend
        w->push_back(Clock::Main().frameCount());
    }(&wakes));
    h.Frames(20);
    // Started before frame 1 (frame 0, time 0): 0.2 s is reached in frames 2, 4, 6.
    EXPECT_THAT(wakes, ElementsAre(2, 4, 6, 9, 9));
}

TEST(Routines, NextFixedStepWakesAfterThatStepsSimulation) {
    HeadlessOptions o;
    o.dt = 0.04;  // two fixed steps per frame
    Headless h(o);
    std::vector<std::string> j;
    auto physics = h.runtime().AddPhaseHook(Phase::PhysicsStep, 0, [&] { j.push_back("physics"); });
    auto contacts = h.runtime().AddPhaseHook(Phase::Contacts, 0, [&] { j.push_back("contacts"); });
    MakeHost()->StartRoutine([](std::vector<std::string>* j) -> Routine {
        co_await NextFixedStep();
        j->push_back("woke");
        co_await NextFixedStep();  // awaited after step 1's simulation: step 2
        j->push_back("woke");
    }(&j));
    h.Frame();
    EXPECT_THAT(j, ElementsAre("physics", "contacts", "woke", "physics", "contacts", "woke"));
}

TEST(Routines, EndWithTheirObjectAndAreRefusedOnInactiveObjects) {
    Headless h;
    MemorySink sink;
    Host* host = MakeHost();
    int ticks = 0;
    auto counter = [](int* n) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++*n;
        }
    };
    RoutineHandle r = host->StartRoutine(counter(&ticks));
    h.Frames(3);
    EXPECT_EQ(ticks, 3);
    host->SetEnabled(false);  // disabling the component alone does not stop it
    h.Frames(2);
    EXPECT_EQ(ticks, 5);
    // Deactivating the object ends the routine at once: the handle reads as not running before
    // another frame passes.
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(host->IsRoutineRunning(r));
    host->gameObject()->SetActive(true);  // and it never comes back
    h.Frames(3);
    EXPECT_EQ(ticks, 5);

    host->gameObject()->SetActive(false);
    EXPECT_FALSE(host->StartRoutine(counter(&ticks)));
    EXPECT_EQ(sink.Count(LogLevel::Error, "Routine not started"), 1);

    host->gameObject()->SetActive(true);
    host->StartRoutine(counter(&ticks));
    Destroy(host->gameObject());  // from here on it does not resume; killed at the end of the frame
    h.Frames(3);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(RoutineScheduler::Get().runningCount(), 0u);
}

TEST(Routines, NestedRoutinesUntilAndStop) {
    Headless h;
    std::vector<std::string> j;
    Host* host = MakeHost();
    bool go = false;
    auto child = [](std::vector<std::string>* j) -> Routine {
        j->push_back("child begins");
        co_await Frames(2);
        j->push_back("child ends");
    };
    host->StartRoutine([](std::vector<std::string>* j, bool* go, decltype(child) child) -> Routine {
        co_await Until([go] { return *go; });
        j->push_back("condition held");
        co_await child(j);
        j->push_back("parent resumes");
        // Stopping itself takes effect at its next wait.
        co_await NextFrame();
        j->push_back("never");
    }(&j, &go, child));
    h.Frames(2);
    EXPECT_TRUE(j.empty());
    go = true;
    // The condition is seen in frame 3, and the child runs up to its first wait in that same
    // frame. Its two frames end in frame 5, where the parent also resumes without losing a frame.
    h.Frame();
    EXPECT_THAT(j, ElementsAre("condition held", "child begins"));
    h.Frames(2);
    EXPECT_THAT(j, ElementsAre("condition held", "child begins", "child ends", "parent resumes"));
    // The parent is waiting on NextFrame here, so its last entry is not written and the journal
    // stays at four.
    host->StopAllRoutines();
    h.Frames(2);
    EXPECT_EQ(j.size(), 4u);
    EXPECT_EQ(RoutineScheduler::Get().runningCount(), 0u);
}

TEST(Routines, ExceptionEndsOnlyThatRoutine) {
    Headless h;
    MemorySink sink;
    Host* host = MakeHost();
    int ticks = 0;
    host->StartRoutine([]() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }());
    host->StartRoutine([](int* n) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++*n;
        }
    }(&ticks));
    h.Frames(3);
    // One entry after three frames: the routine that threw is not resumed again, while the other
    // ticks in all three, including the one with the exception.
    EXPECT_EQ(sink.Count(LogLevel::Exception, "routine failed"), 1);
    EXPECT_EQ(ticks, 3);
}
