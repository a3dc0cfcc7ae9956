// The level run through the real loop: the rig riding a path built in code, control points with
// their enemies, the level manager's progress and roll-ons, and the mends for levels without points,
// losses during a roll-on pause and arrivals still being checked when the path changes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LevelRunFixture.h"
#include "engine/core/Log.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/profile/PlayerProfile.h"
#include "support/ProfileFixture.h"

namespace LevelRunTest {
namespace {

using Data::Hub;
using SignalsFramework::SignalExt::Fire;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Runs a built level frame by frame and checks the signals it gives off. Tests call Build first,
// then StartRun, and afterwards move the run on by killing enemies or letting time pass.
class LevelRunFlow : public ::testing::Test {
protected:
    TestSupport::GameHarness game;
    // Level 5 lies beyond the two passive ones, so enemies receive orders unless a test lowers the
    // index.
    TestSupport::ProfileFixture profile{/*visualLevelIndex=*/5, /*passiveLevelsCount=*/2};
    TestSupport::SignalRecorder signals;
    // Its constructor already creates engine objects, so it is declared after the harness and is
    // destroyed before it.
    LevelRun run;
    std::vector<float> progress;
    Engine::CompositeDisposable subscriptions;

    void SetUp() override {
        // Keeps the raw floats next to the recorder's text, so a test can compare progress
        // exactly.
        subscriptions.Add(Hub::LevelProgressChanged.Subscribe([this](float p) { progress.push_back(p); }));
    }
    // Frames until `name` has been fired `count` times in all; fails after a minute of game time.
    void RunUntil(std::string_view name, int count = 1) {
        // The count runs from the start of the test, not from this call, so waiting for a second
        // signal needs 2 here. The limit of 3600 frames is a minute at 60 frames a second. A
        // failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(game.headless().Until([&] { return signals.Count(name) >= count; }, 3600))
            << "no " << name << " #" << count;
    }
    // The frame has to come before the signal, because the manager must have set up its points
    // before the level is started.
    void StartRun() {
        game.Frame();  // the manager starts: progress 0, points set up
        Fire(Hub::LevelStarted);
        game.Seconds(0.2);  // past the start delay: the first point is active
    }
    std::vector<std::string> Road() const {
        return signals.Only({"LevelStarted", "SegmentStarted", "SegmentCompleted", "LevelProgressChanged",
                             "PlayerFinished", "PlayFinishAnimation"});
    }
};

TEST_F(LevelRunFlow, TwoPointLevelReportsZeroThenOneAndFinishes) {
    run.Build({2, 0});
    StartRun();
    EXPECT_TRUE(run.points[0]->IsActivated());
    for (auto& e : run.enemies[0]) EXPECT_THAT(e.movement->calls, ElementsAre("SetDestination", "Move"));
    run.KillAll(0);
    RunUntil("PlayerFinished");
    // With one step from start to finish, progress jumps from 0 to 1. The run begins at point 0,
    // so no SegmentStarted is fired for it; the only one belongs to the finish.
    EXPECT_THAT(Road(), ElementsAre("LevelProgressChanged 0", "LevelStarted", "SegmentCompleted",
                                    "LevelProgressChanged 1", "SegmentStarted", "SegmentCompleted",
                                    "PlayerFinished", "PlayFinishAnimation"));
    EXPECT_EQ(signals.Count("EnemyDied"), 2);
    EXPECT_TRUE(run.points[1]->IsPassed());
    EXPECT_FALSE(run.player->IsMoving());
    EXPECT_NEAR(run.controller->position().z, LevelRun::kPointSpacing, 1e-4f);
}

TEST_F(LevelRunFlow, ThirteenPointLevelReachesExactlyOne) {
    // Twelve fight points with one enemy each, then the finish: thirteen points and twelve steps
    // between them.
    std::vector<int> layout(12, 1);
    layout.push_back(0);
    run.Build(layout, 0.1f);
    StartRun();
    for (size_t i = 0; i < 12; ++i) {
        ASSERT_EQ(run.manager->CurrentControlPoint(), run.points[i]);
        ASSERT_TRUE(game.headless().Until([&] { return run.points[i]->IsActivated(); }, 600))
            << "point " << i;
        run.KillAll(i);
        // Point 0 fires no SegmentStarted, so after clearing point i the arrival at the next one
        // is number i + 1.
        RunUntil("SegmentStarted", static_cast<int>(i) + 1);
    }
    RunUntil("PlayerFinished");
    // One report per point, from 0/12 at the start to 12/12 at the finish.
    ASSERT_EQ(progress.size(), 13u);
    for (size_t i = 0; i < progress.size(); ++i) EXPECT_FLOAT_EQ(progress[i], static_cast<float>(i) / 12.0f);
    EXPECT_EQ(progress.back(), 1.0f);  // exactly, not a running sum just short of it
}

TEST_F(LevelRunFlow, SecondPassedDuringAPendingRollOnAdvancesOnce) {
    run.Build({1, 1, 0});
    StartRun();
    run.KillAll(0);
    // One frame is enough to complete the segment, yet leaves nearly all of the 0.5 second pause
    // still to run.
    game.Frame();
    ASSERT_EQ(signals.Count("SegmentCompleted"), 1);
    run.points[0]->Passed.OnNext({});  // again, while the pause runs
    // Just past the pause. Had both passes counted, the index would be 2 and progress would have
    // reached 1.
    game.Seconds(0.6);
    EXPECT_EQ(run.manager->CurrentControlPointIndex(), 1);
    EXPECT_THAT(progress, ElementsAre(0.0f, 0.5f));
}

TEST_F(LevelRunFlow, RollingPastAPointThatIsNotCurrentOnlyStartsASegment) {
    run.Build({1, 1, 1, 0});
    StartRun();
    run.KillAll(0);
    RunUntil("LevelProgressChanged", 2);     // rolling towards point 1
    // The rig is already under way to point 1 when point 2 becomes the current one, so it reaches
    // point 1 as a point that is not current.
    run.manager->SetCurrentControlPoint(2);  // as the debug options may
    ASSERT_TRUE(game.headless().Until([&] { return run.points[2]->IsActivated(); }, 600));
    // One start for rolling past point 1 and one for arriving at point 2. Only the second wakes
    // enemies, as the empty order list of point 1 shows.
    EXPECT_EQ(signals.Count("SegmentStarted"), 2);
    EXPECT_FALSE(run.points[1]->IsActivated());
    EXPECT_THAT(run.enemies[1][0].movement->calls, IsEmpty());
    EXPECT_THAT(run.enemies[2][0].movement->calls, ElementsAre("SetDestination", "Move"));
}

TEST_F(LevelRunFlow, StragglersOutOfViewOrBelowThePointAreKilled) {
    run.Build({1, 0});
    // Extra enemies go under the same content as the built one, and before StartRun, so the point
    // takes them in when it is set up.
    Engine::GameObject* content = run.enemies[0][0].enemy->transform()->parent()->gameObject();
    BuiltEnemy spineInView = run.AddEnemy(content, {1, 0, 8});
    Engine::GameObject* model = Engine::GameObject::Create("Model", spineInView.modelRoot);
    model->transform()->SetPosition({40, 0, 0});  // far to the side: off screen
    // The animator now sits on the object off screen while the spine stays in front of the camera.
    // The enemy must survive on its spine being in view.
    SetField(*spineInView.enemy->Body(), "_animator", model->AddComponent<Engine::Animator>());
    // The camera looks along +z from z 0, so an enemy at z -30 is behind it.
    BuiltEnemy behind = run.AddEnemy(content, {0, 0, -30});
    BuiltEnemy fallen = run.AddEnemy(content, {0, -3, 8});  // spine 3.7 below the point
    StartRun();
    game.Frame();
    EXPECT_TRUE(run.enemies[0][0].enemy->IsAlive());
    EXPECT_TRUE(spineInView.enemy->IsAlive());
    EXPECT_FALSE(behind.enemy->IsAlive());
    EXPECT_FALSE(fallen.enemy->IsAlive());
    EXPECT_TRUE(run.points[0]->IsInCameraFov(*spineInView.enemy));
    // Its spine is only 0.7 below the point, which does not count as under it, while the fallen
    // enemy's 3.7 does.
    EXPECT_FALSE(run.points[0]->IsUnderPoint(*spineInView.enemy));
}

TEST_F(LevelRunFlow, PassiveLevelEnemiesStayButThePointStillPasses) {
    // Set before the level is built and started, so the point finds the passive index when it is
    // set up.
    profile.SetVisualLevelIndex(1);  // below the two passive levels
    run.Build({2, 0});
    StartRun();
    ASSERT_TRUE(run.points[0]->IsPassive());
    for (auto& e : run.enemies[0]) EXPECT_THAT(e.movement->calls, IsEmpty());
    // The enemies were never given an order, but their deaths must still pass the point.
    run.KillAll(0);
    game.Frame();
    EXPECT_TRUE(run.points[0]->IsPassed());
    EXPECT_EQ(signals.Count("SegmentCompleted"), 1);
}

TEST_F(LevelRunFlow, LevelWithoutControlPointsLogsAndCannotStart) {
    // Created before the level, so that it is listening when the error is logged.
    Engine::MemorySink log;
    run.Build({});
    StartRun();
    game.Seconds(1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "LevelManager:: the level has no control points"), 1);
    EXPECT_EQ(run.manager->CurrentControlPoint(), nullptr);
    // The manager still reports the opening 0, and nothing follows it although the level was
    // started.
    EXPECT_THAT(progress, ElementsAre(0.0f));
    EXPECT_EQ(signals.Count("SegmentCompleted"), 0);
}

TEST_F(LevelRunFlow, LossDuringTheRollOnPauseStopsTheRun) {
    run.Build({1, 0});
    StartRun();
    run.KillAll(0);
    game.Frame();
    ASSERT_EQ(signals.Count("SegmentCompleted"), 1);
    // Falls inside the 0.5 second pause, when the segment is complete but the rig has not rolled
    // on yet.
    Fire(Hub::LevelFailed);
    // Far longer than the pause, so a roll-on that had survived the loss would show up as a second
    // progress value.
    game.Seconds(2);
    EXPECT_THAT(progress, ElementsAre(0.0f));
    EXPECT_EQ(run.manager->CurrentControlPointIndex(), 0);
    EXPECT_FALSE(run.player->IsMoving());
    EXPECT_EQ(signals.Count("PlayFinishAnimation"), 0);
}

TEST_F(LevelRunFlow, LossStopsThePointsEnemiesAndIgnoresLaterPasses) {
    run.Build({2, 0});
    StartRun();
    Fire(Hub::LevelFailed);
    for (auto& e : run.enemies[0]) EXPECT_EQ(e.movement->calls.back(), "Stop");
    // These deaths come after the loss. They would normally pass the point, but no segment may be
    // completed any more.
    run.KillAll(0);
    game.Seconds(1);
    EXPECT_EQ(signals.Count("SegmentCompleted"), 0);
}

TEST_F(LevelRunFlow, ElectricitySpreadsOverThePointsWetEnemies) {
    using Data::Elements::ElementEffect;
    using Data::Elements::ElementType;
    run.Build({4, 0});
    StartRun();
    auto& e = run.enemies[0];
    // Wet for half a second only; the 0.6 seconds that follow let it run out, which makes this
    // enemy the dry one among four.
    e[0].enemy->ApplyEffect(ElementEffect{ElementType::Water, 0.5f});
    game.Seconds(0.6);  // it has dried again
    for (int i = 1; i < 4; ++i) e[i].enemy->ApplyEffect(ElementEffect{ElementType::Water, 5});
    // Only one enemy is struck. The two others that are still wet must catch it from there, and
    // the dry one must not.
    e[2].enemy->ApplyEffect(ElementEffect{ElementType::Electricity, 2});
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(e[i].enemy->HasEffect(ElementType::Electricity)) << i;
        EXPECT_FALSE(e[i].enemy->IsAlive()) << i;  // electricity on a wet enemy kills it
    }
    EXPECT_FALSE(e[0].enemy->HasEffect(ElementType::Electricity));  // wet no more: left alone
    EXPECT_TRUE(e[0].enemy->IsAlive());
}

