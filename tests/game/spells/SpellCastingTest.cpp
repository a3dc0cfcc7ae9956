// Drawing on the rune surface and casting: the real surface (caster, handler, detector) on an overlay
// canvas, fingers scripted through the frame loop, spells and books built in code.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "engine/core/Log.h"
#include "engine/gestures/DrawDetector.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "game/frame/Hub.h"
#include "game/hands/HandInput.h"
#include "game/levels/LevelMetaData.h"
#include "game/spells/GestureHandler.h"
#include "game/spells/SpellCaster.h"
#include "support/GameHarness.h"
#include "support/ProfileFixture.h"
#include "support/SignalRecorder.h"

namespace {

using Data::Hub;
using Engine::Vector2;
using Engine::Gestures::Stroke;

// Touch strokes are generated point by point, played through the frame loop into the rune surface,
// and followed through the hub's signals. A press starts the stroke in the caster, the detector
// compares it with the two rune templates, and the result leads to a cast, a replacement or
// nothing. Where timing or a rare result matters, tests skip the touches and call the caster or
// fire GestureResult directly. Circle and Zigzag shape both the templates and the drawings, so
// each drawing is a scaled and shifted copy of its rune.
Stroke Circle(Vector2 centre, float radius, int points = 40) {
    Stroke s;
    // Runs up to and including points, so the last point falls on the first and closes the circle:
    // 40 steps give 41 points.
    for (int i = 0; i <= points; ++i) {
        float a = 2 * Engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(points);
        s.push_back(centre + Vector2{std::cos(a), std::sin(a)} * radius);
    }
    return s;
}

Stroke Zigzag(Vector2 top, float size) {
    Stroke s;
    // Five corners joined by four legs. The x offset switches between 0 and 0.4 of the size, and
    // each leg drops a quarter of it: size 400 goes (0, 0), (160, -100), (0, -200) and so on.
    for (int leg = 0; leg <= 4; ++leg) {
        Vector2 corner =
            top + Vector2{leg % 2 == 0 ? 0.0f : size * 0.4f, -size * static_cast<float>(leg) / 4};
        // Seven points are put between two corners. Each step starts from the last point added, so
        // the fraction grows from 1/8 over 1/7 to 1/2, which makes eight equal steps. The first
        // corner has no predecessor and is skipped.
        if (!s.empty())
            for (int k = 1; k < 8; ++k)
                s.push_back(Vector2::Lerp(s.back(), corner, 1.0f / static_cast<float>(8 - k + 1)));
        s.push_back(corner);
    }
    return s;
}

class SpellCasting : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<TestSupport::GameHarness>();
        harness->headless().Boot();
        profile = std::make_unique<TestSupport::ProfileFixture>();
        // Only spark is owned. Lightning can be drawn but is not owned, and gust is reachable only
        // as a replacement; the tests below depend on these three roles.
        Profile::PlayerProfile::UnlockedSpells().Add("spark");
        for (auto [spell, id] : {std::pair{&spark, "spark"}, {&gust, "gust"}, {&lightning, "lightning"}}) {
            spell->SetIdentity("spell", id);
            spell->Set(id, 1.0f);
        }
        drawable.SetSpells({{"spark", &spark}, {"lightning", &lightning}});
        longBook.SetSpells({{"gust", &gust}, {"lightning", &lightning}});
        sparkRune.SetIdentity("gesture", "spark");
        sparkRune.SetTemplates({{Circle({50, 50}, 50)}});
        lightningRune.SetIdentity("gesture", "lightning");
        lightningRune.SetTemplates({{Zigzag({0, 100}, 100)}});
        // A derived fixture may have filled in other replacements in its constructor. Otherwise
        // gust is the short replacement, longBook the source for long failures, and 1.5 s the
        // limit between them.
        Build(failed ? *failed : SpellCaster::FailedSpellData{&gust, &longBook, 1.5f});
        // Sent after Build, so that the components it created are there to receive the level
        // signals.
        Hub::LevelGenerationCompleted.OnNext({});
        Hub::LevelStarted.OnNext({});
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the profile fixture was created while the harness
        // was running and goes before it.
        profile.reset();
        harness.reset();
    }

    void Build(SpellCaster::FailedSpellData failed) {
        Engine::ObjectTreeBuild build;
        Engine::Canvas* canvas = Engine::CreateCanvas("GameScreen");
        surface = Engine::CreateUIObject("Surface", canvas->transform());
        // Centred at (540, 960) with a size of 1080 by 1920, the surface spans (0, 0) to (1080,
        // 1920), so the finger positions in the tests can be read as canvas coordinates.
        Engine::PlaceRect(*surface->GetComponent<Engine::RectTransform>(), {540, 960}, {1080, 1920});
        surface->AddComponent<Engine::Image>()->SetAlpha(0);
        Engine::GameObject* lineObject = Engine::CreateUIObject("Line", surface->transform());
        Engine::PlaceRect(*lineObject->GetComponent<Engine::RectTransform>(), {540, 960}, {1080, 1920});
        line = lineObject->AddComponent<Engine::Gestures::GestureLine>();
        // Created before the handler and the caster, because both are given a pointer to it.
        detector = surface->AddComponent<Engine::Gestures::DrawDetector>();
        detector->Set({&sparkRune, &lightningRune}, line, 0.85f);
        handler = surface->AddComponent<Gestures::GestureHandler>();
        handler->Set(detector);
        caster = surface->AddComponent<SpellCaster>();
        caster->Set(surface, detector, &drawable, std::move(failed));
    }

    // The current frame has already run, so scripted touches have to be stamped with the next one
    // at the earliest.
    int64_t NextFrame() const { return harness->headless().clock().frameCount() + 1; }
    Engine::ScriptedTouchSource& touches() { return harness->headless().touches(); }

    // One finger along `stroke`, a point a frame, lifted at its end; then a few frames more.
    void Draw(const Stroke& stroke, bool lift = true) {
        // The stroke must not be empty, since its first and last points are read. With f as the
        // first frame, point i arrives at f + i and the lift at f + size: a circle of 41 points
        // lifts at f + 41, and 44 frames are run, two of them after the lift.
        int64_t f = NextFrame();
        touches().Down(f, 1, stroke.front());
        for (size_t i = 1; i < stroke.size(); ++i) touches().Move(f + static_cast<int64_t>(i), 1, stroke[i]);
        if (lift) touches().Up(f + static_cast<int64_t>(stroke.size()), 1, stroke.back());
        harness->Frames(static_cast<int>(stroke.size()) + 3);
    }

    std::optional<SpellCaster::FailedSpellData> failed;  // set before SetUp to build with other replacements
    std::unique_ptr<TestSupport::GameHarness> harness;
    std::unique_ptr<TestSupport::ProfileFixture> profile;
    SpellDataBase spark, gust, lightning;
    SpellBookData drawable, longBook;
    Engine::Gestures::GesturePattern sparkRune, lightningRune;
    Engine::GameObject* surface = nullptr;
    Engine::Gestures::GestureLine* line = nullptr;
    Engine::Gestures::DrawDetector* detector = nullptr;
    Gestures::GestureHandler* handler = nullptr;
    SpellCaster* caster = nullptr;
};

