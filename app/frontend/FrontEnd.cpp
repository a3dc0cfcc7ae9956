#include "app/frontend/FrontEnd.h"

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
    : _options(std::move(options)), _runtime(runtime), _frame(std::make_unique<DrawFrame>()) {
    if (_options.width < 1 || _options.height < 1)
        throw SurfaceError("the window needs a size of at least 1x1 pixels");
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
        _surface->DrawableSize(w, h);
        Engine::Screen::SetResolution(w, h);
    }
#if SPELLRAIL_DEBUG_OPTIONS
    if (window) _debugPanel = std::make_unique<DebugPanel>(_surface->window(), _surface->glContext());
#endif
    if (window && _options.sound) {
        try {
            _sound = std::make_unique<SoundOutput>();
        } catch (const std::exception& e) {
            Engine::Log::Warning(std::string("no sound: ") + e.what());
        }
    }
    Engine::ScreenshotRequests::Reset();
    Engine::ScreenshotRequests::SetCapturing(_options.screenshotDir.has_value());
    _hook = _runtime.AddPhaseHook(Engine::Phase::FrameEnd, kEndOfFramePriority, [this] { EndOfFrame(); });
}

FrontEnd::~FrontEnd() {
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

void FrontEnd::EndOfFrame() {
    Engine::ScreenshotRequests::Take(_requests);
    bool window = _options.mode == FrontEndOptions::Mode::Window && _showingFrames;
    if (window || !_requests.empty()) {
        CollectFrame(*_frame, Font::Embedded());
        _renderer->Draw(*_frame);
        if (!_requests.empty()) WriteScreenshots(_renderer->ReadPixels());
        if (window) {
            int w = 0, h = 0;
            _surface->DrawableSize(w, h);
            _renderer->Present(w, h);
#if SPELLRAIL_DEBUG_OPTIONS
            if (_debugPanel) _debugPanel->Draw(w, h);
#endif
            _surface->Swap();
        }
    }
    if (_sound) FeedSound();
}

void FrontEnd::WriteScreenshots(const Picture& picture) {
    int factor = std::max(1, std::min(picture.width / _options.width, picture.height / _options.height));
    std::vector<uint8_t> png = EncodePng(factor > 1 ? Shrink(picture, factor) : picture);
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

Picture FrontEnd::Capture() {
    CollectFrame(*_frame, Font::Embedded());
    _renderer->Draw(*_frame);
    return _renderer->ReadPixels();
}

Engine::Vector2 FrontEnd::ToScreen(float x, float y) const {
    int w = 1, h = 1;
    _surface->WindowSize(w, h);
    float sx = static_cast<float>(Engine::Screen::width()) / static_cast<float>(std::max(w, 1));
    float sy = static_cast<float>(Engine::Screen::height()) / static_cast<float>(std::max(h, 1));
    // Window rows count down from the top; the engine's screen counts up from the bottom.
    return {x * sx, static_cast<float>(Engine::Screen::height()) - y * sy};
}

}  // namespace Frontend
