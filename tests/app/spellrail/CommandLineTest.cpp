// Runs the built executable the way a user or a script does.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace {
struct Result {
    int code;
    std::string output;  // stdout and stderr
};

Result RunSpellrail(const std::string& args) {
    std::string cmd = std::string(SPELLRAIL_BINARY_DIR) + "/app/spellrail " + args + " 2>&1";
    Result r{-1, {}};
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), pipe)) r.output += buf.data();
    int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
}  // namespace

TEST(CommandLine, HeadlessFramesRunsAndEndsWithZero) {
    std::string dir = std::string(SPELLRAIL_BINARY_DIR) + "/test-data/cli";
    Result r = RunSpellrail("--headless --frames 120 --seed 7 --data-dir " + dir);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output, "");
}

TEST(CommandLine, HelpListsEveryOption) {
    Result r = RunSpellrail("--help");
    EXPECT_EQ(r.code, 0);
    for (const char* option :
         {"--headless", "--autoplay", "--levels N", "--frames N", "--seed S", "--data-dir DIR",
          "--content DIR", "--screenshot-dir DIR", "--log-signals", "--validate-content DIR"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

TEST(CommandLine, BadOrUnsupportedOptionsFailWithOneLine) {
    for (const char* args : {"--frames", "--frames -3", "--frames 2x", "--seed 99999999999", "--nonsense",
                             "--headless=yes", "--autoplay", "--content content"}) {
        Result r = RunSpellrail(args);
        EXPECT_NE(r.code, 0) << args;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << args << ": " << r.output;
        EXPECT_EQ(r.output.rfind("spellrail: ", 0), 0u) << r.output;
    }
}