TEST_F(SpellCasting, TheCasterFollowsOneFingerInTheWholeGame) {
    EXPECT_FALSE(Engine::Input::multiTouchEnabled());
}

TEST_F(SpellCasting, TheFirstPointIsUpdatedBeforeTheStrokeStarts) {
    TestSupport::SignalRecorder signals;
    touches().Down(NextFrame(), 1, {500, 1500});
    harness->Frame();
    auto road = signals.Only({"GestureUpdated", "GestureStarted"});
    ASSERT_EQ(road.size(), 2u);
    // Both signal names are 14 characters long, so the prefix drops whatever the recorder adds
    // after the name.
    EXPECT_EQ(road[0].substr(0, 14), "GestureUpdated");
    EXPECT_EQ(road[1].substr(0, 14), "GestureStarted");
}

TEST_F(SpellCasting, ASecondPressDuringADrawingDoesNotRestartIt) {
    TestSupport::SignalRecorder signals;
    Engine::PointerEventData first, second;
    first.position = {500, 1500};
    second.position = {100, 1700};
    // Multi-touch is off, so the presses are given to the caster directly to be certain that a
    // second one reaches it while the first is still active.
    caster->OnPointerDown(first);
    caster->OnPointerDown(second);
    EXPECT_EQ(signals.Count("GestureStarted"), 1);
    EXPECT_EQ(caster->SpellState(), SpellCaster::ESpellState::SpellUpdate);
}

