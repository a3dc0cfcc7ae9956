// spellrail: boots the engine and runs the game loop, in a window where there is a display and
// headless otherwise (started without options, headless means the built-in player's three levels). Headless
// with --frames N (or with the built-in player) it runs frames as fast as it can, and with --show-fps says
// how much faster than real time that was; otherwise it runs in real time at the target frame rate until the
// game quits, the window closes or the process is interrupted.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <thread>

#include <signal.h>
#include <unistd.h>

#include "AutoplayOption.h"
#include "GameSession.h"
#include "Options.h"
#include "ValidateContentOption.h"
#include "app/frontend/AudioRecorder.h"
#include "app/frontend/FrontEnd.h"
#include "app/frontend/GlSurface.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/runtime/EngineModules.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/FileSystem.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
// The first termination signal ends the frame loop, which then saves and exits; should anything
// block that, the alarm's default action ends the process a moment later, and a second signal ends
// it at once.
void OnSignal(int signal) {
    if (g_stop) _exit(128 + signal);
    g_stop = 1;
    alarm(3);
}

// The window where there is a display (else, or when it cannot open, headless and says so); an
// offscreen renderer when headless with --screenshot-dir; nothing when headless without it.
std::unique_ptr<Frontend::FrontEnd> OpenFrontEnd(Engine::Runtime& runtime,
                                                 const Spellrail::Options& options) {
    Frontend::FrontEndOptions fe;
    fe.screenshotDir = options.screenshotDir;
    fe.showFps = options.showFps;
    if (!options.headless) {
        if (!Frontend::GlSurface::DisplayAvailable()) {
            std::cerr << "spellrail: no display found, running headless\n";
        } else {
            try {
                return std::make_unique<Frontend::FrontEnd>(runtime, fe);
            } catch (const Frontend::SurfaceError& e) {
                std::cerr << "spellrail: " << e.what() << "; running headless\n";
            }
        }
    }
    if (!options.screenshotDir) return nullptr;
    fe.mode = Frontend::FrontEndOptions::Mode::Offscreen;
    return std::make_unique<Frontend::FrontEnd>(runtime, fe);
}

void RunFrames(Engine::Runtime& runtime, const Spellrail::Options& options, Frontend::FrontEnd* frontEnd,
               bool window);

int Run(const Spellrail::Options& options) {
    using namespace Engine;
    RuntimeSettings settings;
    // The front end is the one place that reads the OS clock.
    settings.utcStart =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    settings.tickStart = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count();
    settings.dataDirectory =
        Application::ResolveDataDirectory(options.dataDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    try {
        FileSystem::Current().CreateDirectories(settings.dataDirectory);
    } catch (const std::exception& e) {
        std::cerr << "spellrail: cannot use the data directory: " << e.what() << "\n";
        return 1;
    }

    Runtime runtime(settings);
    InstallEngineModules(runtime);
    std::unique_ptr<Spellrail::GameSession> game = Spellrail::GameSession::Start(runtime, options, std::cerr);
    if (!game) return 1;
    std::unique_ptr<Spellrail::AutoplaySession> autoplay =
        Spellrail::AutoplaySession::Start(runtime, options);
    Random::Seed(options.seed);
    SystemUrlOpener urls;
    runtime.application().SetUrlOpener(&urls);
    std::unique_ptr<Frontend::FrontEnd> frontEnd = OpenFrontEnd(runtime, options);
    bool window = frontEnd && frontEnd->options().mode == Frontend::FrontEndOptions::Mode::Window;
    // Who plays: the built-in player through a touch source of its own, else the person at the
    // window through its mouse and touch screen.
    if (autoplay && autoplay->touches())
        Input::SetTouchSource(autoplay->touches());
    else if (window)
        Input::SetTouchSource(&frontEnd->pointer());
    std::unique_ptr<Frontend::AudioRecorder> recorder;
    if (options.recordAudio)
        recorder = std::make_unique<Frontend::AudioRecorder>(runtime, *options.recordAudio);
    if (window || recorder) game->RenderSounds();
    runtime.Boot();
    RunFrames(runtime, options, frontEnd.get(), window);
    return game->End(std::cerr) ? runtime.exitCode() : 1;
}

// Until the game quits, --frames are done, the window closes or a termination signal arrives.
void RunFrames(Engine::Runtime& runtime, const Spellrail::Options& options, Frontend::FrontEnd* frontEnd,
               bool window) {
    // Nobody waits for the picture headless: with --frames, or when the built-in player plays, frames
    // run as fast as they are computed, each one frame interval of game time. A window shows every
    // frame in real time.
    using Steady = std::chrono::steady_clock;
    if (!window && (options.frames || options.autoplay)) {
        auto start = Steady::now();
        int64_t frames = 0;
        for (; (!options.frames || frames < *options.frames) && !runtime.quitRequested() && !g_stop; ++frames)
            runtime.Frame();
        // The pace of the frames alone, without start-up: how much faster than real time the game runs.
        if (options.showFps && frames > 0) {
            double wall = std::chrono::duration<double>(Steady::now() - start).count();
            double game = static_cast<double>(frames) * runtime.frameInterval();
            std::fprintf(stderr, "spellrail: %ld frames, %.1f s of game time in %.3f s, %.0fx real time\n",
                         static_cast<long>(frames), game, wall, game / wall);
        }
        return;
    }
    auto last = Steady::now();
    for (int64_t frame = 0; !runtime.quitRequested() && !g_stop; ++frame) {
        if (options.frames && frame >= *options.frames) break;
        if (window && !frontEnd->PumpEvents()) break;
        auto next = last + std::chrono::duration<double>(runtime.frameInterval());
        std::this_thread::sleep_until(next);
        auto now = Steady::now();
        runtime.Frame(std::chrono::duration<double>(now - last).count());
        last = now;
    }
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Spellrail::Options options;
    std::string error;
    if (!Spellrail::ParseOptions(args, options, error)) {
        std::cerr << "spellrail: " << error << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << Spellrail::HelpText();
        return 0;
    }
    if (options.validateContent) return ValidateContentCommand(*options.validateContent);
    // Started with nothing to say, where no window can open: something worth watching instead.
    if (args.empty() && !Frontend::GlSurface::DisplayAvailable())
        std::cerr << "spellrail: " << Spellrail::UseHeadlessDefault(options) << "\n";
    // Without SA_RESTART, so that a call blocked when the signal arrives returns instead of waiting on.
    struct sigaction stop = {};
    stop.sa_handler = OnSignal;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::cerr << "spellrail: " << e.what() << "\n";
        return 1;
    }
}
