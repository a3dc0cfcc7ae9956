// The window build on a real X display (an Xvfb of the test's own): the window opens, a click that
// the X server makes through its XTest extension arrives as a touch, presses a button and the
// picture changes. And the spellrail executable picks the window or headless by the display.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <sys/wait.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "SceneKit.h"
#include "VirtualDisplay.h"
#include "XPointer.h"
#include "app/frontend/GlSurface.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/testing/Headless.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiObjects.h"
#include "support/RunCommand.h"

using namespace Engine;
using namespace FrontendTest;

namespace {

std::unique_ptr<VirtualDisplay> StartDisplay() {
    try {
        return std::make_unique<VirtualDisplay>(800, 1100);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        return nullptr;
    }
}

TEST(WindowBuild, AClickOnTheWindowPressesAButtonAndThePictureChanges) {
    auto display = StartDisplay();
    ASSERT_TRUE(display);
    setenv("DISPLAY", display->name().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card here; the sound path still runs
    Testing::Headless headless;
    Frontend::FrontEndOptions o;  // a window, 540 x 960
    std::unique_ptr<Frontend::FrontEnd> frontEnd;
    try {
        frontEnd = std::make_unique<Frontend::FrontEnd>(headless.runtime(), o);
    } catch (const std::exception& e) {
        FAIL() << "cannot open the window on " << display->name() << ": " << e.what();
    }
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    Input::SetTouchSource(&frontEnd->pointer());

    Canvas* canvas = CreateCanvas("Lobby");
    Image* play = AddPanel(canvas->transform(), {540, 960}, {500, 200}, {0.5f, 0.5f, 0.5f});
    auto* button = play->gameObject()->AddComponent<Button>();
    Text* label = AddLabel(canvas->transform(), {540, 1400}, {900, 200}, "Tap to play", 80, Color::white());
    int clicks = 0;
    auto sub = button->onClick().Subscribe([&](const Unit&) {
        ++clicks;
        play->SetColor({0.1f, 0.8f, 0.2f});
        label->SetText("Playing");
    });
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(frontEnd->PumpEvents());
            headless.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    frames(5);
    Pixel centre = CanvasPixel({540, 960}, 540, 960);
    Frontend::Picture before = frontEnd->Capture();
    EXPECT_TRUE(ColorNear(before, centre, {0.5f, 0.5f, 0.5f}, 2));

    // The button's centre on the X screen: the window's position plus the point inside it.
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(frontEnd->surface().window(), &wx, &wy);
    XPointer mouse(display->name());
    mouse.MoveTo(wx + centre.x, wy + centre.y);
    mouse.Press();
    frames(10);
    mouse.Release();
    for (int i = 0; i < 200 && clicks == 0; ++i) frames(1);
    EXPECT_EQ(clicks, 1);
    frames(2);
    Frontend::Picture after = frontEnd->Capture();
    EXPECT_TRUE(ColorNear(after, centre, {0.1f, 0.8f, 0.2f}, 2)) << "the pressed button turned green";
    EXPECT_NE(before.rgba, after.rgba);
    SavePng(after, OutputPath("window-after-click.png"));
    frontEnd.reset();
}

using Result = TestSupport::CommandResult;

Result RunSpellrail(const std::string& env, const std::string& args) {
    return TestSupport::RunCommand(env + " " + std::string(SPELLRAIL_BINARY_DIR) + "/app/spellrail " + args);
}

std::string DataDir(const std::string& name) {
    return std::string(SPELLRAIL_BINARY_DIR) + "/test-data/frontend/" + name;
}

TEST(WindowBuild, SpellrailOpensTheWindowOnADisplayAndSaysWhenItRunsHeadless) {
    Result none =
        RunSpellrail("env -u DISPLAY -u WAYLAND_DISPLAY", "--frames 3 --data-dir " + DataDir("none"));
    EXPECT_EQ(none.code, 0) << none.output;
    EXPECT_EQ(none.output, "spellrail: no display found, running headless\n");

    auto display = StartDisplay();
    ASSERT_TRUE(display);
    Result window = RunSpellrail("env -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy DISPLAY=" + display->name(),
                                 "--frames 20 --data-dir " + DataDir("window"));
    EXPECT_EQ(window.code, 0) << window.output;
    EXPECT_EQ(window.output.find("headless"), std::string::npos) << window.output;

    // --headless never opens a window, display or not.
    Result headless =
        RunSpellrail("DISPLAY=" + display->name(), "--headless --frames 3 --data-dir " + DataDir("headless"));
    EXPECT_EQ(headless.code, 0);
    EXPECT_EQ(headless.output, "");
}

// The game itself in its window: a click on the lobby (on its Play button, which the default pack puts
// in the middle, a fifth of the height up from the bottom) starts the level.
TEST(WindowBuild, AClickOnTheLobbysPlayButtonStartsTheLevel) {
    // A screen the window's size: without a window manager the window sits at its top-left corner.
    std::unique_ptr<VirtualDisplay> display;
    try {
        display = std::make_unique<VirtualDisplay>(540, 960);
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    std::string dir = DataDir("lobby");
    std::filesystem::remove_all(dir);
    // Output line by line through stdbuf's preloaded library, which a sanitizer build must be told to
    // accept ahead of its own runtime.
    std::string cmd = "env -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy DISPLAY=" + display->name() +
                      " ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 stdbuf -oL " +
                      std::string(SPELLRAIL_BINARY_DIR) +
                      "/app/spellrail --frames 240 --log-signals --data-dir " + dir + " 2>&1";
    FILE* game = popen(cmd.c_str(), "r");
    ASSERT_NE(game, nullptr);
    std::string log;
    char line[512];
    // The level is generated before the first frame, with the lobby up and the window open.
    while (fgets(line, sizeof line, game)) {
        log += line;
        if (std::string(line).rfind("signal LevelProgressChanged", 0) == 0) break;
    }
    EXPECT_EQ(log.find("signal LevelStarted"), std::string::npos) << "nothing starts by itself";
    {
        XPointer mouse(display->name());
        mouse.MoveTo(270, 768);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        mouse.Press();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        mouse.Release();
    }
    while (fgets(line, sizeof line, game)) log += line;
    int status = pclose(game);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    EXPECT_EQ(log.find("headless"), std::string::npos) << log;
    EXPECT_NE(log.find("signal LevelStarted"), std::string::npos) << "the tap started the level:\n" << log;
}

TEST(WindowBuild, AScreenshotDirectoryThatCannotBeMadeIsAOneLineError) {
    std::string file = DataDir("not-a-directory");
    std::filesystem::create_directories(DataDir(""));
    if (FILE* f = std::fopen(file.c_str(), "w")) std::fclose(f);
    Result r = RunSpellrail(
        "", "--headless --frames 3 --screenshot-dir " + file + "/shots --data-dir " + DataDir("d"));
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(r.output.rfind("spellrail: ", 0), 0u) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    Result empty = RunSpellrail("", "--headless --screenshot-dir=");
    EXPECT_EQ(empty.code, 2);
    EXPECT_EQ(empty.output, "spellrail: --screenshot-dir needs a directory\n");
}

}  // namespace
