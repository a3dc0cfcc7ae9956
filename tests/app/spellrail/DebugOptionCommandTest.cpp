// --debug-option: a development build runs the named options after the first scene, and their
// effect is in the save; a release build has no debug options and refuses the option.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/services/FileSystem.h"
#include "game/analytics/DebugOptions.h"
#include "game/profile/PlayerDataSerializer.h"
#include "support/RunCommand.h"

namespace {

namespace fs = std::filesystem;

TEST(DebugOptionCommand, RunsTheOptionsInDevelopmentBuildsOnly) {
    // The process id keeps simultaneous runs apart; the folder is still cleared first, since an id
    // can come round again and an old save would change the currency total.
    const fs::path dir = fs::temp_directory_path() / ("spellrail-debug-option-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string spellrail =
        std::string(SPELLRAIL_BINARY_DIR) + "/app/spellrail --headless --frames 5 --data-dir " + dir.string();
    // The same option is given twice on purpose, to show that a repeat runs again and is not
    // merged with the first.
    const TestSupport::CommandResult r = TestSupport::RunCommand(
        spellrail +
        " --debug-option Currency/+1000 --debug-option Currency/+1000 --debug-option Hands/UnlcokAllHands");
    // The constant comes from this test's own build, so the test and the executable must be built
    // with the same setting.
    if (!Analytics::DebugOptionsBuilt) {
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.output,
                  "spellrail: --debug-option needs a development build: this build has no debug options\n");
        return;
    }
    ASSERT_EQ(r.code, 0) << r.output;
    std::ifstream in(dir / "Data" / "PlayerData.dat", std::ios::binary);
    // The extra parentheses around the first iterator matter: without them the line would declare
    // a function.
    const Engine::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Profile::PlayerData saved = Profile::PlayerDataSerializer().Deserialize(bytes);
    // Two additions of 1000; a total of 1000 would mean that one was lost.
    EXPECT_EQ(saved.SoftCurrency, 2000);
    ASSERT_TRUE(saved.UnlockedHandsIds.has_value());
    EXPECT_TRUE(saved.UnlockedHandsIds->Contains("MeltHand"));

    const TestSupport::CommandResult bad = TestSupport::RunCommand(spellrail + " --debug-option Currency/+5");
    // An unknown option name ends with 1, unlike the 2 of a build that has no debug options.
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.output, "spellrail: no debug option \"Currency/+5\"\n");
    fs::remove_all(dir);
}

}  // namespace
