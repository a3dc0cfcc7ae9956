// `spellrail --validate-content DIR` as a designer runs it: the default pack passes with one summary
// line; a broken pack prints each error (file, JSON path, expectation) and exits 1.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Appends to output without clearing it, so callers pass an empty string. Returns the exit code,
// or -1 if the program could not be started or did not exit normally.
int RunSpellrail(const std::string& args, std::string& output) {
    std::string cmd = std::string(SPELLRAIL_BINARY_DIR) + "/app/spellrail " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return -1;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), pipe)) output += buf.data();
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ValidateContent, TheDefaultPackPassesWithOneSummaryLine) {
    std::string output;
    // The pieces are joined at compile time, so SPELLRAIL_SOURCE_DIR has to be a string literal.
    EXPECT_EQ(RunSpellrail("--validate-content " SPELLRAIL_SOURCE_DIR "/content", output), 0) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_NE(output.find(": ok, "), std::string::npos) << output;
}

TEST(ValidateContent, ABrokenPackListsEveryErrorAndExitsOne) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(SPELLRAIL_BINARY_DIR) / "test-data" / "broken-pack";
    // A pack left by an earlier run has to go first: the copy below is not told to overwrite and
    // would throw on the first file that exists.
    fs::remove_all(dir);
    fs::create_directories(dir.parent_path());
    fs::copy(SPELLRAIL_SOURCE_DIR "/content", dir, fs::copy_options::recursive);
    // Replaces the copied file with one that holds two errors: the level at index 1 does not
    // exist, and "icn" is not a known field. The level at index 0 is valid. The temporary stream
    // closes at the end of the statement, so the text is on disk before the program runs.
    std::ofstream(dir / "world/locations/docks.json")
        << R"({"type": "LocationConfig", "id": "docks", "levels": ["level:L2-1", "level:L9-9"], "icn": "x"})";
    // The third error, a string where an integer belongs, sits in another file: the check must go
    // on after the first bad one.
    std::ofstream(dir / "settings/game.json")
        << R"({"type": "GameSettingsConfig", "id": "game", "passiveLevelsCount": "two"})";
    std::string output;
    EXPECT_EQ(RunSpellrail("--validate-content " + dir.string(), output), 1);
    std::string docks = (dir / "world/locations/docks.json").string();
    EXPECT_NE(output.find(docks + ": /levels/1: no level \"L9-9\" in the pack"), std::string::npos) << output;
    EXPECT_NE(output.find(docks + ": /icn: unknown field \"icn\" of LocationConfig"), std::string::npos)
        << output;
    EXPECT_NE(output.find((dir / "settings/game.json").string() +
                          ": /passiveLevelsCount: expected an integer, got string \"two\""),
              std::string::npos)
        << output;
    // The levels no location lists any more are warnings; the count covers the errors.
    EXPECT_NE(output.find(dir.string() + ": 3 errors"), std::string::npos) << output;
}

}  // namespace
