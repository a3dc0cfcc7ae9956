// The walk through the catalogue on the level indices: in order through every location, then random
// pairs; the display names; clamping of indices outside the catalogue.

#include <gtest/gtest.h>

#include <set>

#include "LevelFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/levels/LevelSequence.h"

using namespace Data::Levels;
using LevelTest::Catalogue;

namespace {

std::pair<int, int> Selected(const LocationOrderConfig& order, LevelIndices& indices) {
    SelectLevel(order, indices);
    return {indices.ActualLocationIndex, indices.LocationLevelIndex};
}

TEST(LevelSequence, WalksTheCatalogueInOrderThenPicksRandomPairs) {
    Engine::Random::Seed(11);
    Catalogue c({3, 2});
    LevelIndices indices;
    std::vector<std::pair<int, int>> played;
    for (int win = 0; win < 5; ++win) {
        played.push_back(Selected(*c.config, indices));
        SwitchToNextLevel(*c.config, indices);
    }
    EXPECT_EQ(played, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}));
    EXPECT_EQ(indices.VisualLevelIndex, 5);
    EXPECT_EQ(MakeLevelMetaData(indices, *SelectLevel(*c.config, indices)).Name, "Level_6");

    // From now on every win picks a random pair and leaves the walk's own place alone.
    std::set<std::pair<int, int>> seen;
    for (int win = 0; win < 60; ++win) {
        auto pair = Selected(*c.config, indices);
        EXPECT_TRUE(pair.first >= 0 && pair.first < 2 && pair.second >= 0 &&
                    pair.second < (pair.first == 0 ? 3 : 2))
            << pair.first << "," << pair.second;
        seen.insert(pair);
        SwitchToNextLevel(*c.config, indices);
        EXPECT_EQ(indices.RealLocationIndex, 1);
        EXPECT_EQ(indices.RealLevelIndex, 1);
    }
    EXPECT_EQ(seen.size(), 5u);  // every level comes up
    EXPECT_EQ(indices.VisualLevelIndex, 65);
}

TEST(LevelSequence, MetaDataNamesCountFromOne) {
    LevelData level("Scene", 70);
    LevelIndices indices;
    indices.ActualLocationIndex = 1;
    indices.LocationLevelIndex = 2;
    LevelMetaData meta = MakeLevelMetaData(indices, level);
    EXPECT_EQ(meta, (LevelMetaData{1, "Location_1", 2, 0, "Level_1", 70}));
}

TEST(LevelSequence, IndicesOutsideTheCatalogueAreClamped) {
    Catalogue c({2, 1, 3});
    struct Case {
        int location, level, wantLocation, wantLevel;
    };
    for (Case k :
         {Case{7, 0, 2, 0}, Case{7, 9, 2, 2}, Case{0, 5, 0, 1}, Case{-3, -1, 0, 0}, Case{1, 1, 1, 0}}) {
        LevelIndices indices;
        indices.ActualLocationIndex = k.location;
        indices.LocationLevelIndex = k.level;
        const LevelData* level = SelectLevel(*c.config, indices);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(indices.ActualLocationIndex, k.wantLocation) << k.location << "," << k.level;
        EXPECT_EQ(indices.LocationLevelIndex, k.wantLevel) << k.location << "," << k.level;
        EXPECT_EQ(level->SceneName(), Catalogue::SceneName(k.wantLocation, k.wantLevel));
    }
}

TEST(LevelSequence, AWalkPlaceBeyondTheCatalogueCountsAsItsEnd) {
    // Designers removed a location: the stored place is past the end. The next win does not read a
    // location that is gone, and counts as a win at the end of the catalogue.
    Engine::Random::Seed(3);
    Catalogue c({2, 2});
    LevelIndices indices;
    indices.RealLocationIndex = 4;
    indices.RealLevelIndex = 1;
    SwitchToNextLevel(*c.config, indices);
    EXPECT_EQ(indices.VisualLevelIndex, 1);
    EXPECT_EQ(indices.RealLocationIndex, 4);  // the random phase leaves it
    EXPECT_TRUE(indices.ActualLocationIndex >= 0 && indices.ActualLocationIndex < 2);
    // Inside the last location but before its last level: the walk goes on there.
    indices = {};
    indices.RealLocationIndex = 9;
    SwitchToNextLevel(*c.config, indices);
    EXPECT_EQ(std::make_pair(indices.RealLocationIndex, indices.RealLevelIndex), std::make_pair(1, 1));
    EXPECT_EQ(std::make_pair(indices.ActualLocationIndex, indices.LocationLevelIndex), std::make_pair(1, 1));
}

TEST(LevelSequence, AnEmptyCatalogueIsALoggedErrorNotACrash) {
    Engine::MemorySink log;
    LocationOrderConfig empty(std::vector<const LocationConfig*>{});
    LevelIndices indices;
    EXPECT_EQ(SelectLevel(empty, indices), nullptr);
    SwitchToNextLevel(empty, indices);
    EXPECT_EQ(indices, LevelIndices{});
    LocationConfig nothing("icon", {});
    LocationOrderConfig hollow({&nothing});
    EXPECT_EQ(SelectLevel(hollow, indices), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "The location order has no locations"), 2);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Location 0 has no levels"), 1);
}

}  // namespace
