// The spell tutorials: the demonstration and the passing on a tutorial built in code (a straight
// 300-pixel path, no level), and both level-1 tutorials of the default pack through the real loop.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/spline/Spline.h"
#include "engine/testing/Headless.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "game/enemies/Enemy.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/hands/SpellHandController.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/LevelManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/spells/SpellCaster.h"
#include "game/tutorials/SpellTutorial.h"
#include "support/ContentGame.h"
#include "support/GameHarness.h"
#include "support/LogLines.h"
#include "support/ProfileFixture.h"
#include "support/SignalRecorder.h"

namespace {

using Data::Hub;
using Profile::PlayerProfile;
using SignalsFramework::SignalExt::Fire;

// Checks spell tutorials at two levels: one assembled in code, where timing and line points can be
// computed exactly, and the pair in the default pack, where they hold back the spell caster. In
// both, gesture results are pushed straight onto the hub, so no rune is traced by touch. Level
// generation initialises the coded tutorial, the level start runs it, and a matching gesture
// passes it, records that in the profile and sends the gesture on again. Signal counts and profile
// entries show what happened.
class SpellTutorialInCode : public ::testing::Test {
protected:
    void SetUp() override {
        // The harness comes up before the profile fixture, and TearDown releases them in the
        // opposite order.
        harness = std::make_unique<TestSupport::GameHarness>();
        harness->headless().Boot();
        profile = std::make_unique<TestSupport::ProfileFixture>();
        // Spell, rune and book entry all carry "spark", the same string a gesture result brings,
        // so the tutorial can get from the drawing to the spell.
        spark.SetIdentity("spell", "spark");
        spark.Set("spark", 1.0f);
        rune.SetIdentity("gesture", "spark");
        rune.SetTemplates({{{{0, 0}, {100, 0}}}});
        book.SetSpells({{"spark", &spark}});
        Engine::Log::AddSink(&log);
    }
    void TearDown() override {
        Engine::Log::RemoveSink(&log);
        profile.reset();
        harness.reset();
    }

    // Builds the tutorial with `spells` and initialises it, as the first level generation does.
    void Build(const SpellBookData* spells) {
        {
            // This object lives in an inner scope, so the tree is complete and the tutorial has
            // its settings before the generation signal goes out.
            Engine::ObjectTreeBuild build;
            Engine::Canvas* canvas = Engine::CreateCanvas("TutorialScreen");
            Engine::GameObject* root = Engine::CreateUIObject("Tutorial", canvas->transform());
            Engine::PlaceRect(*root->GetComponent<Engine::RectTransform>(), {540, 960}, {1080, 1920});
            bg = Engine::CreateUIObject("Dim", root->transform())->AddComponent<Engine::Image>();
            // This alpha is the end value of the fade-in, so the tests expect 0.3 halfway and 0.6
            // at the end.
            bg->SetColor({0, 0, 0, 0.6f});
            Engine::GameObject* path = Engine::CreateUIObject("Path", root->transform());
            Engine::PlaceRect(*path->GetComponent<Engine::RectTransform>(), {400, 900}, {300, 10});
            auto* spline = path->AddComponent<Engine::Spline>();
            // Straight segments keep the path exactly 300 units long, which makes the point count
            // and the pointer's position predictable.
            spline->SetInterpolation(Engine::SplinePath::Interpolation::Linear);
            Engine::GameObject::Create("a", path->transform());
            // The path runs between its two children, from local x 0 to 300. With the parent
            // placed at 400, the pointer should travel from 400 to 700.
            Engine::GameObject::Create("b", path->transform())->transform()->SetLocalPosition({300, 0, 0});
            pointer =
                Engine::CreateUIObject("Pointer", root->transform())->GetComponent<Engine::RectTransform>();
            line =
                Engine::GameObject::Create("Line", root->transform())->AddComponent<Engine::LineRenderer>();
            tutorial = root->AddComponent<Tutorials::FirstSpellTutorial>();
            // The fade takes 0.5 s, then one round takes 3 s: 2 s of drawing and 1 s of pause. The
            // waits in the timing test are built from these numbers.
            tutorial->Set(
                {.root = root->GetComponent<Engine::RectTransform>(),
                 .bgImage = bg,
                 .pointer = pointer,
                 .gesture = &rune,
                 .spells = spells,
                 .drawSpline = spline,
                 .drawLine = line},
                {.splineApproximation = 0.1f, .tutorialDelay = 0.5f, .drawTime = 2, .drawDelay = 1});
        }
        // Initialisation hangs on this signal. The level data is null because there is no level
        // here.
        Hub::LevelGenerationStarted.OnNext(nullptr);
    }
    bool PointerShown() const { return pointer->gameObject()->activeSelf(); }
    // Line points fixed so far: distinct positions from the start.
    size_t DistinctLinePoints() const {
        // Equal positions collapse into one entry, so line points that still sit together count
        // once, however many they are.
        std::set<std::pair<float, float>> seen;
        for (auto p : line->positions()) seen.insert({p.x, p.y});
        return seen.size();
    }

