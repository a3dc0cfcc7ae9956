// The executable played by its built-in player, as a script runs it: three levels of the default
// pack won on a new profile, the progress in the save file, and the same signal log for the same seed.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Result {
    int code = -1;
    std::string out;  // stdout only: the signal log
};

Result RunProgram(const std::string& program, const std::string& args) {
    std::string cmd = std::string(SPELLRAIL_BINARY_DIR) + "/app/" + program + " " + args + " 2>/dev/null";
    Result r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string FreshDir(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(SPELLRAIL_BINARY_DIR) / "test-data" / name;
    std::filesystem::remove_all(dir);
    return dir.string();
}

std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

// --frames only caps a player that stalls (it would play on for ever): three levels take about
// 2,000 frames.
Result PlayThree(const std::string& dir) {
    return RunProgram(
        "spellrail",
        "--headless --autoplay --levels 3 --seed 1 --log-signals --frames 30000 --data-dir " + dir);
}

TEST(AutoplayRun, ANewPlayerWinsThreeLevelsAndTheSaveHoldsTheProgress) {
    const std::string dir = FreshDir("autoplay-run");
    Result r = PlayThree(dir);
    ASSERT_EQ(r.code, 0) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
    EXPECT_EQ(Lines(r.out, "signal LevelComplete").size(), 3u);
    EXPECT_EQ(Lines(r.out, "signal LevelFailed").size(), 0u);
    EXPECT_EQ(Lines(r.out, "signal EnemyAttack").size(), 0u);
    // The rewards of the three levels played, as each was generated.
    std::vector<std::string> generated = Lines(r.out, "signal LevelGenerationCompleted");
    ASSERT_GE(generated.size(), 3u);
    int64_t rewards = 0;
    const std::regex reward("reward=(-?[0-9]+)");
    for (size_t i = 0; i < 3; ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(generated[i], m, reward)) << generated[i];
        rewards += std::stoll(m[1].str());
    }
    EXPECT_GT(rewards, 0);

    Result dump = RunProgram("spellrail-save", "dump " + dir + "/Data/PlayerData.dat");
    ASSERT_EQ(dump.code, 0) << dump.out;
    nlohmann::json save = nlohmann::json::parse(dump.out);
    EXPECT_EQ(save["VisualLevelIndex"], 3);
    // The rewards, the coins of the broken crates (one currency each, one change each), and more for
    // each video bonus the player took, less what the skins cost.
    std::vector<std::string> balances = Lines(r.out, "signal SoftCurrencyChanged");
    ASSERT_FALSE(balances.empty());
    EXPECT_EQ(save["SoftCurrency"].get<int64_t>(),
              std::stoll(balances.back().substr(balances.back().rfind(' ') + 1)));
    // Purchases of skins lower the balance; every other change raises it.
    int64_t last = 0, spent = 0, coins = -3;
    for (const std::string& line : balances) {
        int64_t balance = std::stoll(line.substr(line.rfind(' ') + 1));
        if (balance < last) spent += last - balance;
        if (balance > last) ++coins;
        last = balance;
    }
    EXPECT_GT(coins, 0);
    if (Lines(r.out, "signal TrackShowRewarded").empty())
        EXPECT_EQ(save["SoftCurrency"].get<int64_t>() + spent, rewards + coins);
    else
        EXPECT_GT(save["SoftCurrency"].get<int64_t>() + spent, rewards);
}

