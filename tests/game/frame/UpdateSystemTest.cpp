// The update dispatchers: deferred registration, the passes of a frame, exception containment, time
// scale, the tick spread and objects destroyed while registered.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/ModuleState.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/frame/TickUpdateSystem.h"
#include "game/frame/UpdateSystem.h"
#include "game/frame/UpdateSystemExt.h"

namespace {

using namespace UpdateSys;

// Implements every contract; each callback records itself and runs an optional action.
class Probe : public IUpdatable,
              public ISecondUpdatable,
              public IFixedUpdatable,
              public ILateUpdatable,
              public ITickUpdatable {
public:
    // The log is borrowed and may be null. Tests hand the same vector to several probes, so its
    // order shows the order of calls across objects; without one a probe still counts calls and
    // keeps delta times.
    explicit Probe(std::string name, std::vector<std::string>* log = nullptr)
        : name(std::move(name)), log(log) {}

    void OnSystemUpdate(float dt) override { Record("update", dt, onUpdate); }
    void OnSystemSecondUpdate(float dt) override { Record("second", dt, onSecond); }
    void OnSystemFixedUpdate(float dt) override { Record("fixed", dt, onFixed); }
    void OnSystemLateUpdate(float dt) override { Record("late", dt, onLate); }
    void OnSystemTickUpdate(float dt) override { Record("tick", dt, onTick); }
    // The countdown and the rate live in the probe, not in the dispatcher, so a test can preset
    // them to force or hold back a tick and read the countdown afterwards.
    float TimeBeforeTickUpdate() const override { return timeBeforeTick; }
    void SetTimeBeforeTickUpdate(float t) override { timeBeforeTick = t; }
    float UpdateTickRate() const override { return tickRate; }

    std::string name;
    std::vector<std::string>* log;
    std::vector<float> dts;
    int calls = 0;
    float timeBeforeTick = 0.0f;
    float tickRate = 0.5f;
    std::function<void()> onUpdate, onSecond, onFixed, onLate, onTick;

private:
    // All bookkeeping comes before the action, because an action may throw or even delete this
    // probe. A failing call therefore still counts and still shows in the log, and no member is
    // read once the action has returned.
    void Record(const char* kind, float dt, const std::function<void()>& action) {
        ++calls;
        dts.push_back(dt);
        if (log) log->push_back(name + ":" + kind);
        if (action) action();
    }
};

// An updatable that is also an engine object, so failures are attached to it.
class EngineProbe : public Engine::Object, public IUpdatable {
public:
    // The instance name and the type name differ on purpose: the failure text is expected to hold
    // both, as "Crate (Obstacle)".
    EngineProbe() : Engine::Object("Crate") {}
    std::string TypeName() const override { return "Obstacle"; }
    void OnSystemUpdate(float) override { throw std::runtime_error("boom"); }
};

constexpr float kFrame = 1.0f / 60.0f;

class UpdateSystemTest : public ::testing::Test {
protected:
    // The dispatchers are reached through static calls, so registrations, clock and time scale
    // would carry over from one test to the next without this reset. The fixed seed makes random
    // draws repeat between runs.
    void SetUp() override {
        Engine::ModuleState::ResetAll();
        Engine::Random::Seed(11);
    }
    void TearDown() override { Engine::ModuleState::ResetAll(); }
    // Runs the frame pass, which includes the second updates, and then the late pass. Fixed and
    // tick passes are left out, so tests that need them call them separately.
    static void Frame(float dt = kFrame) {
        UpdateSystem::RunFramePass(dt);
        UpdateSystem::RunLatePass(dt);
    }

    Engine::MemorySink sink;
    std::vector<std::string> log;
};

TEST_F(UpdateSystemTest, StartsAndStopsInsideCallbacksApplyFromTheNextPass) {
    Probe a("a", &log), b("b", &log), c("c", &log);
    UpdateSystem::StartUpdate(a);
    UpdateSystem::StartUpdate(b);
    // a stops itself and b, whose turn has not come, and starts c.
    a.onUpdate = [&] {
        // None of these three calls touches the pass in progress. They take effect when the next
        // pass begins, so b still gets its turn now and c has to wait.
        UpdateSystem::StopUpdate(a);
        UpdateSystem::StopUpdate(b);
        UpdateSystem::StartUpdate(c);
    };
    UpdateSystem::RunFramePass(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"a:update", "b:update"}));

    log.clear();
    UpdateSystem::RunFramePass(kFrame);
    // By now both stops and the start have been applied: a and b are gone and c is the only one
    // left.
    EXPECT_EQ(log, (std::vector<std::string>{"c:update"}));
}

