// Runs the built executable the way a user or a script does.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {
struct Result {
    int code;
    std::string output;  // stdout and stderr
};

Result RunSpellrail(const std::string& args) {
    // popen captures stdout alone, so stderr is merged into it and the tests can check error
    // messages in the same string.
    std::string cmd = std::string(SPELLRAIL_BINARY_DIR) + "/app/spellrail " + args + " 2>&1";
    // -1 marks a run that never started or was ended by a signal; a real exit code is 0 to 255, so
    // the two cannot be confused.
    Result r{-1, {}};
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), pipe)) r.output += buf.data();
    // pclose waits for the program and returns a wait status, which has to be unpacked before it
    // can be compared with an exit code.
    int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
}  // namespace

TEST(CommandLine, HeadlessFramesRunsAndEndsWithZero) {
    std::string dir = std::string(SPELLRAIL_BINARY_DIR) + "/test-data/cli";
    Result r = RunSpellrail("--headless --frames 120 --seed 7 --data-dir " + dir);
    EXPECT_EQ(r.code, 0) << r.output;
    // Because stderr is merged in, a single warning or log line is enough to fail this.
    EXPECT_EQ(r.output, "");
}

// The pace line counts the frames actually run and their game time at the default 60 per second.
TEST(CommandLine, ShowFpsHeadlessPrintsThePaceOnOneLine) {
    // The running tests use different data directories (cli, cli-pace, cli-signals), so they share
    // no save when they run side by side.
    std::string dir = std::string(SPELLRAIL_BINARY_DIR) + "/test-data/cli-pace";
    Result r = RunSpellrail("--headless --frames 120 --show-fps --data-dir " + dir);
    EXPECT_EQ(r.code, 0) << r.output;
    long frames = 0;
    double game = 0, wall = 0, pace = 0;
    ASSERT_EQ(
        std::sscanf(r.output.c_str(), "spellrail: %ld frames, %lf s of game time in %lf s, %lfx real time\n",
                    &frames, &game, &wall, &pace),
        4)
        << r.output;
    EXPECT_EQ(frames, 120);
    // 120 frames / 60 per second = 2.0 s.
    EXPECT_DOUBLE_EQ(game, 2.0);
    // The wall time is printed to the millisecond, the ratio to a whole number.
    ASSERT_GT(wall, 0.001);
    // Both printed numbers are rounded, so the ratio is checked against a range. A wall time
    // printed as 0.050 was between 0.0495 and 0.0505 s, which gives 2 / 0.0505 = 39.6 to 2 /
    // 0.0495 = 40.4; half a unit more on each side for the rounded pace makes it 39.1 to 40.9.
    EXPECT_GE(pace, game / (wall + 0.0005) - 0.5);
    EXPECT_LE(pace, game / (wall - 0.0005) + 0.5);
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

TEST(CommandLine, HelpListsEveryOption) {
    Result r = RunSpellrail("--help");
    EXPECT_EQ(r.code, 0);
    // The placeholder is part of the text searched for: help that shows --levels without its N
    // fails.
    for (const char* option :
         {"--headless", "--autoplay", "--levels N", "--frames N", "--seed S", "--data-dir DIR",
          "--content DIR", "--screenshot-dir DIR", "--log-signals", "--validate-content DIR"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

TEST(CommandLine, BadOrUnsupportedOptionsFailWithOneLine) {
    for (const char* args :
         {"--frames", "--frames -3", "--frames 2x", "--seed 99999999999", "--nonsense", "--headless=yes",
          "--levels 0", "--levels two", "--autoplay=1", "--content /no/such/pack"}) {
        Result r = RunSpellrail(args);
        EXPECT_NE(r.code, 0) << args;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << args << ": " << r.output;
        // rfind from position 0 can match only at index 0, which makes it a "starts with" test.
        EXPECT_EQ(r.output.rfind("spellrail: ", 0), 0u) << r.output;
    }
}

TEST(CommandLine, LogSignalsPrintsTheGenerationOfTheFirstLevel) {
    std::string dir = std::string(SPELLRAIL_BINARY_DIR) + "/test-data/cli-signals";
    Result r = RunSpellrail("--headless --log-signals --frames 10 --data-dir " + dir);
    ASSERT_EQ(r.code, 0) << r.output;
    std::vector<std::string> lines;
    // Cuts the output at each newline: "a\nb\n" gives "a" and "b". Text after the last newline is
    // left out.
    for (size_t at = 0, end; (end = r.output.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(r.output.substr(at, end - at));
    for (auto& line : lines) EXPECT_EQ(line.rfind("signal ", 0), 0u) << line;
    auto started = std::find(lines.begin(), lines.end(), "signal LevelGenerationStarted L1-1");
    ASSERT_NE(started, lines.end()) << r.output;
    // The skin shop closes as it starts, asking for an interstitial, before the scene is built.
    auto completed =
        std::find(started, lines.end(),
                  "signal LevelGenerationCompleted Level_1 Location_1 location=0 level=0 visual=0 reward=50");
    // Guards completed[1] and completed[2] below. It also covers a signal that was not found:
    // completed is then lines.end() and the distance is 0.
    ASSERT_GE(lines.end() - completed, 3) << r.output;
    // The search stops at completed and returns it when nothing matches, so this checks the order
    // too: the shop must close between the two generation signals.
    EXPECT_NE(std::find(started, completed, "signal ShopClosed"), completed) << r.output;
    EXPECT_EQ(completed[1], "signal GestureEnded");  // the rune surface is unblocked for the level
    EXPECT_EQ(completed[2], "signal LevelProgressChanged 0");
}
