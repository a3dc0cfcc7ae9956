#pragma once
// The front end of the game: draws what the engine holds at the end of every frame, in a window or
// offscreen, writes the screenshots the game asks for, turns the mouse and touch screen into the
// engine's touches and plays the engine's audio sources.
//
//   Window     a resizable window (540 x 960 unless set); the engine's screen size follows it. Drawn
//              each frame; sound through SDL audio (silence, and a warning, when there is no device).
//   Offscreen  no window and no sound, and the engine's screen keeps its size, so a headless run
//              plays the same with or without screenshots. Drawn only when a screenshot is wanted.
//
// Screenshots go to `screenshotDir` as "NNNN-name.png"
// through the engine's file system, NNNN counting from 0001 in the order they were asked for,
// drawn smaller by a whole factor when the screen is at least twice the width x height of the
// options (a headless 1080 x 1920 screen gives 540 x 960 pictures). The window is drawn to
// directly unless a picture is taken in that frame.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/frontend/GlRenderer.h"
#include "app/frontend/PointerTouchSource.h"
#include "app/frontend/Screenshots.h"
#include "app/frontend/SoundMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Rx.h"

namespace Engine {
class Runtime;
}

namespace Frontend {

struct DrawFrame;
class FrameCollector;
class DebugPanel;
class GlSurface;
class SoundOutput;

struct FrontEndOptions {
    enum class Mode { Window, Offscreen };
    Mode mode = Mode::Window;
    int width = 540;  // pixels: the window's size; 9:16 portrait like a phone
    int height = 960;
    std::optional<std::string> screenshotDir;  // none: requests are dropped
    bool sound = true;                         // window mode only
    bool vignette = true;                      // darken the picture's edges (off for exact colour checks)
    bool showFps = false;  // frame rate and drawing time in the window's corner, and a summary at the end
    std::string title = "Spellrail";
};

class FrontEnd {
public:
    // Opens the window or the offscreen surface, sets the engine's screen size and hooks into the
    // runtime's end of frame. Throws SurfaceError or RenderError with a one-line reason, or a
    // FileError when the screenshot directory cannot be made.
    FrontEnd(Engine::Runtime& runtime, FrontEndOptions options);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    const FrontEndOptions& options() const { return _options; }
    // The mouse and touch screen as the engine's touches; install it with Input::SetTouchSource.
    PointerTouchSource& pointer() { return _pointer; }

    // Takes the window's pending events: pointer input, resizes, focus. False once the window was
    // closed (or asked to quit).
    bool PumpEvents();

    // Draws the engine's current state into the offscreen target, as a window frame is drawn.
    void Draw();
    // Whether the window shows the frames now run (default). Off for frames that are run only to
    // catch up with the clock and that nobody would see: they are not drawn (screenshots still are).
    void SetShowingFrames(bool showing) { _showingFrames = showing; }

    // Draws the engine's current state and returns the picture (for tests and tools).
    Picture Capture();
    // The picture last drawn offscreen (by Draw, Capture or a screenshot), read back into `picture`.
    void ReadPicture(Picture& picture) const;
    // Screenshots written so far, and the path of the last one.
    int screenshotsWritten() const { return _written; }
    const std::string& lastScreenshot() const { return _lastScreenshot; }
    // "OpenGL ES 3.2 Mesa ... (llvmpipe ...)".
    std::string Describe() const;
    // The window (or offscreen surface) drawn to.
    const GlSurface& surface() const { return *_surface; }

private:
    void EndOfFrame();
    // How many times smaller than the screen a screenshot is drawn: a whole factor when the screen
    // is at least twice the window's size (a headless 1080 x 1920 screen gives 540 x 960 pictures).
    int PictureFactor() const;
    void WriteScreenshots();
    void ShowFps(double now);
    void FeedSound();
    Engine::Vector2 ToScreen(float windowX, float windowY) const;

    FrontEndOptions _options;
    Engine::Runtime& _runtime;
    std::unique_ptr<GlSurface> _surface;
    std::unique_ptr<GlRenderer> _renderer;
    std::unique_ptr<SoundOutput> _sound;
#if SPELLRAIL_DEBUG_OPTIONS
    std::unique_ptr<DebugPanel> _debugPanel;  // the window only
#endif
    std::unique_ptr<DrawFrame> _frame;
    std::unique_ptr<FrameCollector> _collector;
    PointerTouchSource _pointer;
    Engine::Disposable _hook;
    std::vector<std::string> _requests;
    Picture _picture;  // the last screenshot's pixels, and its encoder: both reused
    PngEncoder _png;
    std::vector<Engine::AudioVoice> _voices;  // reused each frame
    std::vector<MixVoice> _mix;
    int _written = 0;
    bool _showingFrames = true;
    std::string _lastScreenshot;
    // Frame statistics for showFps: seconds spent drawing, frames drawn, screenshots and their cost.
    struct Stats {
        double started = 0, windowStart = 0, drawing = 0, windowDrawing = 0, screenshotSeconds = 0;
        long frames = 0, windowFrames = 0, screenshots = 0;
        char label[64] = {};
    } _stats;
};

}  // namespace Frontend
