// The knife tutorial on the default pack through the real loop: a new player holds the knife, so the
// first level starts with the marker over the nearest living enemy's head until the first tap.

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/ScriptedTouchSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/testing/Headless.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyBone.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/LevelManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/tutorials/KnifeTutorial.h"
#include "game/ui/TrackTargetUI.h"
#include "support/ContentGame.h"
#include "support/ExpectMath.h"
#include "support/SignalRecorder.h"

namespace {

using Engine::Vector2;
using Profile::PlayerProfile;

constexpr Vector2 kAboveTheHands{540, 1500};  // the lobby's surface, clear of the hand regions
constexpr Vector2 kLeftRegion{270, 500};

class KnifeTutorials : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.loaded());
        engine = &game.headless();
        engine->Boot();  // a new player: knife on the right, water on the left
        ASSERT_TRUE(engine->Until([&] { return signals.Count("LevelProgressChanged") == 1; }, 60));
        tutorial = Engine::FindObjectOfType<Tutorials::KnifeTutorial>();
        ASSERT_NE(tutorial, nullptr);
        Engine::Transform* markerObject = tutorial->transform()->Find("Marker");
        ASSERT_NE(markerObject, nullptr);
        marker = markerObject->gameObject()->GetComponent<UI::TrackTargetUI>();
        ASSERT_NE(marker, nullptr);
    }
    void Tap(Vector2 at) {
        engine->touches().Tap(engine->clock().frameCount() + 1, 0, at, 2);
        engine->Frames(3);
    }
    // Plays from the lobby until the first stop's enemies are there.
    void Start() {
        Tap(kAboveTheHands);
        ASSERT_EQ(signals.Count("LevelStarted"), 1);
        ASSERT_TRUE(engine->Until([&] { return Point() && Point()->IsActivated(); }, 60));
        engine->Frame();
    }
    Levels::ControlPoint* Point() const {
        auto* manager = Engine::FindObjectOfType<Levels::LevelManager>();
        return manager ? manager->CurrentControlPoint() : nullptr;
    }
    bool MarkerShown() const { return marker->gameObject()->activeInHierarchy(); }
    Vector2 HeadOnScreen(const Enemies::Enemy& enemy) const {
        Engine::Vector3 p =
            Engine::Camera::main()->WorldToScreenPoint(enemy.Body()->Head()->transform()->position());
        return {p.x, p.y};
    }

    TestSupport::ContentGame game;
    TestSupport::SignalRecorder signals;
    Engine::Testing::Headless* engine = nullptr;
    Tutorials::KnifeTutorial* tutorial = nullptr;
    UI::TrackTargetUI* marker = nullptr;
};

TEST_F(KnifeTutorials, TheMarkerFollowsTheNearestLivingHeadAndTheFirstTapPassesItForGood) {
    EXPECT_FALSE(MarkerShown()) << "hidden in the lobby";
    Start();
    ASSERT_TRUE(tutorial->IsShown());
    ASSERT_TRUE(MarkerShown());
    const auto& enemies = Point()->AllEnemies();
    ASSERT_GE(enemies.size(), 2u);
    Enemies::Enemy* nearest = tutorial->FindNearestEnemy();
    ASSERT_NE(nearest, nullptr);
    TestSupport::ExpectNear(Vector2(marker->transform()->position()), HeadOnScreen(*nearest), 2);
    // The first enemy dead: the first living one takes its place, however far it stands.
    enemies.front()->Kill();
    engine->Frame();
    EXPECT_EQ(tutorial->FindNearestEnemy(), enemies[1].get());
    EXPECT_TRUE(MarkerShown());
    // A stop whose enemies are all dead hides it; the next stop with living enemies brings it back.
    Levels::ControlPoint* first = Point();
    for (const auto& e : enemies) e->Kill();
    engine->Frame();
    EXPECT_FALSE(MarkerShown());
    ASSERT_TRUE(engine->Until([&] { return Point() != first && Point()->IsActivated(); }, 60 * 20));
    engine->Frame();
    EXPECT_TRUE(MarkerShown());
    EXPECT_FALSE(PlayerProfile::KnifeTurorialPassed());

    Tap(kLeftRegion);
    EXPECT_FALSE(MarkerShown());
    EXPECT_FALSE(tutorial->IsShown());
    EXPECT_TRUE(PlayerProfile::KnifeTurorialPassed());
    SignalsFramework::SignalExt::Fire(Data::Hub::LevelStarted);  // another start never shows it again
    engine->Frame();
    EXPECT_FALSE(tutorial->IsShown());
}

TEST_F(KnifeTutorials, AKnifeThatIsUnlockedButOnNeitherHandShowsNoMarker) {
    PlayerProfile::UnlockedHandIds().Add("LightHand");
    PlayerProfile::SetSelectedRightHandId("LightHand");
    ASSERT_TRUE(PlayerProfile::UnlockedHandIds().Contains("KnifeHand"));
    Start();
    EXPECT_FALSE(tutorial->IsShown());
    EXPECT_FALSE(MarkerShown());
}

TEST_F(KnifeTutorials, AFailedLevelHidesItWithoutPassingItAndTheNextStartShowsItAgain) {
    Start();
    ASSERT_TRUE(MarkerShown());
    SignalsFramework::SignalExt::Fire(Data::Hub::LevelFailed);
    engine->Frame();
    EXPECT_FALSE(MarkerShown());
    EXPECT_FALSE(PlayerProfile::KnifeTurorialPassed());
    SignalsFramework::SignalExt::Fire(Data::Hub::LevelStarted);
    engine->Frame();
    EXPECT_TRUE(tutorial->IsShown());
    EXPECT_TRUE(MarkerShown());
}

}  // namespace