TEST_F(LevelRunFlow, EnemyAtItsDestinationAttacksOnce) {
    run.Build({1, 0});
    StartRun();
    run.enemies[0][0].movement->arrived = true;
    // The enemy stays arrived for three frames, so an attack repeated on every frame would be
    // counted three times.
    game.Frames(3);
    EXPECT_EQ(signals.Count("EnemyAttack"), 1);
}

TEST_F(LevelRunFlow, NewPathDropsAPendingDirectionCheck) {
    run.Build({1, 1, 0});
    run.controller->SetTurnSpeed(1);  // the rig turns too slowly to face the bend in time
    Engine::Transform* bend = run.spline->GetPoint(1)->transform();
    bend->SetLocalPosition({0, LevelRun::kEyeHeight, 10});
    // The way from point 1 to point 2 turns sharply sideways, 10 along x for only 2 along z, so
    // the rig can't be facing it on arrival.
    run.spline->GetPoint(2)->transform()->SetLocalPosition({10, LevelRun::kEyeHeight, 12});
    run.spline->SetInterpolation(Engine::SplinePath::Interpolation::CatmullRom);
    StartRun();
    run.KillAll(0);
    ASSERT_TRUE(game.headless().Until(
        [&] {
            // Standing still alone would also be true before the roll-on. The second progress
            // report and the distance covered make sure the rig has really travelled and stopped.
            return !run.player->IsMoving() && signals.Count("LevelProgressChanged") == 2 &&
                   run.controller->distance() > 1;
        },
        600));
    ASSERT_EQ(signals.Count("SegmentStarted"), 0);  // still turning towards the bend
    run.player->SetPathSpline(run.spline);          // a new level puts the rig on its path
    // Turning is now quick, so a check left over from the old path would soon succeed. The three
    // seconds give it time to fire the SegmentStarted that must not come.
    run.controller->SetTurnSpeed(180);
    game.Seconds(3);
    EXPECT_EQ(signals.Count("SegmentStarted"), 0);
    // Taking a path puts the rig back at its beginning, even when it is the same spline.
    EXPECT_EQ(run.controller->distance(), 0);
}

}  // namespace
}  // namespace LevelRunTest
