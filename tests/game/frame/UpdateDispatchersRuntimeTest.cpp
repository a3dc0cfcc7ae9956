// The dispatchers driven by the engine's frame loop: hooked in after the first scene has loaded,
// with the engine's frame and fixed deltas, in the loop's phase order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/ModuleState.h"
#include "engine/testing/Headless.h"
#include "game/frame/TickUpdateSystem.h"
#include "game/frame/UpdateDispatchersStartup.h"
#include "game/frame/UpdateSystem.h"
#include "game/frame/UpdateSystemExt.h"

namespace {

using namespace UpdateSys;

// Listens to all five passes with one object and one log, so the order between different passes
// can be compared directly.
class Recorder : public IUpdatable,
                 public ISecondUpdatable,
                 public IFixedUpdatable,
                 public ILateUpdatable,
                 public ITickUpdatable {
public:
    void OnSystemUpdate(float dt) override { Note("update", dt); }
    void OnSystemSecondUpdate(float dt) override { Note("second", dt); }
    void OnSystemFixedUpdate(float dt) override { Note("fixed", dt); }
    void OnSystemLateUpdate(float dt) override { Note("late", dt); }
    void OnSystemTickUpdate(float dt) override { Note("tick", dt); }
    float TimeBeforeTickUpdate() const override { return _timeBeforeTick; }
    // The tick system keeps an element's remaining time in the element itself, through this pair
    // of accessors.
    void SetTimeBeforeTickUpdate(float t) override { _timeBeforeTick = t; }
    float UpdateTickRate() const override { return 1.0f; }

    std::vector<std::string> log;
    std::vector<float> dts;

private:
    void Note(const char* what, float dt) {
        log.emplace_back(what);
        dts.push_back(dt);
    }
    // Starting at zero makes the first tick due in the first frame; after that the rate of 1 s
    // applies.
    float _timeBeforeTick = 0;
};

class UpdateDispatchersRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::ModuleState::ResetAll(); }
    void TearDown() override { Engine::ModuleState::ResetAll(); }
};

TEST_F(UpdateDispatchersRuntimeTest, PassesRunInTheLoopPhasesAfterTheFirstScene) {
    Engine::Testing::HeadlessOptions options;
    // Frame step and fixed step are equal, so each frame holds one fixed update.
    options.dt = 0.02;
    options.fixedDeltaTime = 0.02f;
    Engine::Testing::Headless engine(options);
    // Installing only prepares the hooks; the passes start once the first scene has loaded, so a
    // start made before that is held back and the count below is still 0.
    InstallUpdateDispatchers(engine.runtime());

    Recorder r;
    UpdateSystemExt::StartAllUpdates(r);  // during start-up: only recorded
    EXPECT_EQ(UpdateSystem::UpdateCount(), 0u);

    engine.Frames(2);
    const std::vector<std::string> frame = {"fixed", "update", "second", "tick", "late"};
    std::vector<std::string> expected = frame;
    expected.insert(expected.end(), {"fixed", "update", "second", "late"});  // the next tick is 1 s away
    EXPECT_EQ(r.log, expected);
    for (float dt : r.dts) EXPECT_FLOAT_EQ(dt, 0.02f);
    // Two frames of 0.02 s each.
    EXPECT_FLOAT_EQ(UpdateSystem::TimeTotal(), 0.04f);
}

TEST_F(UpdateDispatchersRuntimeTest, InitNeedsARunningEngineAndReHooksOnceOnly) {
    // No engine exists at this point, so there is no loop to hook into and both calls throw.
    EXPECT_THROW(UpdateSystem::Init(), Engine::MissingObjectError);
    EXPECT_THROW(TickUpdateSystem::Init(), Engine::MissingObjectError);

    Engine::Testing::Headless engine;
    // Brings the engine up without running a frame, which is enough for Init to succeed.
    engine.Boot();
    UpdateSystem::Init();
    UpdateSystem::Init();  // a second call replaces the hooks instead of adding more
    Recorder r;
    UpdateSystem::StartUpdate(r);
    engine.Frames(3);
    // Three frames give three update calls. Hooks added twice would have given six.
    EXPECT_EQ(r.log.size(), 3u);
}

}  // namespace
