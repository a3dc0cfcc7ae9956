#pragma once
// An SDL window with an OpenGL ES 3.0 context, on screen or offscreen. Offscreen uses SDL's
// offscreen video driver (EGL; Mesa's llvmpipe renders without a GPU or a display), so pictures can
// be made on a machine with neither. The browser build implements the window on the page's canvas
// with WebGL 2 (app/web/CanvasSurface.cpp; window() is null there).

#include <memory>
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace Frontend {

// The window or the GL context cannot be made; the message says why in one line.
struct SurfaceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class GlSurface {
public:
    enum class Kind { Window, Offscreen };

    // Opens a `width` x `height` window (pixels) and makes its context current. One surface at a
    // time: it owns SDL's video subsystem.
    GlSurface(Kind kind, int width, int height, const std::string& title);
    ~GlSurface();
    GlSurface(const GlSurface&) = delete;
    GlSurface& operator=(const GlSurface&) = delete;

    Kind kind() const { return _kind; }
    SDL_Window* window() const { return _window; }
    void* glContext() const { return _context; }
    // The drawable's size in pixels, and the window's in the units mouse events use.
    void DrawableSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;
    // Shows the back buffer.
    void Swap();
    // "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe ...)": what renders.
    std::string Describe() const;

    // Whether a display is there to open a window on (DISPLAY or WAYLAND_DISPLAY is set).
    static bool DisplayAvailable();

private:
    Kind _kind;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
};

}  // namespace Frontend
