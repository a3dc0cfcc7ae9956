/*
 * Runs the game from the browser's animation frames. Start makes the object on the heap and Boot
 * sets up its parts; the browser then calls Step until Finished holds, when Step deletes the
 * object and reports the exit code. A step runs one game frame as long as the time passed or, with
 * the autoplay option, as many fixed-length frames as `_behind` can pay for. PageShown comes
 * between steps, and sets `_last` as Step does, so that hidden time is not played.
 */
#include "app/web/WebGame.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <iostream>

#include "app/frontend/FrontEnd.h"
#include "app/frontend/GlSurface.h"
#include "app/spellrail/AutoplayOption.h"
#include "app/spellrail/GameSession.h"
#include "app/web/DomPointers.h"
#include "app/web/PageStatus.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/runtime/EngineModules.h"
#include "engine/services/FileSystem.h"

namespace Web {

namespace {
// Limits the time a step can owe; whatever exceeds it is dropped, not caught up later.
constexpr double kMostFramesPerStep = 8;

Engine::RuntimeSettings Settings() {
    Engine::RuntimeSettings settings;
    // The page is the one place that reads the clock.
    settings.utcStart =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Milliseconds, where utcStart is in seconds.
    settings.tickStart = static_cast<int64_t>(emscripten_get_now());
    settings.dataDirectory = WebGame::kDataFolder;
    return settings;
}
}  // namespace

WebGame::WebGame(const Spellrail::Options& options) : _options(options), _runtime(Settings()) {}

WebGame::~WebGame() {
    // As the native program ends: the front end first, then the game, then the runtime.
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    _frontEnd.reset();
    _autoplay.reset();
    _game.reset();
    // `_files` is a member and goes with this object, so it must not stay installed.
    Engine::FileSystem::Install(nullptr);
}

void WebGame::Start(const Spellrail::Options& options) {
    // Once the frames run, the object owns itself: it is deleted below if it cannot start, and by
    // Step at the end.
    auto* game = new WebGame(options);
    try {
        game->Boot();
    } catch (const std::exception& e) {
        ReportFailure(e.what());
        delete game;
        return;
    }
    // Boot returned without a game and has already told the page why.
    if (!game->_game) {
        delete game;
        return;
    }
    ReportRunning();
    // A rate of 0 follows the browser's animation frames. EM_FALSE lets this call return at once,
    // so Start ends while the game goes on.
    emscripten_set_main_loop_arg(&WebGame::Step, game, 0, EM_FALSE);
}

void WebGame::Boot() {
    Engine::FileSystem::Install(&_files);
    Engine::InstallEngineModules(_runtime);
    _game = Spellrail::GameSession::Start(_runtime, _options, std::cerr);
    if (!_game) {
        ReportFailure("the game's content pack does not load (the console says why)");
        return;
    }
    _game->RenderSounds();
    _autoplay = Spellrail::AutoplaySession::Start(_runtime, _options);
    Engine::Random::Seed(_options.seed);
    _runtime.application().SetUrlOpener(&_urls);
    Frontend::FrontEndOptions frontEnd;
    _frontEnd = std::make_unique<Frontend::FrontEnd>(_runtime, frontEnd);
    DomPointers::Listen();
    // When the built-in player supplies touches, the engine reads those in place of the person's.
    if (_autoplay && _autoplay->touches())
        Engine::Input::SetTouchSource(_autoplay->touches());
    else
        Engine::Input::SetTouchSource(&_frontEnd->pointer());
    // The browser keeps `this`, which is why the destructor clears the callback.
    emscripten_set_visibilitychange_callback(this, EM_FALSE,
                                             [](int, const EmscriptenVisibilityChangeEvent* e, void* self) {
                                                 static_cast<WebGame*>(self)->PageShown(!e->hidden);
                                                 return EM_FALSE;
                                             });
    _runtime.Boot();
    // Taken last, so the time spent booting does not count in the first step.
    _last = emscripten_get_now();
}

void WebGame::Step(void* self) {
    static_cast<WebGame*>(self)->Step();
}

void WebGame::Step() {
    _frontEnd->PumpEvents();
    double now = emscripten_get_now();
    double elapsed = (now - _last) / 1000.0;
    _last = now;
    if (_options.autoplay) {
        // Frames of one interval each, as many as keep up with the clock (a few at most: a slow
        // browser plays slower rather than stalling).
        double interval = _runtime.frameInterval();
        // With an interval of 0.02 s, 0.005 s left over and 0.05 s elapsed make 0.055 s: two
        // frames run and 0.015 s is carried to the next step. After a stall of one second the sum
        // is cut to 0.16 s.
        _behind = std::min(_behind + elapsed, kMostFramesPerStep * interval);
        // Finished is asked before each frame, so a frame limit reached in mid-step is not
        // overrun.
        for (; _behind >= interval && !Finished(); _behind -= interval) {
            // Only the last frame of the step reaches the screen.
            _frontEnd->SetShowingFrames(_behind < 2 * interval);
            RunFrame(interval);
        }
    } else {
        RunFrame(elapsed);
    }
    // `now` was read after the events were pumped, so the figures leave pumping out.
    MeasureStep(now, emscripten_get_now());
    if (!Finished()) return;
    emscripten_cancel_main_loop();
    // End needs the game, so it comes before the delete. When it returns false the exit code is 1,
    // whatever the runtime's own code.
    int exitCode = _game->End(std::cerr) ? _runtime.exitCode() : 1;
    // No member may be used after this; the exit code is a local for that reason.
    delete this;
    ReportFinished(exitCode);
}

// PageShown's frame of no time goes round this method, so it counts neither towards the frame
// limit nor in the figures.
void WebGame::RunFrame(double seconds) {
    _runtime.Frame(seconds);
    ++_frames;
}

bool WebGame::Finished() const {
    // Without a frame limit, only a quit request ends the run.
    return _runtime.quitRequested() || (_options.frames && _frames >= *_options.frames);
}

void WebGame::PageShown(bool shown) {
    Engine::Application& application = _runtime.application();
    // The release of a finger held down now may never arrive, so touches in progress are ended
    // before the last frame.
    if (!shown) _frontEnd->pointer().CancelAll();
    application.QueueFocus(shown);
    application.QueuePause(!shown);
    // A hidden page gets no animation frames: the pause (and its save) is delivered now, in a frame
    // that lasts no time.
    if (!shown) _runtime.Frame(0);
    // The next step measures from here, which leaves out the time hidden.
    _last = emscripten_get_now();
}

void WebGame::MeasureStep(double started, double ended) {
    ++_windowSteps;
    _windowWork += ended - started;
    _windowWorst = std::max(_windowWorst, ended - started);
    // Zero means no window has been opened yet.
    if (_windowStart == 0) {
        _windowStart = started;
        _windowStartFrames = _frames;
    }
    double window = ended - _windowStart;
    // A window closes with the first step that ends 1000 ms or more after its start, so the rates
    // divide by its true length: 61 steps in 1016 ms are about 60.04 per second.
    if (window < 1000) return;
    ReportFrameTimes({.gameFrames = _frames,
                      .gameSeconds = _runtime.clock().timeAsDouble(),
                      .perSecond = 1000.0 * static_cast<double>(_windowSteps) / window,
                      .gamePerSecond = 1000.0 * static_cast<double>(_frames - _windowStartFrames) / window,
                      .meanMs = _windowWork / static_cast<double>(_windowSteps),
                      .worstMs = _windowWorst});
    // The next window starts where this one ends, so the wait between steps is counted too.
    _windowStart = ended;
    _windowStartFrames = _frames;
    _windowWork = _windowWorst = 0;
    _windowSteps = 0;
}

}  // namespace Web