TEST_F(UpdateSystemTest, LastCallBeforeThePassWins) {
    Probe unregistered("u", &log), registered("r", &log), twice("t", &log);
    // This first pass turns the start into a real registration, so the later stop and start act on
    // an active object and not merely on two pending requests.
    UpdateSystem::StartUpdate(registered);
    UpdateSystem::RunFramePass(kFrame);
    log.clear();

    UpdateSystem::StartUpdate(unregistered);
    UpdateSystem::StopUpdate(unregistered);
    UpdateSystem::StopUpdate(registered);
    UpdateSystem::StartUpdate(registered);
    UpdateSystem::StartUpdate(twice);
    UpdateSystem::StartUpdate(twice);
    UpdateSystem::RunFramePass(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"r:update", "t:update"}));
    // The two are r and t: the start of u was cancelled before it applied, and starting t twice
    // gives it one registration and one call per pass.
    EXPECT_EQ(UpdateSystem::UpdateCount(), 2u);
}

TEST_F(UpdateSystemTest, SecondUpdateStartedDuringTheFrameUpdateRunsInTheSameFrame) {
    Probe starter("starter", &log), second("second", &log);
    starter.onUpdate = [&] {
        UpdateSystem::StartSecondUpdate(second);
        UpdateSystem::StartUpdate(second);  // the frame update only from the next frame
    };
    UpdateSystem::StartUpdate(starter);
    // One frame pass runs the frame updates and then the second updates. Pending second starts are
    // applied between the two, which is why a start made in the first half is honoured in the
    // second half of the same frame.
    UpdateSystem::RunFramePass(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"starter:update", "second:second"}));
    EXPECT_EQ(second.dts, (std::vector<float>{0.02f}));

    log.clear();
    // Clearing the action keeps the starter from registering again, so this frame shows the result
    // of the earlier starts alone: the object now gets its frame update first and its second
    // update after it.
    starter.onUpdate = nullptr;
    UpdateSystem::RunFramePass(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"starter:update", "second:update", "second:second"}));
}

TEST_F(UpdateSystemTest, EachPassHandsOutItsOwnDeltaTime) {
    Probe p("p", &log);
    UpdateSystemExt::StartAllUpdates(p);
    // A countdown of 1 s outlasts the single tick pass of 0.016 s below, so that pass only lowers
    // it to 0.984 and makes no call.
    p.timeBeforeTick = 1.0f;  // no tick yet
    UpdateSystem::RunFixedPass(0.02f);
    UpdateSystem::RunFramePass(0.016f);
    UpdateSystem::RunLatePass(0.016f);
    TickUpdateSystem::RunTickPass(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"p:fixed", "p:update", "p:second", "p:late"}));
    // The values follow the order of the passes: 0.02 from the fixed pass, then 0.016 for the
    // frame, second and late callbacks. The tick adds no entry.
    EXPECT_EQ(p.dts, (std::vector<float>{0.02f, 0.016f, 0.016f, 0.016f}));
    EXPECT_FLOAT_EQ(p.timeBeforeTick, 1.0f - 0.016f);
    EXPECT_FLOAT_EQ(UpdateSystem::TimeTotal(), 0.016f);  // only the frame pass advances the clock

    UpdateSystemExt::StopAllUpdates(p);
    log.clear();
    UpdateSystem::RunFixedPass(0.02f);
    Frame();
    // Five seconds is far more than the 0.984 s left on the countdown, so a probe still registered
    // for ticks would be called here and spoil the empty log.
    TickUpdateSystem::RunTickPass(5.0f);
    EXPECT_TRUE(log.empty());
}