// Six levels with one finger, a rune cast in every one of them, and nearly every drawn rune
// recognised: the player traces like a hand, and the matcher rejects a few such traces (the README's
// accuracy figures), which then cast the replacement spell. On the way the hand lab's tutorial is
// passed by tapping its marked tiles, and the player's own hands are put back after it.
TEST(AutoplayRun, SixLevelsAreWonWithARuneCastInEachLevel) {
    const std::string dir = FreshDir("autoplay-runes");
    Result r = RunProgram("spellrail",
                          "--headless --autoplay --levels 6 --seed 1 --log-signals --frames 60000 "
                          "--data-dir " +
                              dir);
    ASSERT_EQ(r.code, 0) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
    EXPECT_EQ(Lines(r.out, "signal LevelFailed").size(), 0u);
    std::vector<int> casts;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("signal LevelStarted", 0) == 0) casts.push_back(0);
        // Spark at first; the feature spells once they are earned.
        if (line.rfind("signal CastSpell ", 0) == 0 && !casts.empty()) ++casts.back();
    }
    const size_t drawn = Lines(r.out, "signal GestureResult ").size();
    const size_t rejected = Lines(r.out, "signal GestureResult none").size();
    EXPECT_GT(drawn, 6u);
    EXPECT_LE(rejected * 5, drawn) << rejected << " of " << drawn << " runes not recognised";
    ASSERT_EQ(Lines(r.out, "signal LevelComplete").size(), 6u);
    ASSERT_GE(casts.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_GT(casts[i], 0) << "level " << i + 1;

    // The tutorial marks earth (crafted, worn on neither side) on the left, then water on the right;
    // the player taps both, then puts earth on the right and water back on the left.
    std::string changes;
    for (const std::string& line : Lines(r.out, "signal "))
        if (line.find("HandChanged ") != std::string::npos) changes += line.substr(7) + "; ";
    EXPECT_NE(
        changes.find("LeftHandChanged EarthHand; RightHandChanged WaterHand; RightHandChanged EarthHand; "
                     "LeftHandChanged WaterHand"),
        std::string::npos)
        << changes;
    Result dump = RunProgram("spellrail-save", "dump " + dir + "/Data/PlayerData.dat");
    ASSERT_EQ(dump.code, 0) << dump.out;
    nlohmann::json save = nlohmann::json::parse(dump.out);
    EXPECT_EQ(save["LabTutorialPassed"], true);
    EXPECT_EQ(save["SelectedLeftHandId"], "WaterHand");
}

TEST(AutoplayRun, TheSameSeedGivesTheSameSignalLog) {
    Result first = PlayThree(FreshDir("autoplay-seed-a"));
    Result second = PlayThree(FreshDir("autoplay-seed-b"));
    ASSERT_EQ(first.code, 0);
    ASSERT_EQ(second.code, 0);
    EXPECT_FALSE(Lines(first.out, "signal ").empty());
    EXPECT_EQ(first.out, second.out);
}

// `spellrail` alone where no window can open: the built-in player's three levels, said on one line;
// the save goes where a user's would ($XDG_DATA_HOME/spellrail).
TEST(AutoplayRun, WithoutOptionsOrDisplayTheBuiltInPlayerPlaysThreeLevels) {
    const std::string dir = FreshDir("autoplay-default");
    std::filesystem::create_directories(dir);
    // `timeout` only guards against a player that stalls.
    const std::string cmd = "cd " + dir + " && env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + dir +
                            "/xdg timeout 300 " + SPELLRAIL_BINARY_DIR + "/app/spellrail 2>&1";
    Result r;
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), pipe)) > 0;) r.out.append(buf.data(), n);
    int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << r.out;
    // The rune surface logs the bounds of each drawing.
    r.out = std::regex_replace(r.out, std::regex("\\[info\\] Gesture bounds[^\\n]*\\n"), "");
    EXPECT_EQ(
        r.out,
        "spellrail: no display found: the built-in player plays three levels headless, screenshots go to "
        "./screenshots\n");
    Result dump = RunProgram("spellrail-save", "dump " + dir + "/xdg/spellrail/Data/PlayerData.dat");
    ASSERT_EQ(dump.code, 0) << dump.out;
    EXPECT_EQ(nlohmann::json::parse(dump.out)["VisualLevelIndex"], 3);
}

// The area powers and the black hole, each on both hands of a player who owns only it, win the first
// level.
TEST(AutoplayRun, EachAreaHandAndTheBlackHoleWinTheFirstLevelOnBothSides) {
    for (const char* hand : {"AirHand", "PumpHand", "WhirlpoolHand", "FlamerHand", "BlackHoleHand"}) {
        SCOPED_TRACE(hand);
        const std::string dir = FreshDir(std::string("autoplay-") + hand);
        std::filesystem::create_directories(dir + "/Data");
        std::string save = std::string(R"({"UnlockedHandsIds": [")") + hand +
                           R"("], "SelectedRightHandId": ")" + hand + R"(", "SelectedLeftHandId": ")" + hand +
                           R"("})";
        Result written = RunProgram("spellrail-save",
                                    "write " + dir + "/Data/PlayerData.dat <<'EOF'\n" + save + "\nEOF\n");
        ASSERT_EQ(written.code, 0);
        Result r = RunProgram("spellrail",
                              "--headless --autoplay --levels 1 --seed 1 --log-signals --frames 6000 "
                              "--data-dir " +
                                  dir);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(Lines(r.out, "signal LevelComplete").size(), 1u);
        EXPECT_EQ(Lines(r.out, "signal LevelFailed").size(), 0u);
        EXPECT_EQ(Lines(r.out, "signal EnemyDied").size(), 4u);
    }
}

}  // namespace