    std::unique_ptr<TestSupport::GameHarness> harness;
    std::unique_ptr<TestSupport::ProfileFixture> profile;
    TestSupport::LogLines log{Engine::LogLevel::Error};
    SpellDataBase spark;
    Engine::Gestures::GesturePattern rune;
    SpellBookData book, emptyBook;
    Engine::Image* bg = nullptr;
    Engine::RectTransform* pointer = nullptr;
    Engine::LineRenderer* line = nullptr;
    Tutorials::FirstSpellTutorial* tutorial = nullptr;
};

TEST_F(SpellTutorialInCode, FadesInThenDrawsTheRuneAlongItsPathAndRepeatsAfterThePause) {
    TestSupport::SignalRecorder signals;
    Build(&book);
    EXPECT_EQ(line->positionCount(), 30) << "300 units at 0.1 points per unit";
    EXPECT_FALSE(tutorial->gameObject()->activeSelf()) << "dormant until the level starts";
    Fire(Hub::LevelStarted);
    EXPECT_EQ(signals.Count("SpellTutorialStarted"), 1);
    EXPECT_TRUE(tutorial->IsRunning());
    // Half of the 0.5 s fade: 0.6 * 0.25 / 0.5 = 0.3.
    harness->Seconds(0.25);
    EXPECT_NEAR(bg->color().a, 0.3f, 0.03f) << "halfway through the fade-in";
    EXPECT_FALSE(PointerShown());
    // The total is now 0.52 s, just past the fade, so the demonstration has been running for about
    // 0.02 s.
    harness->Seconds(0.27);
    EXPECT_FLOAT_EQ(bg->color().a, 0.6f);
    ASSERT_TRUE(tutorial->IsDemonstrating());
    EXPECT_TRUE(PointerShown());

    // A point is fixed every 10 units: halfway along, about 15 of the 30 are in place.
    harness->Seconds(1.0);
    // About 1.02 s of the 2 s drawing is done, which is 153 of 300 units. The tolerance of 6
    // covers that and the frame steps.
    EXPECT_NEAR(pointer->transform()->position().x, 400 + 150, 6);
    // About 15 fixed points plus one shared position for the rest gives roughly 16, hence a middle
    // value with some room.
    EXPECT_NEAR(static_cast<double>(DistinctLinePoints()), 16.5, 2);
    harness->Seconds(1.1);  // past the 2 s of drawing: the pointer goes, the line stays
    EXPECT_FALSE(PointerShown());
    EXPECT_NEAR(static_cast<double>(DistinctLinePoints()), 30, 1);
    // About 3.07 s into the demonstration, so the second round is some 0.07 s old and has covered
    // about 10 units. That fixes one or two points, well under the limit of 4.
    harness->Seconds(0.95);  // past 3 s: drawn again from the start
    EXPECT_TRUE(PointerShown());
    EXPECT_LT(DistinctLinePoints(), 4u);
    EXPECT_TRUE(tutorial->IsRunning());
}

TEST_F(SpellTutorialInCode, TheRightRuneEvenDuringTheFadeInPassesItGivesTheSpellAndRecasts) {
    TestSupport::SignalRecorder signals;
    Build(&book);
    Fire(Hub::LevelStarted);
    // Only 0.1 s of the 0.5 s fade has passed, so the gestures below arrive before the
    // demonstration begins.
    harness->Seconds(0.1);
    Hub::GestureResult.OnNext({"gust", {}});
    Hub::GestureResult.OnNext({std::nullopt, {}});
    harness->Frames(2);
    EXPECT_TRUE(tutorial->IsRunning()) << "another rune or none changes nothing";
    Hub::GestureResult.OnNext({"spark", {}});
    harness->Frames(2);
    EXPECT_FALSE(tutorial->gameObject()->activeSelf());
    EXPECT_TRUE(PlayerProfile::SpellTutorialPassed().Contains("spark"));
    EXPECT_TRUE(PlayerProfile::SpellUnlocked("spark"));
    EXPECT_EQ(signals.Count("SpellUnlocked"), 1);
    EXPECT_EQ(signals.Count("SpellTutorialPassed"), 1);
    // Three results were sent by this test: gust, none and spark. The fourth is the tutorial
    // repeating spark.
    EXPECT_EQ(signals.Count("GestureResult"), 4) << "the passing drawing is sent again for the caster";
    // A second level start must leave the count at one, because the rune is already recorded as
    // passed.
    Fire(Hub::LevelStarted);
    EXPECT_EQ(signals.Count("SpellTutorialStarted"), 1) << "passed for good";
}

TEST_F(SpellTutorialInCode, ABookWithoutTheRuneLogsAnErrorAndStillPassesSoCastingIsNotBlocked) {
    TestSupport::SignalRecorder signals;
    Build(&emptyBook);
    Fire(Hub::LevelStarted);
    // Past the 0.5 s fade, so here the rune arrives during the demonstration.
    harness->Seconds(1);
    Hub::GestureResult.OnNext({"spark", {}});
    harness->Frames(2);
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_NE(log.texts[0].find("spark"), std::string::npos);
    // Unlocking and passing are separate records: without a spell in the book nothing is unlocked,
    // but the tutorial still counts as passed and ends.
    EXPECT_FALSE(PlayerProfile::SpellUnlocked("spark"));
    EXPECT_EQ(signals.Count("SpellUnlocked"), 0);
    EXPECT_TRUE(PlayerProfile::SpellTutorialPassed().Contains("spark"));
    EXPECT_EQ(signals.Count("SpellTutorialPassed"), 1);
    EXPECT_FALSE(tutorial->IsRunning());
}

// The default pack: a new player starts level 1.
class SpellTutorialsOfLevelOne : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.loaded());
        engine = &game.headless();
        engine->Boot();
        ASSERT_TRUE(engine->Until([&] { return signals.Count("LevelProgressChanged") == 1; }, 60));
        caster = Engine::FindObjectOfType<SpellCaster>();
        ASSERT_NE(caster, nullptr);
        // Inactive tutorials are included. The one for spark becomes first and one with another
        // rune becomes kill, so the null checks below prove that both kinds exist.
        for (auto* t : Engine::FindObjectsOfType<Tutorials::SpellTutorial>(true))
            (t->GestureId() == "spark" ? first : kill) = t;
        ASSERT_NE(first, nullptr);
        ASSERT_NE(kill, nullptr);
        // The touch is scheduled for the frame after the current one, so the three frames run next
        // are what play it.
        engine->touches().Tap(engine->clock().frameCount() + 1, 0, {540, 1500}, 2);  // Play
        engine->Frames(3);
        ASSERT_EQ(signals.Count("LevelStarted"), 1);
    }

    TestSupport::ContentGame game;
    TestSupport::SignalRecorder signals;
    Engine::Testing::Headless* engine = nullptr;
    SpellCaster* caster = nullptr;
    Tutorials::SpellTutorial* first = nullptr;
    Tutorials::SpellTutorial* kill = nullptr;
};

