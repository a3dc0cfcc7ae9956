// With --screenshot-dir the game is photographed in the lobby before each level, at its first kill,
// at every segment start, on the win and on the scores stage, and when each element visual first
// shows on an enemy; the pictures are named after the level the player sees.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <set>
#include <string>

#include "support/RunCommand.h"

namespace {

TEST(ScreenshotMoments, AWonLevelLeavesItsLobbySegmentsAndWin) {
    namespace fs = std::filesystem;
    fs::path root = fs::path(SPELLRAIL_BINARY_DIR) / "test-data" / "screenshot-moments";
    fs::remove_all(root);
    fs::create_directories(root);
    auto result =
        TestSupport::RunCommand(std::string(SPELLRAIL_BINARY_DIR) +
                                "/app/spellrail --headless --autoplay --levels 1 --seed 1 --data-dir " +
                                (root / "data").string() + " --screenshot-dir " + (root / "shots").string());
    ASSERT_EQ(result.code, 0) << result.output;
    std::set<std::string> names;
    for (auto& entry : fs::directory_iterator(root / "shots")) names.insert(entry.path().filename().string());
    EXPECT_TRUE(names.count("0001-Level_1-lobby.png")) << result.output;
    // A new player is taught spark first; the water hand's beam wets an enemy at the first stop.
    EXPECT_TRUE(names.count("0002-Level_1-spell-tutorial.png"));
    EXPECT_TRUE(names.count("0004-Level_1-first-kill.png"));
    EXPECT_TRUE(names.count("0005-Level_1-fx-Water.png"));
    EXPECT_TRUE(names.count("0006-Level_1-segment-1.png"));
    ASSERT_GE(names.size(), 3u);
    // The win, the scores stage as its first coin lands, then the leaderboard's climb that the
    // built-in player watches on the win screen.
    auto last = names.rbegin();
    EXPECT_NE(std::next(last, 2)->find("Level_1-win.png"), std::string::npos) << *std::next(last, 2);
    EXPECT_NE(std::next(last)->find("Level_1-scores.png"), std::string::npos) << *std::next(last);
    EXPECT_NE(last->find("leaderboard-climb.png"), std::string::npos) << *last;
}

}  // namespace
