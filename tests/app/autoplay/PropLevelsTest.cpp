// The built-in player on the level built around the props: the outskirts' fourth, where hydrants
// soak the enemies and towers charge them (wet enemies die when the charge reaches them, and the
// point's chain spreads it).

#include <gtest/gtest.h>

#include <memory>

#include "app/autoplay/AutoPlayer.h"
#include "engine/scene/World.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/environment/BeamsChain.h"
#include "game/environment/ElectricityTower.h"
#include "game/frame/Hub.h"
#include "game/levels/ControlPoint.h"
#include "game/profile/PlayerProfile.h"
#include "support/ContentGame.h"
#include "support/SignalRecorder.h"

namespace {

using Data::Elements::ElementType;
using Profile::PlayerProfile;

class PropLevels : public ::testing::Test {
protected:
    // Boots a new player at the catalogue's `index`-th level with the built-in player, holding two
    // beams (light on the right): the knife would bring the enemies down before the props count.
    void StartAt(int index) {
        ASSERT_TRUE(game.loaded());
        game.headless().Boot();
        PlayerProfile::UnlockedHandIds().Add("LightHand");
        PlayerProfile::SetSelectedRightHandId("LightHand");
        PlayerProfile::SetVisualLevelIndex(index);
        PlayerProfile::SetLocationLevelIndex(index);
        PlayerProfile::SetRealLevelIndex(index);
        // A player this far has passed level 1's spell tutorials.
        for (const char* rune : {"spark", "gust"}) PlayerProfile::SpellTutorialPassed().Add(rune);
        player = std::make_unique<Autoplay::AutoPlayer>(game.headless().runtime(), game.headless().touches(),
                                                        Autoplay::AutoPlayerSettings{.seed = 1});
    }
    // Frames until the level is won or lost, calling `each` every frame.
    template <class F>
    void Play(F each) {
        for (int frame = 0;
             frame < 60 * 90 && !signals.Count("LevelComplete") && !signals.Count("LevelFailed"); ++frame) {
            game.headless().Frame();
            each();
        }
    }

    TestSupport::ContentGame game;
    TestSupport::SignalRecorder signals;
    std::unique_ptr<Autoplay::AutoPlayer> player;
};

TEST_F(PropLevels, TheTowerLevelIsWonWithTheChargeKillingWetEnemies) {
    StartAt(3);
    int deaths = 0, shocked = 0;
    Engine::Disposable d = Data::Hub::EnemyDied.Subscribe([&](Enemies::Enemy* e) {
        ++deaths;
        if (e->HasEffect(ElementType::Electricity) && e->HasEffect(ElementType::Water)) ++shocked;
    });
    size_t mostTowerArcs = 0, mostChainArcs = 0;
    Play([&] {
        for (auto* tower : Engine::FindObjectsOfType<Envirnoment::ElectricityTower>())
            mostTowerArcs = std::max(mostTowerArcs, tower->Beams().size());
        for (auto* point : Engine::FindObjectsOfType<Levels::ControlPoint>())
            if (point->LightBeamsChain())
                mostChainArcs = std::max(mostChainArcs, point->LightBeamsChain()->Beams().size());
    });
    EXPECT_EQ(signals.Count("LevelComplete"), 1);
    EXPECT_EQ(signals.Count("LevelFailed"), 0);
    EXPECT_EQ(mostTowerArcs, 3u);  // one arc to each enemy of its point
    EXPECT_GE(mostChainArcs, 1u);  // the charge went along wet enemies
    EXPECT_EQ(deaths, 8);
    EXPECT_GE(shocked, 3) << shocked << " of " << deaths;
}

}  // namespace