TEST_F(SpellTutorialsOfLevelOne, TheFirstStartsWithTheLevelAndBlocksCastingUntilSparkIsDrawn) {
    EXPECT_TRUE(first->IsRunning());
    EXPECT_FALSE(kill->IsRunning());
    EXPECT_TRUE(caster->IsInTutorial());
    engine->Seconds(1);
    // Gust is the other tutorial's rune, so it neither passes this one nor reaches a cast.
    Hub::GestureResult.OnNext({"gust", {}});
    engine->Frames(2);
    EXPECT_EQ(signals.Count("CastSpell"), 0) << "nothing is cast while it runs";
    EXPECT_TRUE(first->IsRunning());
    Hub::GestureResult.OnNext({"spark", {}});
    engine->Frames(2);
    EXPECT_FALSE(first->IsRunning());
    EXPECT_FALSE(caster->IsInTutorial());
    // The single cast comes from the repeated spark gesture: the test drew it once, while casting
    // was still blocked.
    EXPECT_EQ(signals.Count("CastSpell"), 1) << "spark is cast where it was drawn";
    EXPECT_TRUE(PlayerProfile::SpellTutorialPassed().Contains("spark"));
}

TEST_F(SpellTutorialsOfLevelOne, TheFirstKillOneWaitsForAKillAndAPassedStopThenBlocksCastingUntilGust) {
    // Gets the first tutorial out of the way, so any later block on casting comes from the kill
    // tutorial.
    Hub::GestureResult.OnNext({"spark", {}});
    engine->Frames(2);
    ASSERT_FALSE(caster->IsInTutorial());
    auto* spellHand = Engine::FindObjectOfType<SpellHandController>(true);
    ASSERT_NE(spellHand, nullptr);
    EXPECT_TRUE(spellHand->Spells().ActiveSpell.has_value()) << "the taught spark runs";
    // The steps below add one condition at a time. The tutorial appears only at a segment start
    // that follows both a completed segment and a kill, while the block on casting begins with the
    // completed segment alone.
    Fire(Hub::SegmentStarted);
    EXPECT_FALSE(kill->IsRunning()) << "no kill and no passed stop yet";
    Fire(Hub::SegmentCompleted);
    EXPECT_TRUE(caster->IsInTutorial()) << "casting is blocked from the first passed stop";
    EXPECT_FALSE(spellHand->Spells().ActiveSpell.has_value()) << "and the spell hand drops its spells";
    EXPECT_FALSE(kill->IsRunning()) << "not shown without a kill";
    Fire(Hub::SegmentStarted);
    EXPECT_FALSE(kill->IsRunning());
    // A real enemy is killed instead of firing the signal by hand, so the count below also proves
    // that the death is reported.
    Engine::FindObjectOfType<Levels::LevelManager>()->CurrentControlPoint()->AllEnemies().front()->Kill();
    engine->Frame();
    ASSERT_EQ(signals.Count("EnemyDied"), 1);
    Fire(Hub::SegmentStarted);
    ASSERT_TRUE(kill->IsRunning());
    engine->Seconds(1);
    Hub::GestureResult.OnNext({"gust", {}});
    engine->Frames(2);
    EXPECT_FALSE(kill->IsRunning());
    EXPECT_FALSE(caster->IsInTutorial());
    EXPECT_TRUE(PlayerProfile::SpellUnlocked("gust"));
    // One cast for spark and one for gust; more are allowed.
    EXPECT_GE(signals.Count("CastSpell"), 2);
}

TEST_F(SpellTutorialsOfLevelOne, ARunePassedAfterTheGameStartedNeverBlocksCasting) {
    Hub::GestureResult.OnNext({"spark", {}});
    engine->Frames(2);
    // The entry is added while the level is already running, so a tutorial that had read the
    // passed list only at start would still block casting here.
    PlayerProfile::SpellTutorialPassed().Add("gust");  // a save replaced under the running game
    Fire(Hub::SegmentCompleted);
    EXPECT_FALSE(caster->IsInTutorial());
}

}  // namespace