TEST_F(SpellCasting, AnOwnedRuneCastsItsSpellAtTheDrawingsCentre) {
    TestSupport::SignalRecorder signals;
    std::optional<Data::GestureResultData> result;
    auto sub = Hub::GestureResult.Subscribe([&](const Data::GestureResultData& r) { result = r; });
    Draw(Circle({540, 1400}, 200));
    // Two optionals are checked: that a result arrived at all, and that it names a rune. The lines
    // below dereference both.
    ASSERT_TRUE(result && result->first);
    EXPECT_EQ(*result->first, "spark");
    EXPECT_NEAR(result->second.center.x, 540, 2);
    EXPECT_NEAR(result->second.center.y, 1400, 2);
    // Twice the radius of 200. The circle's points fall on its extreme left, right, top and
    // bottom, so the bounds come out nearly exact.
    EXPECT_NEAR(result->second.size().x, 400, 4);
    EXPECT_EQ(signals.Count("CastSpell"), 1);
    // Spark was owned from the start, so casting it must not announce an unlock.
    EXPECT_EQ(signals.Count("SpellUnlocked"), 0);
    EXPECT_TRUE(line->lines().empty());  // the lines are cleared after a cast
    sub.Dispose();
}

TEST_F(SpellCasting, ADrawingThatStartsOnTheSurfaceKeepsDrawingOverAHandRegion) {
    // A hand region over the bottom of the screen, in front of the surface.
    Engine::GameObject* region = Engine::CreateUIObject("HandRegion", surface->transform()->parent());
    Engine::PlaceRect(*region->GetComponent<Engine::RectTransform>(), {540, 350}, {1080, 700});
    region->AddComponent<Engine::Image>()->SetAlpha(0);
    auto* hand = region->AddComponent<UI::Control::HandInput>();
    std::optional<std::string> id;
    auto sub = Hub::GestureResult.Subscribe([&](const Data::GestureResultData& r) { id = r.first; });
    // The circle reaches down to y = 550 and the region covers y from 0 to 700, so the stroke
    // enters the region and leaves it again.
    Stroke circle = Circle({540, 900}, 350);  // from its right, down through the region and back
    touches().Down(NextFrame(), 1, circle.front());
    harness->Frames(1);
    // Draw() would run all its frames in one go. Moving one point a frame here lets the hand input
    // be checked after every single step.
    for (size_t i = 1; i < circle.size(); ++i) {
        touches().Move(NextFrame(), 1, circle[i]);
        harness->Frames(1);
        EXPECT_FALSE(hand->HasPointer());
    }
    touches().Up(NextFrame(), 1, circle.back());
    harness->Frames(2);
    EXPECT_EQ(id, std::optional<std::string>("spark"));
    sub.Dispose();
}

TEST_F(SpellCasting, AKnownRuneNotOwnedCastsTheReplacementWhichBecomesOwned) {
    std::vector<std::string> casts, unlocked;
    auto a = Hub::CastSpell.Subscribe([&](const Data::CastSpellData& c) { casts.push_back(c.first); });
    auto b = Hub::SpellUnlocked.Subscribe([&](const SpellDataBase* s) { unlocked.push_back(s->Id()); });
    // The rune is recognised as lightning, which the profile lacks. Gust is cast and unlocked in
    // its place, while lightning itself stays locked.
    Draw(Zigzag({540, 1700}, 400));
    EXPECT_EQ(casts, std::vector<std::string>{"gust"});
    EXPECT_EQ(unlocked, std::vector<std::string>{"gust"});
    EXPECT_TRUE(Profile::PlayerProfile::SpellUnlocked("gust"));
    EXPECT_FALSE(Profile::PlayerProfile::SpellUnlocked("lightning"));
    a.Dispose();
    b.Dispose();
}

TEST_F(SpellCasting, AFailedDrawingCastsTheShortReplacementUpToTheThresholdAndABookSpellAfter) {
    struct Case {
        float seconds;
        std::vector<std::string> allowed;
    };
    // Exactly 1.5 s still counts as short and must give gust. At 1.6 s the spell is a random pick
    // from longBook, so either of its two spells is accepted.
    for (const Case& c : {Case{1.5f, {"gust"}}, Case{1.6f, {"gust", "lightning"}}, Case{0.2f, {"gust"}}}) {
        std::vector<std::string> casts;
        auto sub = Hub::CastSpell.Subscribe([&](const Data::CastSpellData& d) { casts.push_back(d.first); });
        Engine::PointerEventData finger;
        finger.position = {500, 1500};
        caster->OnPointerDown(finger);
        caster->OnSystemUpdate(c.seconds);
        caster->OnPointerUp(finger);
        // The caster is reused for all three cases, so this also shows that a new press starts the
        // time from zero: the second case reads 1.6, not 3.1.
        EXPECT_EQ(caster->DrawTime(), c.seconds);
        // An empty id stands for a drawing that matched no rune. It is fired by hand, so no
        // recognition and no frame is needed.
        Hub::GestureResult.OnNext({std::nullopt, {}});
        ASSERT_EQ(casts.size(), 1u) << c.seconds;
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), casts[0]), c.allowed.end()) << c.seconds;
        sub.Dispose();
    }
    // Over many long failures the long book's spells all come up.
    Engine::PointerEventData finger;
    caster->OnPointerDown(finger);
    caster->OnSystemUpdate(2);
    caster->OnPointerUp(finger);
    std::set<std::string> seen;
    auto sub = Hub::CastSpell.Subscribe([&](const Data::CastSpellData& d) { seen.insert(d.first); });
    // No new press comes between the results, so the draw time of 2 s stays valid and each one is
    // a long failure. An id that is in no book is treated like no id. With even picks, 40 draws
    // miss one of the two spells with a chance of about 2 to the power of -39.
    for (int i = 0; i < 40; ++i) Hub::GestureResult.OnNext({std::string("unknown"), {}});
    EXPECT_EQ(seen, (std::set<std::string>{"gust", "lightning"}));
    sub.Dispose();
}

