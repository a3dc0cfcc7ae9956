/*
 * Exercises the tween engine from the outside: tweens are made with getter and setter closures
 * over local state, moved on by Update(scaled seconds, unscaled seconds), and judged by the values
 * written, the callbacks fired and the state their handles report. Time passes only through
 * Update, so the expected values can be worked out by hand. Single tweens come first, then
 * sequences, then kill, complete, pause and targets. The closures hold references to locals of the
 * test, so those objects must stay where they are for as long as the engine steps tweens that use
 * them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

using namespace Engine;

namespace {

// A float property with a recorded history of writes.
struct Prop {
    float value = 0;
    // Counts setter calls, even ones that store the same number again, so a test can tell "not
    // written" apart from "written with an equal value".
    int writes = 0;
    // The closure captures this rather than a copy of value, so the engine reads the property as
    // it is at the moment of the call. Moving or copying a Prop leaves closures made earlier bound
    // to the old object.
    std::function<float()> Get() {
        return [this] { return value; };
    }
    std::function<void(float)> Set() {
        return [this](float v) {
            value = v;
            ++writes;
        };
    }
};

// Passes the same dt as scaled and unscaled time.
void Advance(TweenEngine& engine, float seconds, float dt = 0.1f) {
    // Adding 0.5 before the cast rounds to the nearest whole step. A quotient such as 0.3f / 0.1f
    // may land just below 3, and plain truncation would then lose a step.
    int steps = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < steps; ++i) engine.Update(dt, dt);
}

}  // namespace

TEST(Tween, RunsFromTheValueAtItsStartToTheEndValue) {
    TweenEngine engine;
    Prop p;
    p.value = 2;
    int completed = 0;
    Tween t =
        engine.To<float>(p.Get(), p.Set(), 12.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] {
            ++completed;
        });
    Advance(engine, 0.3f);
    EXPECT_EQ(p.writes, 0) << "nothing is applied during the delay";
    p.value = 4;  // changed before the tween starts: the start value is read at start
    // Brings the total to 0.5 s, which uses up the delay. The next half second is half of the 1 s
    // run from the changed start value: 4 + (12 - 4) * 0.5 = 8.
    Advance(engine, 0.2f);
    Advance(engine, 0.5f);
    EXPECT_NEAR(p.value, 8.0f, 1e-4f);
    EXPECT_TRUE(t.IsPlaying());
    // One step more than the half second that is left, so rounding in the summed 0.1 steps cannot
    // leave the tween short of its end.
    Advance(engine, 0.6f);
    EXPECT_EQ(p.value, 12.0f) << "the last step lands exactly on the end value";
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(engine.ActiveCount(), 0);
}

TEST(Tween, LoopsAndUnscaledTime) {
    TweenEngine engine;
    Prop yoyo, inc, unscaled;
    // At 1.5 s the yoyo tween has gone 0 to 1 and is half way back, at 0.5. The incremental tween
    // below starts each cycle where the last one ended, so it reads 1 + 0.5 = 1.5 at that moment
    // and 3 after its three cycles.
    engine.To<float>(yoyo.Get(), yoyo.Set(), 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    engine.To<float>(inc.Get(), inc.Set(), 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Incremental);
    // SetUpdate(true) makes the tween follow the second argument of Update instead of the first.
    engine.To<float>(unscaled.Get(), unscaled.Set(), 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    engine.Update(1.5f, 0.25f);  // time scale 6: the unscaled tween sees a quarter second
    EXPECT_NEAR(yoyo.value, 0.5f, 1e-5f) << "half way back in the second cycle";
    EXPECT_NEAR(inc.value, 1.5f, 1e-5f) << "the second cycle continues from 1";
    EXPECT_NEAR(unscaled.value, 0.25f, 1e-5f);
    // Brings scaled time to 3.5 s, past the 2 s yoyo and the 3 s incremental tween. Unscaled time
    // stands still here, so the third tween does not move.
    engine.Update(2.0f, 0.0f);
    EXPECT_EQ(yoyo.value, 0.0f) << "an even yoyo ends at its start";
    EXPECT_EQ(inc.value, 3.0f);

    Prop endless;
    Tween forever = engine.To<float>(endless.Get(), endless.Set(), 1.0f, 1.0f).SetLoops(-1);
    // 50 steps of 0.3 s make 15 s, many times the 1 s cycle, and the tween must still be active.
    for (int i = 0; i < 50; ++i) engine.Update(0.3f, 0.3f);
    EXPECT_TRUE(forever.IsActive());
    // Completing an endless tween ends its current cycle.
    forever.Complete();
    EXPECT_EQ(endless.value, 1.0f);
    EXPECT_FALSE(forever.IsActive());
}

TEST(Tween, VectorQuaternionAndColourValues) {
    TweenEngine engine;
    Vector3 pos{0, 0, 0};
    Quaternion rot = Quaternion::identity();
    Color col = Color::white();
    engine.To<Vector3>([&] { return pos; }, [&](Vector3 v) { pos = v; }, Vector3{10, 0, -4}, 1.0f)
        .SetEase(Ease::Linear);
    engine
        .To<Quaternion>([&] { return rot; }, [&](Quaternion q) { rot = q; }, Quaternion::Euler(0, 90, 0),
                        1.0f)
        .SetEase(Ease::Linear);
    engine.To<Color>([&] { return col; }, [&](Color c) { col = c; }, Color(1, 1, 1, 0), 1.0f)
        .SetEase(Ease::Linear);
    engine.Update(0.5f, 0.5f);
    // Half way on each axis: 0 to 10 gives 5, and 0 to -4 gives -2.
    EXPECT_EQ(pos, (Vector3{5, 0, -2}));
    // Compared by the angle between the rotations, with a tolerance, because an interpolated
    // quaternion carries rounding in its components. The finished rotation further down is
    // compared exactly, since the last step must deliver the end value itself.
    EXPECT_NEAR(Quaternion::Angle(rot, Quaternion::Euler(0, 45, 0)), 0.0f, 0.1f);
    EXPECT_NEAR(col.a, 0.5f, 1e-5f);
    EXPECT_EQ(col.r, 1.0f);
    engine.Update(0.5f, 0.5f);
    EXPECT_EQ(rot, Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(col, Color(1, 1, 1, 0));
}

TEST(Tween, BadSettingsAreReportedAndMadeSafe) {
    TweenEngine engine;
    MemorySink log;
    Prop p;
    // The negative duration and the NaN delay must each give one warning, and the tween must still
    // be usable. The sink is created before this line so that it is there when the messages are
    // logged.
    Tween t = engine.To<float>(p.Get(), p.Set(), 5.0f, -1.0f).SetDelay(std::nanf(""));
    EXPECT_EQ(log.Count(LogLevel::Warning, "duration"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "delay"), 1);
    // No time passes in this step, yet it is enough: with the duration and the delay both reduced
    // to nothing, the tween has nothing left to wait for.
    engine.Update(0.0f, 0.0f);
    EXPECT_EQ(p.value, 5.0f) << "a zero-length tween ends at its first step";
    // A missing getter is refused when the tween is made, not at some later Update where the
    // caller would be hard to find.
    EXPECT_THROW(engine.To<float>(nullptr, p.Set(), 1.0f, 1.0f), ArgumentError);
    // Calls on an empty handle do nothing.
    Tween none;
    none.Kill();
    none.Complete();
    EXPECT_FALSE(none.IsActive());
}

TEST(Tween, AFailingSetterEndsOnlyItsOwnTween) {
    TweenEngine engine;
    MemorySink log;
    Prop good;
    engine.To<float>([] { return 0.0f; }, [](float) { throw std::runtime_error("setter failed"); }, 1.0f,
                     1.0f);
    engine.To<float>(good.Get(), good.Set(), 1.0f, 1.0f).SetEase(Ease::Linear);
    engine.Update(0.5f, 0.5f);
    // The exception must not leave Update. It is logged, the throwing tween is dropped, and the
    // one created after it still gets its step in the same frame.
    EXPECT_EQ(log.Count(LogLevel::Exception, "setter failed"), 1);
    EXPECT_EQ(engine.ActiveCount(), 1);
    engine.Update(0.5f, 0.5f);
    EXPECT_EQ(good.value, 1.0f);
    // Still one after the second step, which shows that the failed tween was not run again.
    EXPECT_EQ(log.Count(LogLevel::Exception), 1);
}

// ---- Sequences ----

namespace {

// A sequence whose every event is recorded with the timeline position at which it fired:
//   0.0  A: 1 s          (Append)
//   0.0  B: 0.5 s        (Join)
//   0.25 C: 0.25 s       (Insert)
//   1.0  interval 0.5 s  (AppendInterval)
//   1.5  "cb"            (AppendCallback)
//   1.5  D: 0.5 s        (Append)
//   0.5  "mid"           (InsertCallback)
struct Timeline {
    TweenEngine engine;
    Prop a, b, c, d;
    std::vector<std::string> events;
    // Time as the test counts it, moved on by Step. An event is stamped with the clock at the end
    // of the step in which it fires, not with its exact place on the timeline: "mid" sits at 0.5
    // but reads 0.75 when the steps end at 0.25 and 0.75.
    float clock = 0;
    Sequence seq;

    // Every getter, setter and callback built here captures this, so a Timeline must not be copied
    // or moved once constructed.
    Timeline() {
        // The returned closure holds its own copy of name, so it stays valid after the constructor
        // has returned. The clock is read when the event fires, not here.
        auto mark = [this](std::string name) {
            return [this, name] { events.push_back(name + "@" + Format(clock)); };
        };
        seq = engine.NewSequence();
        // Append places a step at the current end, Join at the start of the step appended before
        // it, and Insert at a given time. A takes 0 to 1 and B 0 to 0.5; the interval moves the
        // end to 1.5, where "cb" and D follow, and D ends at 2. C and "mid" lie inside that span
        // and add no length.
        seq.Append(engine.To<float>(a.Get(), a.Set(), 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete(mark("A")))
            .Join(engine.To<float>(b.Get(), b.Set(), 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete(mark("B")))
            .Insert(0.25f, engine.To<float>(c.Get(), c.Set(), 1.0f, 0.25f).OnStart(mark("C start")))
            .AppendInterval(0.5f)
            .AppendCallback(mark("cb"))
            .Append(
                engine.To<float>(d.Get(), d.Set(), 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete(mark("D")))
            .InsertCallback(0.5f, mark("mid"))
            .OnComplete(mark("seq"));
    }
    static std::string Format(float t) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.2f", t);
        return buf;
    }
    void Step(float dt) {
        // The clock moves before Update, because the callbacks run inside Update and read it.
        clock += dt;
        engine.Update(dt, dt);
    }
};

}  // namespace

TEST(Sequence, StepsFollowTheTimeline) {
    Timeline tl;
    EXPECT_NEAR(tl.seq.duration(), 2.0f, 1e-6f);
    // Lands exactly on C's insert time, which already counts as reached, so "C start" fires here.
    // A is a quarter through its 1 s, and B is half way through its 0.5 s.
    tl.Step(0.25f);
    EXPECT_NEAR(tl.a.value, 0.25f, 1e-5f);
    EXPECT_NEAR(tl.b.value, 0.5f, 1e-5f);
    tl.Step(0.5f);
    EXPECT_EQ(tl.b.value, 1.0f);
    EXPECT_EQ(tl.d.writes, 0) << "D waits behind the interval";
    tl.Step(0.5f);  // 1.25: inside the interval
    EXPECT_EQ(tl.a.value, 1.0f);
    EXPECT_EQ(tl.d.writes, 0);
    tl.Step(0.5f);  // 1.75
    EXPECT_NEAR(tl.d.value, 0.5f, 1e-5f);
    tl.Step(0.5f);
    EXPECT_EQ(tl.d.value, 1.0f);
    // Each stamp is the end of the step that crossed the event. "cb" at 1.5 shows 1.75, and D and
    // the sequence, both ending at 2, show 2.25.
    EXPECT_EQ(tl.events, (std::vector<std::string>{"C start@0.25", "B@0.75", "mid@0.75", "A@1.25", "cb@1.75",
                                                   "D@2.25", "seq@2.25"}));
}

TEST(Sequence, OneLongFrameFiresEverythingInTimeOrder) {
    Timeline tl;
    // One step well past the 2 s length. The clock moves once, so all stamps are equal and only
    // the order of the entries tells the events apart.
    tl.Step(5.0f);
    // Everything fires within the one step, in timeline order (B ends at 0.5 with "mid", which was
    // added later, so B comes first).
    EXPECT_EQ(tl.events, (std::vector<std::string>{"C start@5.00", "B@5.00", "mid@5.00", "A@5.00", "cb@5.00",
                                                   "D@5.00", "seq@5.00"}));
    EXPECT_EQ(tl.a.value, 1.0f);
    EXPECT_EQ(tl.d.value, 1.0f);
}

TEST(Sequence, ChainedTweensOfOnePropertyStartWhereThePreviousEnded) {
    TweenEngine engine;
    Prop p;
    Sequence s = engine.NewSequence();
    s.Append(engine.To<float>(p.Get(), p.Set(), 5.0f, 1.0f).SetEase(Ease::Linear))
        .Append(engine.To<float>(p.Get(), p.Set(), 1.0f, 1.0f).SetEase(Ease::Linear));
    // One step crosses the border between the two tweens. The first must be brought to 5 before
    // the second reads its start value, which gives 5 + (1 - 5) * 0.5 = 3. A start value read when
    // the tween was made would be 0 and give 0.5.
    engine.Update(1.5f, 1.5f);
    EXPECT_NEAR(p.value, 3.0f, 1e-5f);
    engine.Update(0.5f, 0.5f);
    EXPECT_EQ(p.value, 1.0f);
}

TEST(Sequence, RestartLoopsRewindAndRepeatEveryStep) {
    TweenEngine engine;
    Prop p;
    int calls = 0, completes = 0;
    Sequence s = engine.NewSequence();
    s.Append(engine.To<float>(p.Get(), p.Set(), 1.0f, 1.0f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .SetLoops(3)
        .OnComplete([&] { ++completes; });
    // The callback sits at 1.0, the end of the 1 s cycle, so it has fired once. The 0.25 s left
    // over goes into the second cycle instead of being lost.
    engine.Update(1.25f, 1.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(p.value, 0.25f, 1e-5f) << "the second cycle restarted from the start value";
    // Total time is now 6.25 s against 3 s of cycles. The callbacks of the two remaining cycles
    // must both fire within this step, while OnComplete fires once for the whole sequence.
    engine.Update(5.0f, 5.0f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(p.value, 1.0f);
}

TEST(Sequence, BuildingMistakesAreRefused) {
    TweenEngine engine;
    MemorySink log;
    Prop p;
    Tween started = engine.To<float>(p.Get(), p.Set(), 1.0f, 1.0f);
    // Gives the tween its first step, which is what makes the Append below invalid.
    engine.Update(0.1f, 0.1f);
    Sequence s = engine.NewSequence();
    s.Append(started);
    EXPECT_EQ(log.Count(LogLevel::Error, "has not started"), 1);
    // Nesting a sequence in itself would make it its own child, so it is refused with an error.
    s.Append(s);
    EXPECT_EQ(log.Count(LogLevel::Error, "to itself"), 1);
    Tween fresh = engine.To<float>(p.Get(), p.Set(), 1.0f, 1.0f);
    Sequence other = engine.NewSequence();
    s.Append(fresh);
    // A tween belongs to one sequence at a time. The second Append is refused, and fresh stays in
    // s.
    other.Append(fresh);
    EXPECT_EQ(log.Count(LogLevel::Error, "already inside"), 1);
    // An endless child would leave the sequence without a length. It is accepted with a warning
    // and counted as one cycle, so the duration is 1 s from fresh plus 1 s from this tween; the
    // refused ones add nothing.
    Tween endless = engine.To<float>(p.Get(), p.Set(), 1.0f, 1.0f).SetLoops(-1);
    s.Append(endless);
    EXPECT_EQ(log.Count(LogLevel::Warning, "endless"), 1);
    EXPECT_NEAR(s.duration(), 2.0f, 1e-6f);
    // Starts the sequence itself. From here on its timeline is fixed, so the interval below is
    // refused and the duration stays at 2.
    engine.Update(0.1f, 0.1f);
    s.AppendInterval(1.0f);
    EXPECT_EQ(log.Count(LogLevel::Error, "already started"), 1);
    EXPECT_NEAR(s.duration(), 2.0f, 1e-6f);
}

// ---- Kill and Complete ----

TEST(TweenControl, CompleteWithAndWithoutCallbacks) {
    for (bool withCallbacks : {true, false}) {
        SCOPED_TRACE(withCallbacks ? "with callbacks" : "without callbacks");
        Timeline tl;
        // At 0.3 s C has started and no step has ended yet, so "C start" is the one event recorded
        // before Complete, with or without callbacks.
        tl.Step(0.3f);
        // Completing runs through the rest of the timeline at once. With callbacks the remaining
        // events fire in timeline order; without them the end values are still written, but
        // nothing is reported.
        tl.seq.Complete(withCallbacks);
        EXPECT_EQ(tl.a.value, 1.0f);
        EXPECT_EQ(tl.b.value, 1.0f);
        EXPECT_EQ(tl.d.value, 1.0f) << "steps not yet reached are applied too";
        EXPECT_TRUE(tl.seq.IsComplete());
        if (withCallbacks)
            EXPECT_EQ(tl.events, (std::vector<std::string>{"C start@0.30", "B@0.30", "mid@0.30", "A@0.30",
                                                           "cb@0.30", "D@0.30", "seq@0.30"}));
        else
            EXPECT_EQ(tl.events, (std::vector<std::string>{"C start@0.30"}));
        tl.Step(1.0f);
        EXPECT_EQ(tl.engine.ActiveCount(), 0);
    }
}

TEST(TweenControl, KillStopsWhereItIs) {
    TweenEngine engine;
    Prop p, q;
    int completed = 0;
    Tween t =
        engine.To<float>(p.Get(), p.Set(), 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Tween u = engine.To<float>(q.Get(), q.Set(), 1.0f, 1.0f).OnComplete([&] { ++completed; });
    engine.Update(0.5f, 0.5f);
    // Kill leaves the property where the last step put it, at 0.5, and the tween counts as neither
    // active nor complete.
    t.Kill();
    engine.Update(1.0f, 1.0f);
    EXPECT_NEAR(p.value, 0.5f, 1e-5f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsComplete());
    EXPECT_EQ(completed, 1) << "only the other tween completed";
    // This tween never gets an Update: Kill(true) must apply the end value and fire OnComplete by
    // itself.
    Tween w = engine.To<float>(p.Get(), p.Set(), 7.0f, 1.0f).OnComplete([&] { ++completed; });
    w.Kill(true);
    EXPECT_EQ(p.value, 7.0f);
    EXPECT_EQ(completed, 2) << "kill with complete fires OnComplete";
    w.Complete();
    w.Kill(true);
    EXPECT_EQ(completed, 2) << "a finished tween ignores further calls";
}

TEST(TweenControl, PauseHoldsTheTweenUntilPlay) {
    TweenEngine engine;
    Prop p;
    Tween t = engine.To<float>(p.Get(), p.Set(), 1.0f, 1.0f).SetEase(Ease::Linear);
    engine.Update(0.25f, 0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // The half second spent paused is not made up later: after Play another 0.5 s leads from 0.25
    // to 0.75.
    engine.Update(0.5f, 0.5f);
    EXPECT_NEAR(p.value, 0.25f, 1e-5f);
    t.Play();
    engine.Update(0.5f, 0.5f);
    EXPECT_NEAR(p.value, 0.75f, 1e-5f);
}

TEST(TweenControl, CallbacksMayKillAndCompleteTweensIncludingThemselves) {
    TweenEngine engine;
    Prop p, q, r;
    // At 10 s these two cannot finish by themselves in a 0.1 s step, so any end value seen on them
    // comes from the callback.
    Tween other = engine.To<float>(q.Get(), q.Set(), 1.0f, 10.0f);
    Tween victim = engine.To<float>(r.Get(), r.Set(), 1.0f, 10.0f);
    // Declared before it is assigned because the callback captures it by reference and runs only
    // at the first Update, when the handle has been filled in.
    Tween self;
    int updates = 0;
    self = engine.To<float>(p.Get(), p.Set(), 1.0f, 1.0f).OnUpdate([&] {
        ++updates;
        // Completing itself from OnUpdate: ends here, and the outer step stops too.
        self.Complete();
        other.Complete();
        victim.Kill();
        // A new tween made inside a callback starts at the next frame.
        engine.To<float>(r.Get(), r.Set(), 9.0f, 0.0f);
    });
    engine.Update(0.1f, 0.1f);
    EXPECT_EQ(updates, 1) << "a callback does not fire again from inside itself";
    EXPECT_EQ(p.value, 1.0f);
    EXPECT_EQ(q.value, 1.0f);
    // The victim got at most one small step before it was killed, and the new tween to 9 has not
    // run yet, although its duration is zero.
    EXPECT_LT(r.value, 1.0f);
    // Only the tween made inside the callback is left; the other three have been completed or
    // killed.
    EXPECT_EQ(engine.ActiveCount(), 1);
    engine.Update(0.1f, 0.1f);
    EXPECT_EQ(r.value, 9.0f);
}

// A pooled object whose Decommission completes its tweens, and whose tween's completion calls
// Decommission again: the guard must hold on re-entry and everything runs once.
TEST(TweenControl, CompletingFromACompletionCallbackThatReentersTheCaller) {
    TweenEngine engine;
    struct Hole {
        // Held by reference, so Decommission can reach back into the engine even while the engine
        // is running one of its callbacks.
        TweenEngine& engine;
        uint64_t id = 42;
        bool commissioned = true;
        int decommissions = 0;
        float scale = 1;
        void Decommission() {
            if (!commissioned) return;
            // Must be cleared before engine.Complete, which can run the sequence's last callback
            // and so enter this method again before the first call has returned. The inner call
            // then stops at the check above.
            commissioned = false;
            ++decommissions;
            engine.Complete(id);
        }
    } hole{engine};
    Sequence collapse = engine.NewSequence();
    // The timeline is a 0.5 s wait, a 0.5 s shrink to 0, then the callback at 1.0. SetTarget ties
    // the whole sequence to the id that Decommission completes.
    collapse.AppendInterval(0.5f)
        .Append(engine.To<float>([&] { return hole.scale; }, [&](float s) { hole.scale = s; }, 0.0f, 0.5f))
        .AppendCallback([&] { hole.Decommission(); })
        .SetTarget(hole.id, [] { return true; });
    engine.Update(0.2f, 0.2f);
    // At 0.2 s the sequence is still in its opening wait. Completing it sets scale to 0 and runs
    // the callback, whose nested Decommission does nothing.
    hole.Decommission();
    EXPECT_EQ(hole.decommissions, 1);
    EXPECT_EQ(hole.scale, 0.0f);
    EXPECT_FALSE(collapse.IsActive());
    // And through the natural end of the sequence.
    hole.commissioned = true;
    hole.scale = 1;
    Sequence again = engine.NewSequence();
    again.Append(engine.To<float>([&] { return hole.scale; }, [&](float s) { hole.scale = s; }, 0.0f, 0.5f))
        .AppendCallback([&] { hole.Decommission(); })
        .SetTarget(hole.id, [] { return true; });
    // Here the callback comes first, from inside Update, and Decommission asks the engine to
    // complete the very sequence being stepped. The count goes from 1 to 2, not further.
    engine.Update(1.0f, 1.0f);
    EXPECT_EQ(hole.decommissions, 2);
    EXPECT_EQ(engine.ActiveCount(), 0);
}

TEST(TweenControl, TargetsGoneStopTheirTweensSilently) {
    TweenEngine engine;
    bool aAlive = true, bAlive = true;
    Prop a, b;
    int callbacks = 0;
    Tween ta = engine.To<float>(a.Get(), a.Set(), 1.0f, 1.0f)
                   .SetTarget(1, [&] { return aAlive; })
                   .OnComplete([&] { ++callbacks; })
                   .OnUpdate([&] { ++callbacks; });
    // Inside a sequence, a child whose target is gone is skipped and the rest carries on.
    Prop c;
    bool seqEnded = false;
    Sequence s = engine.NewSequence();
    s.Append(engine.To<float>(b.Get(), b.Set(), 1.0f, 1.0f).SetTarget(2, [&] { return bAlive; }))
        .Join(engine.To<float>(c.Get(), c.Set(), 1.0f, 1.0f))
        .OnComplete([&] { seqEnded = true; });
    engine.Update(0.5f, 0.5f);
    // Snapshots taken while both targets still exist, to be compared after they are gone.
    int aWrites = a.writes, bWrites = b.writes, before = callbacks;
    aAlive = bAlive = false;
    // Brings the time to 1.1 s, past the 1 s end of all three tweens. Without the target check the
    // first tween would write its end value and fire OnComplete here.
    engine.Update(0.6f, 0.6f);
    EXPECT_EQ(a.writes, aWrites);
    EXPECT_EQ(b.writes, bWrites);
    EXPECT_EQ(callbacks, before);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(ta.IsComplete());
    EXPECT_EQ(c.value, 1.0f);
    EXPECT_TRUE(seqEnded);
}

TEST(TweenControl, KillAndCompleteByTarget) {
    TweenEngine engine;
    Prop a, b, c;
    int completes = 0;
    auto alive = [] { return true; };
    engine.To<float>(a.Get(), a.Set(), 1.0f, 1.0f).SetTarget(7, alive).OnComplete([&] { ++completes; });
    engine.To<float>(b.Get(), b.Set(), 1.0f, 1.0f).SetTarget(7, alive).OnComplete([&] { ++completes; });
    engine.To<float>(c.Get(), c.Set(), 1.0f, 1.0f).SetTarget(8, alive);
    EXPECT_TRUE(engine.IsTweening(7));
    // Returns how many tweens were affected. No Update has run, so completing by id must also
    // reach tweens that have not started; passing false holds back their OnComplete.
    EXPECT_EQ(engine.Complete(7, false), 2);
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(engine.IsTweening(7));
    EXPECT_EQ(engine.Kill(8), 1);
    EXPECT_EQ(c.writes, 0);
    EXPECT_EQ(engine.ActiveCount(), 0);
    EXPECT_EQ(engine.Kill(0), 0) << "id 0 means no target";
}