// Each kind's failure text, as it stands; the failing object is not called again from the next pass,
// and the others of the pass still run.
TEST_F(UpdateSystemTest, ThrowingCallbackIsLoggedOnceThenNoLongerCalled) {
    struct Case {
        const char* kind;
        std::function<void(Probe&)> start;
        std::function<void()> pass;
        const char* expected;
    };
    // The frame update is missing because its failure text has another form, checked in the next
    // test. A failing tick shares the "[Update]" prefix with a failing second update.
    const Case cases[] = {
        {"second", [](Probe& p) { UpdateSystem::StartSecondUpdate(p); },
         [] { UpdateSystem::RunFramePass(kFrame); }, "[Update] Unhandled ex:: boom Stack: "},
        {"fixed", [](Probe& p) { UpdateSystem::StartFixedUpdate(p); },
         [] { UpdateSystem::RunFixedPass(0.02f); }, "[FixedUpdate] Unhandled ex:: boom Stack: "},
        {"late", [](Probe& p) { UpdateSystem::StartLateUpdate(p); },
         [] { UpdateSystem::RunLatePass(kFrame); }, "[LateUpdate] Unhandled ex:: boom Stack: "},
        {"tick", [](Probe& p) { TickUpdateSystem::StartTickUpdate(p); },
         [] { TickUpdateSystem::RunTickPass(0.1f); }, "[Update] Unhandled ex:: boom Stack: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        sink.Clear();
        Probe bad("bad"), good("good");
        // A countdown already below zero together with a rate of 0 makes the tick case fire on
        // each pass, as the other kinds do. The value -1 also serves as a marker that must survive
        // a failed tick.
        bad.timeBeforeTick = good.timeBeforeTick = -1.0f;
        bad.tickRate = good.tickRate = 0.0f;
        // The same throwing action goes into four callbacks, but only the kind started by the case
        // is dispatched, so just one of them can run.
        bad.onSecond = bad.onFixed = bad.onLate = bad.onTick = [] { throw std::runtime_error("boom"); };
        c.start(bad);
        c.start(good);
        // The bad probe is started first and so throws before the good one has its turn. Three
        // passes then give 1 call against 3, and one log entry rather than three.
        for (int frame = 0; frame < 3; ++frame) c.pass();
        EXPECT_EQ(bad.calls, 1);
        EXPECT_EQ(good.calls, 3);
        EXPECT_EQ(bad.timeBeforeTick, -1.0f);  // a failed tick does not write its countdown
        ASSERT_EQ(sink.entries.size(), 1u);
        EXPECT_EQ(sink.entries[0].level, Engine::LogLevel::Error);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. Whatever follows "Stack: " is not compared.
        EXPECT_EQ(sink.entries[0].text.rfind(c.expected, 0), 0u) << sink.entries[0].text;
    }
}

TEST_F(UpdateSystemTest, FrameUpdateFailureNamesTheObjectAndIsAttachedToIt) {
    EngineProbe crate;
    Probe plain("plain");
    plain.onUpdate = [] { throw std::logic_error("bad state"); };
    UpdateSystem::StartUpdate(crate);
    UpdateSystem::StartUpdate(plain);
    for (int i = 0; i < 3; ++i) UpdateSystem::RunFramePass(kFrame);

    // Each failing object leaves two entries, an error that names it and an exception entry with
    // the bare message. Two objects give four, and the two later passes add none because both were
    // dropped.
    ASSERT_EQ(sink.entries.size(), 4u);
    EXPECT_EQ(sink.entries[0].text, "[Update] Crate (Obstacle) caused an exception: boom");
    EXPECT_EQ(sink.entries[0].contextId, crate.GetInstanceID());
    EXPECT_EQ(sink.entries[1].level, Engine::LogLevel::Exception);
    EXPECT_EQ(sink.entries[1].text, "boom");
    EXPECT_EQ(sink.entries[1].contextId, crate.GetInstanceID());
    // A plain object is named by its type and attached to nothing.
    EXPECT_EQ(sink.entries[2].text, "[Update] (anonymous namespace)::Probe caused an exception: bad state");
    EXPECT_EQ(sink.entries[2].contextId, 0u);
    EXPECT_EQ(plain.calls, 1);
    EXPECT_EQ(UpdateSystem::UpdateCount(), 0u);
}

TEST_F(UpdateSystemTest, FailedObjectStartedAgainBeforeTheNextPassStays) {
    Probe p("p");
    int throws = 1;
    p.onUpdate = [&] {
        // The counter is read and then lowered: the first call sees 1 and throws, the next two see
        // 0 and -1 and return normally.
        if (throws-- > 0) {
            UpdateSystem::StartUpdate(p);  // a start inside the failing call is overridden by the failure
            throw std::runtime_error("once");
        }
    };
    UpdateSystem::StartUpdate(p);
    UpdateSystem::RunFramePass(kFrame);
    UpdateSystem::StartUpdate(p);  // started again after the failure
    UpdateSystem::RunFramePass(kFrame);
    UpdateSystem::RunFramePass(kFrame);
    // One failing call and two good ones. Had the start inside the failing call been the only one,
    // the count would have stayed at 1; the start made after the pass is what brings the object
    // back.
    EXPECT_EQ(p.calls, 3);
}

TEST_F(UpdateSystemTest, TimeScaleScalesEveryPassButTheTick) {
    Probe p("p");
    UpdateSystemExt::StartAllUpdates(p);
    p.tickRate = 0.0f;  // tick every frame
    UpdateSystem::SetTimeScale(0.0f);
    for (int i = 0; i < 2; ++i) {
        UpdateSystem::RunFixedPass(0.02f);
        Frame(0.1f);
        TickUpdateSystem::RunTickPass(0.1f);
    }
    // Each round adds five values: fixed, frame, second and late at 0, then the tick with its
    // unscaled 0.1. A scale of 0 still calls the callbacks, it only hands them no time.
    EXPECT_EQ(p.dts, (std::vector<float>{0, 0, 0, 0, 0.1f, 0, 0, 0, 0, 0.1f}));
    EXPECT_EQ(UpdateSystem::TimeTotal(), 0.0f);

    UpdateSystem::SetTimeScale(2.0f);
    UpdateSystem::SetTimeTotal(10.0f);
    p.dts.clear();
    Frame(0.1f);
    // Comparing exactly works here because doubling a float only changes its exponent, so 0.1f
    // times 2 is precisely 0.2f. The frame, second and late callbacks give the three entries.
    EXPECT_EQ(p.dts, (std::vector<float>{0.2f, 0.2f, 0.2f}));
    EXPECT_FLOAT_EQ(UpdateSystem::TimeTotal(), 10.2f);

    EXPECT_THROW(UpdateSystem::SetTimeScale(-1.0f), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(UpdateSystem::SetTimeScale(NAN), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(UpdateSystem::SetTimeTotal(INFINITY), Engine::ArgumentOutOfRangeError);
    // A rejected value must leave the state alone: after the two failed calls the scale is still
    // the 2 set before.
    EXPECT_EQ(UpdateSystem::TimeScale(), 2.0f);
}

TEST_F(UpdateSystemTest, TickIntervalsSpreadWithinTheirBounds) {
    Probe p("p");
    std::vector<int> tickFrames;
    int frame = 0;
    // The action captures the frame counter by reference, so the loop below has to advance this
    // same variable; a counter declared in the loop header would leave each recorded tick at 0.
    p.onTick = [&] { tickFrames.push_back(frame); };
    TickUpdateSystem::StartTickUpdate(p);  // its countdown starts at 0: it ticks in its first pass
    UpdateSystem::SetTimeScale(0.5f);      // not applied to ticks
    // 6000 frames are 100 s, which at roughly half a second per tick gives close to 200 ticks,
    // enough for both ends of the spread to show.
    for (frame = 0; frame < 6000; ++frame) TickUpdateSystem::RunTickPass(kFrame);

    ASSERT_GT(tickFrames.size(), 100u);
    EXPECT_EQ(tickFrames[0], 0);
    // 0.48 s to 0.52 s, rounded up to whole frames of 1/60 s.
    int shortest = 1000, longest = 0;
    for (size_t i = 1; i < tickFrames.size(); ++i) {
        int interval = tickFrames[i] - tickFrames[i - 1];
        shortest = std::min(shortest, interval);
        longest = std::max(longest, interval);
    }
    // 0.48 s is 28.8 frames and 0.52 s is 31.2 frames. A tick can only fall on a whole frame, so
    // the limits become 29 and 32.
    EXPECT_GE(shortest, 29);
    EXPECT_LE(longest, 32);
    EXPECT_LT(shortest, longest);  // the offset really varies
    // The differences between neighbouring ticks add up to last minus first, so dividing by the
    // number of intervals, one less than the number of ticks, gives their mean.
    double mean = static_cast<double>(tickFrames.back() - tickFrames.front()) / (tickFrames.size() - 1);
    EXPECT_NEAR(mean * kFrame, 0.5 + 0.5 * kFrame, 0.01);  // 0.5 s plus half a frame of rounding
    // A tick receives the delta time of the pass it falls in, not the half second or so since the
    // previous tick.
    for (float dt : p.dts) EXPECT_EQ(dt, kFrame);
}

TEST_F(UpdateSystemTest, DestroyedObjectsAreNeverCalled) {
    auto active = std::make_unique<Probe>("active", &log);
    auto pending = std::make_unique<Probe>("pending", &log);
    auto victim = std::make_unique<Probe>("victim", &log);
    Probe killer("killer", &log);
    UpdateSystemExt::StartAllUpdates(*active);
    UpdateSystem::StartUpdate(killer);
    UpdateSystem::StartUpdate(*victim);
    // This frame applies the starts, so the active probe, the killer and the victim are truly
    // registered before any of them is destroyed.
    Frame();
    log.clear();

    active.reset();                       // destroyed while registered
    UpdateSystem::StartUpdate(*pending);  // destroyed while its start is pending
    pending.reset();
    // The killer was started before the victim and is called first, so the victim disappears while
    // the pass still has its turn ahead.
    killer.onUpdate = [&] { victim.reset(); };  // destroyed during the pass, before its turn
    Frame();
    // The active probe was registered for all five kinds, so the tick and fixed passes have to run
    // as well to show that no list still reaches it.
    TickUpdateSystem::RunTickPass(kFrame);
    UpdateSystem::RunFixedPass(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"killer:update"}));
    EXPECT_EQ(UpdateSystem::UpdateCount(), 1u);
    EXPECT_EQ(UpdateSystem::LateUpdateCount(), 0u);
    EXPECT_EQ(TickUpdateSystem::TickCount(), 0u);
}

TEST_F(UpdateSystemTest, ObjectDestroyedByItsOwnFailingCallbackIsReportedSafely) {
    // Allocated by hand because the callback itself deletes it; a smart pointer or a local would
    // destroy it a second time.
    auto* self = new Probe("self");
    self->onUpdate = [self] {
        delete self;
        throw std::runtime_error("gone");
    };
    UpdateSystem::StartUpdate(*self);
    UpdateSystem::RunFramePass(kFrame);
    UpdateSystem::RunFramePass(kFrame);
    // The object's name can no longer be read when the exception arrives, so the text falls back
    // to a fixed phrase. A count of 1 after two passes shows the entry was dropped as well.
    EXPECT_EQ(sink.Count(Engine::LogLevel::Error, "[Update] a destroyed object caused an exception: gone"),
              1);
}

TEST_F(UpdateSystemTest, PassRunFromInsideTheSamePassFailsThatCallbackOnly) {
    Probe nested("nested", &log), other("other", &log);
    // The inner call throws inside the callback, so it is handled like any other failing update:
    // this probe loses its registration while the outer pass goes on to the next object.
    nested.onUpdate = [] { UpdateSystem::RunFramePass(kFrame); };
    UpdateSystem::StartUpdate(nested);
    UpdateSystem::StartUpdate(other);
    UpdateSystem::RunFramePass(kFrame);
    UpdateSystem::RunFramePass(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"nested:update", "other:update", "other:update"}));
    EXPECT_EQ(sink.Count(Engine::LogLevel::Error, "a pass cannot run inside a pass of the same kind"), 1);
    // Two outer passes advance the clock by one frame each. The rejected inner pass adds nothing.
    EXPECT_FLOAT_EQ(UpdateSystem::TimeTotal(), 2 * kFrame);
}

TEST_F(UpdateSystemTest, CopyOfARegisteredObjectStartsUnregistered) {
    Probe original("original", &log);
    UpdateSystem::StartUpdate(original);
    UpdateSystem::RunFramePass(kFrame);
    {
        // The copy takes over the name and the log pointer but not the registration, so it is
        // renamed to tell the two apart, and the pass that follows calls only the original.
        Probe copy = original;
        copy.name = "copy";
        UpdateSystem::RunFramePass(kFrame);
        UpdateSystem::StartUpdate(copy);
        UpdateSystem::RunFramePass(kFrame);
    }
    // The copy was destroyed at the end of the block while registered, so this pass is back to the
    // original alone.
    UpdateSystem::RunFramePass(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"original:update", "original:update", "original:update",
                                             "copy:update", "original:update"}));
}

}  // namespace
