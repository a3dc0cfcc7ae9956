/*
 * Draws, sounds and records the running game by reading engine state at the end of a frame. The
 * constructor opens the surface, then what needs its GL context, and last hooks EndOfFrame to the
 * engine's frame. EndOfFrame takes the screenshot requests, collects the state into _frame, draws
 * it, writes any pictures and feeds the sound. Draw and Capture collect and draw on demand,
 * outside that hook and its statistics. They share _frame with it, so each overwrites the other's
 * content.
 */
#include "app/frontend/FrontEnd.h"

#include <chrono>

#include <cstdio>

#include "app/frontend/CollectFrame.h"
#include "app/frontend/DebugPanel.h"
#include "app/frontend/DrawFrame.h"
#include "app/frontend/Font.h"
#include "app/frontend/GlSurface.h"
#include "app/frontend/Screenshots.h"
#include "app/frontend/SoundOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenshotRequests.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/services/FileSystem.h"

namespace Frontend {

namespace {
// After every game hook of the end of the frame: the picture shows the finished frame.
constexpr int kEndOfFramePriority = 1'000'000;
}  // namespace

FrontEnd::FrontEnd(Engine::Runtime& runtime, FrontEndOptions options)
    : _options(std::move(options)),
      _runtime(runtime),
      _frame(std::make_unique<DrawFrame>()),
      _collector(std::make_unique<FrameCollector>(Font::Embedded())) {
    if (_options.width < 1 || _options.height < 1)
        throw SurfaceError("the window needs a size of at least 1x1 pixels");
    // Checked before a surface opens, so an unusable directory fails without a window appearing.
    if (_options.screenshotDir) {
        if (_options.screenshotDir->empty()) throw Engine::FileError("the screenshot directory has no name");
        Engine::FileSystem::Current().CreateDirectories(*_options.screenshotDir);
    }
    bool window = _options.mode == FrontEndOptions::Mode::Window;
    // Offscreen the surface only carries the context; pictures are drawn into the renderer's target.
    _surface = window ? std::make_unique<GlSurface>(GlSurface::Kind::Window, _options.width, _options.height,
                                                    _options.title)
                      : std::make_unique<GlSurface>(GlSurface::Kind::Offscreen, 16, 16, _options.title);
    _renderer = std::make_unique<GlRenderer>(Font::Embedded());
    if (window) {
        int w = _options.width, h = _options.height;
        // The drawable can have more pixels than the window was asked for, as on high-density
        // displays, and the engine works in real pixels.
        _surface->DrawableSize(w, h);
        Engine::Screen::SetResolution(w, h);
    }
#if SPELLRAIL_DEBUG_OPTIONS
    if (window) _debugPanel = std::make_unique<DebugPanel>(_surface->window(), _surface->glContext());
#endif
    // A machine without sound still runs the game: _sound stays null and later uses test for it.
    if (window && _options.sound) {
        try {
            _sound = std::make_unique<SoundOutput>();
        } catch (const std::exception& e) {
            Engine::Log::Warning(std::string("no sound: ") + e.what());
        }
    }
    Engine::ScreenshotRequests::Reset();
    Engine::ScreenshotRequests::SetCapturing(_options.screenshotDir.has_value());
    // Last, because the hook captures this: if a step above throws, no hook is left calling a
    // half-built object.
    _hook = _runtime.AddPhaseHook(Engine::Phase::FrameEnd, kEndOfFramePriority, [this] { EndOfFrame(); });
}

namespace {
// Wall-clock seconds for the frame statistics; also in the browser build, which has no SDL.
double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

FrontEnd::~FrontEnd() {
    if (_options.showFps && _stats.frames > 0) {
        // Counted from the first drawn frame, so loading before it does not lower the figure.
        double elapsed = Seconds() - _stats.started;
        std::fprintf(stderr,
                     "spellrail: %ld frames drawn in %.1f s (%.1f fps), %.2f ms each to collect and draw",
                     _stats.frames, elapsed, static_cast<double>(_stats.frames) / elapsed,
                     1000 * _stats.drawing / static_cast<double>(_stats.frames));
        if (_stats.screenshots > 0)
            std::fprintf(stderr, "; %ld frames with screenshots, %.1f ms each to draw, read and encode",
                         _stats.screenshots,
                         1000 * _stats.screenshotSeconds / static_cast<double>(_stats.screenshots));
        std::fprintf(stderr, "\n");
    }
    // The hook goes first, so no frame end can reach members being torn down. The surface goes
    // last, since the panel and renderer release GL objects while its context exists.
    _hook.Dispose();
    Engine::ScreenshotRequests::Reset();
    _sound.reset();
#if SPELLRAIL_DEBUG_OPTIONS
    _debugPanel.reset();
#endif
    _renderer.reset();
    _surface.reset();
}

std::string FrontEnd::Describe() const {
    return _surface->Describe() + (_sound ? "; sound: " + _sound->Describe() : "");
}

// How many whole times the engine's screen holds the requested size: 1600x1200 for 800x600 gives
// 2, 1500x1200 gives 1.
int FrontEnd::PictureFactor() const {
    return std::max(
        1, std::min(Engine::Screen::width() / _options.width, Engine::Screen::height() / _options.height));
}

void FrontEnd::EndOfFrame() {
    Engine::ScreenshotRequests::Take(_requests);
    bool window = _options.mode == FrontEndOptions::Mode::Window && _showingFrames;
    // Offscreen, frames without a request are not collected or drawn at all.
    if (window || !_requests.empty()) {
        double start = Seconds();
        if (_stats.frames == 0) _stats.started = _stats.windowStart = start;
        int factor = _requests.empty() ? 1 : PictureFactor();
        _collector->SetPictureScale(1.0f / static_cast<float>(factor));
        _collector->Collect(*_frame);
        _frame->vignette = _options.vignette;
        // After Collect, which clears the frame and would drop the text.
        if (_options.showFps && window) ShowFps(start);
        int w = 0, h = 0;
        if (window) _surface->DrawableSize(w, h);
        if (!_requests.empty()) {
            // Pictures are drawn at the window's size, not shrunk from a larger one.
            _renderer->Draw(*_frame, _frame->width / factor, _frame->height / factor);
            _renderer->ReadPixels(_picture);
            WriteScreenshots();
            ++_stats.screenshots;
            _stats.screenshotSeconds += Seconds() - start;
            if (window) _renderer->Present(w, h);
        } else if (window) {
            _renderer->DrawToWindow(*_frame, w, h);
        }
        if (window) {
#if SPELLRAIL_DEBUG_OPTIONS
            // Drawn after the pixels were read, so the panel is not in screenshots, and before the
            // swap that shows it.
            if (_debugPanel) _debugPanel->Draw(w, h);
#endif
            _surface->Swap();
        }
        double spent = Seconds() - start;
        // Two sets of totals: one for the whole run, reported by the destructor, one that ShowFps
        // restarts.
        _stats.drawing += spent;
        _stats.windowDrawing += spent;
        ++_stats.frames;
        ++_stats.windowFrames;
    }
    if (_sound) FeedSound();
}

void FrontEnd::ShowFps(double now) {
    // The figures of the last half second, so they stay readable.
    if (now - _stats.windowStart >= 0.5 && _stats.windowFrames > 0) {
        double fps = static_cast<double>(_stats.windowFrames) / (now - _stats.windowStart);
        std::snprintf(_stats.label, sizeof _stats.label, "%.0f fps  %.1f ms", fps,
                      1000 * _stats.windowDrawing / static_cast<double>(_stats.windowFrames));
        _stats.windowStart = now;
        _stats.windowDrawing = 0;
        _stats.windowFrames = 0;
    }
    // At height 1080 the text is 27 pixels and its box starts 54 below the top; under 560 the
    // minimum of 14 applies.
    float h = static_cast<float>(_frame->height), size = std::max(14.0f, h / 40);
    _collector->AddScreenText(*_frame, _stats.label, {size * 0.5f, h - size * 2, h, size * 1.5f}, size);
}

// Encodes once and writes the same bytes under each requested name. Needs a directory, which the
// constructor ties to capturing. _written rises after a successful write, so a failed one leaves
// no gap in the numbers, and its error is logged without stopping the others.
void FrontEnd::WriteScreenshots() {
    const std::vector<uint8_t>& png = _png.Encode(_picture);
    for (const std::string& name : _requests) {
        std::string path = *_options.screenshotDir + "/" + ScreenshotFileName(_written + 1, name);
        try {
            if (png.empty()) throw Engine::FileError("the picture could not be encoded as PNG");
            Engine::FileSystem::Current().WriteAll(path, png);
            ++_written;
            _lastScreenshot = path;
        } catch (const std::exception& e) {
            Engine::Log::Error("screenshot " + path + " not written: " + e.what());
        }
    }
}

void FrontEnd::FeedSound() {
    SoundMixer::FromEngineNow(_voices, _mix);
    _sound->mixer().SetVoices(_mix);
}

void FrontEnd::Draw() {
    // EndOfFrame may have left a smaller scale.
    _collector->SetPictureScale(1);
    _collector->Collect(*_frame);
    _frame->vignette = _options.vignette;
    _renderer->Draw(*_frame);
}

Picture FrontEnd::Capture() {
    Draw();
    Picture p;
    ReadPicture(p);
    return p;
}

void FrontEnd::ReadPicture(Picture& picture) const {
    _renderer->ReadPixels(picture);
}

// With a 400x300 window and an 800x600 screen, (100, 50) becomes (200, 500). A window size of 0
// counts as 1 to avoid dividing by zero.
Engine::Vector2 FrontEnd::ToScreen(float x, float y) const {
    int w = 1, h = 1;
    _surface->WindowSize(w, h);
    float sx = static_cast<float>(Engine::Screen::width()) / static_cast<float>(std::max(w, 1));
    float sy = static_cast<float>(Engine::Screen::height()) / static_cast<float>(std::max(h, 1));
    // Window rows count down from the top; the engine's screen counts up from the bottom.
    return {x * sx, static_cast<float>(Engine::Screen::height()) - y * sy};
}

}  // namespace Frontend
