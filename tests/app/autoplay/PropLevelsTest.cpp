// The built-in player on the level built around the props: the outskirts' fourth, where hydrants
// soak the enemies and towers charge them (wet enemies die when the charge reaches them, and the
// point's chain spreads it); and on a fixture level in its place laid out so that the charge does
// most of the killing.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/AutoPlayer.h"
#include "engine/assets/PackSource.h"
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
    PropLevels() : PropLevels(Engine::Assets::DirectoryPackSource(SPELLRAIL_SOURCE_DIR "/content")) {}
    explicit PropLevels(const Engine::Assets::IPackSource& pack) : game(pack) {}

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
    // Counts the enemies that die, and those of them the charge killed wet.
    static Engine::Disposable CountDeaths(int& deaths, int& shocked) {
        return Data::Hub::EnemyDied.Subscribe([&deaths, &shocked](Enemies::Enemy* e) {
            ++deaths;
            if (e->HasEffect(ElementType::Electricity) && e->HasEffect(ElementType::Water)) ++shocked;
        });
    }
    // Frames until the level is won or lost (at most three minutes: a body a beam shoved far off gets
    // up there and walks back), calling `each` every frame.
    template <class F>
    void Play(F each) {
        for (int frame = 0;
             frame < 60 * 180 && !signals.Count("LevelComplete") && !signals.Count("LevelFailed"); ++frame) {
            game.headless().Frame();
            each();
        }
    }

    TestSupport::ContentGame game;
    TestSupport::SignalRecorder signals;
    std::unique_ptr<Autoplay::AutoPlayer> player;
};

// The default pack with the outskirts' fourth level replaced by the fixture beside this file.
Engine::Assets::MemoryPackSource PackWithShockLevel() {
    Engine::Assets::DirectoryPackSource content(SPELLRAIL_SOURCE_DIR "/content");
    Engine::Assets::MemoryPackSource pack;
    std::string text, error;
    for (const std::string& file : content.Files())
        if (content.Read(file, text, error)) pack.Add(file, text);
    std::ifstream fixture(SPELLRAIL_SOURCE_DIR "/tests/app/autoplay/fixtures/ShockLevel.json");
    pack.Add("world/levels/L1-4.json", std::string(std::istreambuf_iterator<char>(fixture), {}));
    return pack;
}

class ShockLevel : public PropLevels {
protected:
    ShockLevel() : PropLevels(PackWithShockLevel()) {}
};

// Two stops where a hydrant's jets soak the grunts gathered round it and a tower then charges them:
// most of the level's kills are the charge reaching wet enemies.
TEST_F(ShockLevel, MostKillsAreTheTowersChargeOnWetEnemies) {
    StartAt(3);
    int deaths = 0, shocked = 0;
    Engine::Disposable d = CountDeaths(deaths, shocked);
    std::vector<const Envirnoment::ElectricityTower*> fired;  // each tower once, as it fires
    Play([&] {
        for (auto* tower : Engine::FindObjectsOfType<Envirnoment::ElectricityTower>())
            if (tower->Used() && std::find(fired.begin(), fired.end(), tower) == fired.end())
                fired.push_back(tower);
    });
    EXPECT_EQ(signals.Count("LevelComplete"), 1);
    EXPECT_EQ(signals.Count("LevelFailed"), 0);
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_EQ(deaths, 8);
    EXPECT_GT(shocked, deaths / 2) << shocked << " of " << deaths;
}

TEST_F(PropLevels, TheTowerLevelIsWonWithTheChargeKillingWetEnemies) {
    StartAt(3);
    int deaths = 0, shocked = 0;
    Engine::Disposable d = CountDeaths(deaths, shocked);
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
