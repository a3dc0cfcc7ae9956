// The save as the real program keeps it: progress survives a kill, two programs on one data
// directory never fail each other's saves, and a save that cannot be written at exit is an error.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/services/FileSystem.h"
#include "game/profile/PlayerDataSerializer.h"
#include "support/RunCommand.h"

namespace {

namespace fs = std::filesystem;

std::string Spellrail() {
    return std::string(SPELLRAIL_BINARY_DIR) + "/app/spellrail";
}

fs::path FreshDir(const std::string& name) {
    fs::path dir =
        fs::temp_directory_path() / ("spellrail-durability-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    return dir;
}

Profile::PlayerData ReadSave(const fs::path& dataDir) {
    std::ifstream in(dataDir / "Data" / "PlayerData.dat", std::ios::binary);
    Engine::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Profile::PlayerDataSerializer().Deserialize(bytes);
}

// The built-in player wins levels until the third one starts; then the process is killed outright,
// with no chance to save on its way out, or asked to stop, which ends the run at once and cleanly.
// Either way the two won levels and their rewards are on the device.
TEST(SaveDurability, AKilledOrStoppedRunKeepsTheLevelsItWon) {
    for (int signal : {SIGKILL, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        const fs::path dir = FreshDir("kill");
        const std::string command = "echo $$; exec " + Spellrail() +
                                    " --headless --autoplay --levels 200 --seed 3 --log-signals --data-dir " +
                                    dir.string();
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::array<char, 512> line{};
        ASSERT_NE(fgets(line.data(), line.size(), pipe), nullptr);
        const pid_t child = std::stoi(line.data());
        int started = 0;
        while (started < 3 && fgets(line.data(), line.size(), pipe))
            if (std::string(line.data()).starts_with("signal LevelStarted")) ++started;
        ASSERT_EQ(started, 3);
        ::kill(child, signal);
        while (fgets(line.data(), line.size(), pipe)) {
        }
        const int status = pclose(pipe);
        if (signal == SIGKILL)
            EXPECT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) != 0);
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        const Profile::PlayerData saved = ReadSave(dir);
        EXPECT_GE(saved.VisualLevelIndex, 2);
        EXPECT_GT(saved.SoftCurrency, 0);
        fs::remove_all(dir);
    }
}

TEST(SaveDurability, TwoProgramsOnOneDataDirectoryBothSave) {
    const fs::path dir = FreshDir("two");
    const std::string run =
        Spellrail() + " --headless --autoplay --levels 4 --seed 1 --data-dir " + dir.string() + " 2>&1";
    const TestSupport::CommandResult both =
        TestSupport::RunCommand("(" + run + " > " + dir.string() + ".a & " + run + " > " + dir.string() +
                                ".b & wait) && cat " + dir.string() + ".a " + dir.string() + ".b");
    EXPECT_EQ(both.code, 0);
    EXPECT_EQ(both.output.find("Failed to save"), std::string::npos) << both.output;
    EXPECT_GE(ReadSave(dir).VisualLevelIndex, 4);
    for (const fs::path& p : fs::directory_iterator(dir / "Data"))
        EXPECT_EQ(p.filename(), "PlayerData.dat");  // no temporary file left behind
    fs::remove_all(dir);
    fs::remove(dir.string() + ".a");
    fs::remove(dir.string() + ".b");
}

// Where the save's folder should be there is a file, so nothing can be written; the run ends with a
// failure and a reason, and leaves what was there alone.
TEST(SaveDurability, ASaveThatFailsAtTheEndFailsTheRun) {
    const fs::path dir = FreshDir("blocked");
    fs::create_directories(dir);
    std::ofstream(dir / "Data") << "not a folder";
    const TestSupport::CommandResult r =
        TestSupport::RunCommand(Spellrail() + " --headless --frames 30 --data-dir " + dir.string());
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("spellrail: the progress could not be saved: "), std::string::npos) << r.output;
    std::ifstream kept(dir / "Data");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a folder");
    fs::remove_all(dir);
}

}  // namespace
