// The debug options panel of a development build's window, on an X display of the test's own: a tap
// in the top-left corner opens it, a click on "+1000" credits the coins, and the save has them.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "VirtualDisplay.h"
#include "XPointer.h"
#include "engine/services/FileSystem.h"
#include "game/profile/PlayerDataSerializer.h"

namespace {

using namespace FrontendTest;

// Sends one click as move, press and release, with 900 ms of pauses in all. The game runs in
// another process on its own clock, so each step needs time to be taken in before the next one
// arrives.
void Click(XPointer& mouse, int x, int y) {
    mouse.MoveTo(x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    mouse.Press();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    mouse.Release();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
}

TEST(DebugPanel, ACornerTapOpensThePanelAndAnOptionChangesTheSave) {
    if (!SPELLRAIL_DEBUG_OPTIONS) GTEST_SKIP() << "release builds have no debug options panel";
    std::unique_ptr<VirtualDisplay> display;
    try {
        display = std::make_unique<VirtualDisplay>(540, 960);
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    const std::filesystem::path dir = std::string(SPELLRAIL_BINARY_DIR) + "/test-data/frontend/debug-panel";
    // A save left by an earlier run would bring its coins along, and the last check wants exactly
    // 1000.
    std::filesystem::remove_all(dir);
    // The shell expands this. Without WAYLAND_DISPLAY, SDL uses the X display named here. stdbuf
    // makes the output line-buffered; through a pipe it would otherwise arrive in blocks, and the
    // loop below would see its signal late. stdbuf preloads a library, hence the link order option
    // for ASan, which is appended to the caller's own options.
    const std::string cmd =
        "env -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy DISPLAY=" + display->name() +
        " ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 stdbuf -oL " +
        std::string(SPELLRAIL_BINARY_DIR) + "/app/spellrail --frames 300 --log-signals --data-dir " +
        dir.string() + " 2>&1";
    FILE* game = popen(cmd.c_str(), "r");
    ASSERT_NE(game, nullptr);
    std::string log;
    char line[512];
    while (fgets(line, sizeof line, game)) {
        log += line;
        // rfind with position 0 tests for a prefix. The clicks wait for this signal so that they
        // don't reach a game still starting up.
        if (std::string(line).rfind("signal LevelProgressChanged", 0) == 0) break;
    }
    {
        XPointer mouse(display->name());
        Click(mouse, 10, 10);  // opens the panel
        Click(mouse, 30, 67);  // "+1000", the first button of the first category
    }
    while (fgets(line, sizeof line, game)) log += line;
    // The loop above has read to the end of the output, and the save is opened after the process
    // has ended.
    const int status = pclose(game);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    EXPECT_NE(log.find("signal ForceRefreshSoftCurrency"), std::string::npos) << log;
    EXPECT_EQ(log.find("signal LevelStarted"), std::string::npos) << "the clicks reached the panel only";

    std::ifstream in(dir / "Data" / "PlayerData.dat", std::ios::binary);
    const Engine::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Profile::PlayerDataSerializer().Deserialize(bytes).SoftCurrency, 1000);
}

}  // namespace