TEST_F(SpellCasting, ADrawingDuringTheSpellTutorialIsReportedButCastsNothing) {
    // Sent before the drawing begins, as the caster has to be in its tutorial state by the time
    // the result arrives.
    Hub::SpellTutorialStarted.OnNext({});
    TestSupport::SignalRecorder signals;
    Draw(Circle({540, 1400}, 200));
    EXPECT_EQ(signals.Count("GestureResult"), 1);
    EXPECT_EQ(signals.Count("CastSpell"), 0);
    EXPECT_FALSE(line->lines().empty());  // the tutorial handles the drawing
    // Passing the tutorial brings the caster back out of the state in which it holds back casts.
    Hub::SpellTutorialPassed.OnNext("spark");
    EXPECT_FALSE(caster->IsInTutorial());
}

TEST_F(SpellCasting, AfterLevelFailedTheSurfaceHidesTheStrokeEndsAndLateResultsAreDropped) {
    Stroke circle = Circle({540, 1400}, 200);
    // 20 of the 41 points, drawn without a lift, so the finger is still down when the level fails.
    Stroke firstHalf(circle.begin(), circle.begin() + 20);
    Draw(firstHalf, false);
    // Recording starts after the half drawing, so the one GestureEnded counted below was caused by
    // the level failing.
    TestSupport::SignalRecorder signals;
    Hub::LevelFailed.OnNext({});
    EXPECT_EQ(signals.Count("GestureEnded"), 1);
    EXPECT_FALSE(surface->activeSelf());
    EXPECT_FALSE(handler->InputEnabled());
    touches().Up(NextFrame(), 1, firstHalf.back());
    harness->Frames(3);
    // Pushed straight into the detector's output, past the hidden surface, to show that a
    // recognised and owned rune is dropped as well.
    detector->OnRecognize.OnNext({&sparkRune});  // a result that comes late
    EXPECT_EQ(signals.Count("GestureResult"), 0);
    EXPECT_EQ(signals.Count("CastSpell"), 0);
}

// No short replacement and an empty long book.
class SpellCastingWithoutReplacements : public SpellCasting {
protected:
    // Runs before SetUp, which then hands these values to Build. The member empty is already
    // constructed when the body takes its address.
    SpellCastingWithoutReplacements() { failed = SpellCaster::FailedSpellData{nullptr, &empty, 0.5f}; }
    SpellBookData empty;
};

TEST_F(SpellCastingWithoutReplacements, AFailedDrawingCastsNothingWarnsAndClearsTheLines) {
    Engine::MemorySink log;
    TestSupport::SignalRecorder signals;
    Draw(Zigzag({540, 1700}, 400));  // a rune not owned, drawn quickly: the missing short replacement
    Engine::PointerEventData finger;
    caster->OnPointerDown(finger);
    // Above this fixture's limit of 0.5 s, so the replacement has to come from the book, which has
    // no entries.
    caster->OnSystemUpdate(1);
    caster->OnPointerUp(finger);
    // The lines are already clear after the first failure; a new one is begun so that the final
    // check can see the second failure clear it.
    line->BeginLine({0.5f, 0.5f});
    Hub::GestureResult.OnNext({std::nullopt, {}});  // a long failure: the empty book
    EXPECT_EQ(signals.Count("GestureResult"), 2);
    EXPECT_EQ(signals.Count("CastSpell"), 0);
    EXPECT_EQ(signals.Count("SpellUnlocked"), 0);
    EXPECT_TRUE(line->lines().empty());
    // One warning for the missing short replacement and one for the empty book.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "SpellCaster:: No replacement spell"), 2);
}

}  // namespace
