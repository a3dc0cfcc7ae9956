/*
 * Pins down the order of work inside a frame and how many fixed steps each frame runs. Component
 * callbacks, routines and phase hooks append their names to one shared journal, which is then
 * compared with the expected sequence. Frame lengths are set through the headless options, so the
 * step counts can be worked out by hand. Leftover time carries over between frames, so the
 * expected counts depend on the frames before.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/testing/Headless.h"

using namespace Engine;
using Engine::Testing::Headless;
using Engine::Testing::HeadlessOptions;
using ::testing::ElementsAre;
using Journal = std::vector<std::string>;

namespace {
// Writes a line for each callback and each routine resume. The three routines wait on different
// points of the frame, so the journal also shows where each kind of wait resumes.
class Tracer : public Behaviour {
public:
    explicit Tracer(Journal* j) : _j(j) {}

protected:
    void Start() override {
        _j->push_back("Start");
        StartRoutine(Fixed());
        StartRoutine(Framed());
        StartRoutine(End());
    }
    void FixedUpdate() override { _j->push_back("FixedUpdate"); }
    void Update() override { _j->push_back("Update"); }
    void LateUpdate() override { _j->push_back("LateUpdate"); }
    void OnDestroy() override { _j->push_back("OnDestroy"); }

private:
    Routine Fixed() {
        for (;;) {
            co_await NextFixedStep();
            _j->push_back("routine:NextFixedStep");
        }
    }
    Routine Framed() {
        for (;;) {
            co_await NextFrame();
            _j->push_back("routine:NextFrame");
        }
    }
    Routine End() {
        for (;;) {
            co_await EndOfFrame();
            _j->push_back("routine:EndOfFrame");
            // The object dies in the same frame: OnDestroy follows this entry and still comes
            // before the FrameEnd hook.
            if (destroyAtEnd) Destroy(gameObject());
        }
    }
    // Borrowed, so the journal must outlive every callback of the component.
    Journal* _j;

public:
    // Read at each end of frame, so setting it between frames acts in the next one.
    bool destroyAtEnd = false;
};
}  // namespace

TEST(FrameOrder, PhasesRunInTheDocumentedOrder) {
    HeadlessOptions options;
    options.dt = 0.05;  // 2.5 fixed steps of 0.02 per frame
    Headless h(options);
    Journal j;
    auto& rt = h.runtime();
    std::vector<Disposable> hooks;
    // Captures name by value because the hook runs long after this call has returned, while the
    // journal is shared by reference.
    auto hook = [&](Phase p, const char* name, int priority = 0) {
        hooks.push_back(rt.AddPhaseHook(p, priority, [&j, name] { j.push_back(name); }));
    };
    hook(Phase::FrameStart, "FrameStart");
    hook(Phase::FixedUpdate, "hook:Fixed");
    hook(Phase::PhysicsStep, "hook:Physics");
    hook(Phase::Contacts, "hook:Contacts");
    hook(Phase::Input, "hook:Input");
    hook(Phase::Update, "hook:Update");
    // Added before the tween hook but expected after it below, so the priority decides and not the
    // order of adding.
    hook(Phase::Modules, "hook:Animation", HookOrder::Animation);
    hook(Phase::Modules, "hook:Tweens", HookOrder::Tweens);
    hook(Phase::LateUpdate, "hook:Late");
    hook(Phase::FrameEnd, "FrameEnd");
    GameObject* go = GameObject::Create("T");
    auto* t = go->AddComponent<Tracer>(&j);

    h.Frame();  // 2 steps, no FixedUpdate before Start
    h.Frame();  // 3 steps (0.01 carried over)
    EXPECT_EQ(std::count(j.begin(), j.end(), "hook:Physics"), 5);
    // Drops Start and the uneven first frames, so that the comparison covers a single frame.
    j.clear();
    t->destroyAtEnd = true;
    h.Frame();                                // 2 steps (0.06 - 0.06 + 0.05 = 0.05)
    // Where a phase has both, the component callback comes before the hook. Fixed-step routines
    // resume after the contacts of each step, so twice here.
    EXPECT_THAT(j, ElementsAre("FrameStart",  //
                               "FixedUpdate", "hook:Fixed", "hook:Physics", "hook:Contacts",  //
                               "routine:NextFixedStep",                                       //
                               "FixedUpdate", "hook:Fixed", "hook:Physics", "hook:Contacts",  //
                               "routine:NextFixedStep",                                       //
                               "hook:Input", "Update", "hook:Update", "routine:NextFrame", "hook:Tweens",
                               "hook:Animation", "LateUpdate", "hook:Late", "routine:EndOfFrame", "OnDestroy",
                               "FrameEnd"));
}

TEST(FrameOrder, HooksAddedOrRemovedWhileTheirPhaseRuns) {
    Headless h;
    Journal j;
    // Declared ahead of the first hook because that lambda captures it, and filled in before any
    // frame runs.
    Disposable second;
    bool added = false;
    auto first = h.runtime().AddPhaseHook(Phase::Update, 0, [&] {
        j.push_back("first");
        second.Dispose();  // removed while the phase runs: not called afterwards
        // Added while the phase runs: from the next frame on.
        if (!added) {
            // Keeps the second frame from adding another late-comer. The one added has priority
            // -1, so it runs ahead of first in frame two, yet it does not run in the frame that
            // added it.
            added = true;
            (void)h.runtime().AddPhaseHook(Phase::Update, -1, [&] { j.push_back("late-comer"); });
        }
    });
    second = h.runtime().AddPhaseHook(Phase::Update, 1, [&] { j.push_back("second"); });
    h.Frames(2);
    EXPECT_THAT(j, ElementsAre("first", "late-comer", "first"));
}

TEST(FrameOrder, FixedStepsFollowTheAccumulator) {
    struct Case {
        double dt;
        float fixed;
        std::vector<int> steps;  // per frame
    };
    // At 1/60 s the first frame holds only 0.0167 s, so no step runs; the second reaches 0.0333 s,
    // runs one and keeps 0.0133 s. A 1 s frame is cut to 0.333 s: 16 steps use 0.32 s, and the
    // 0.0133 s left over makes 17 possible next time.
    const Case cases[] = {
        {0.02, 0.02f, {1, 1, 1, 1}}, {1.0 / 60, 0.02f, {0, 1, 1, 1, 1, 1}},
        {0.1, 0.02f, {5, 5}},        {1.0, 0.02f, {16, 17}},  // frame delta capped at 1/3 s
        {0.0, 0.02f, {0, 0}},
    };
    for (const Case& c : cases) {
        HeadlessOptions o;
        o.dt = c.dt;
        o.fixedDeltaTime = c.fixed;
        // A new runtime for each case starts with no leftover time from the case before.
        Headless h(o);
        int steps = 0;
        auto hook = h.runtime().AddPhaseHook(Phase::PhysicsStep, 0, [&] {
            ++steps;
            // Holds even when the frame itself is longer or shorter than the step.
            EXPECT_FLOAT_EQ(h.clock().deltaTime(), c.fixed);  // physics passes see the fixed step
        });
        std::vector<int> seen;
        for (size_t f = 0; f < c.steps.size(); ++f) {
            steps = 0;
            h.Frame();
            seen.push_back(steps);
        }
        EXPECT_EQ(seen, c.steps) << "dt " << c.dt;
    }
}
