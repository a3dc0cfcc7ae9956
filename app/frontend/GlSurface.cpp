#include "app/frontend/GlSurface.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "app/frontend/Gl.h"

namespace Frontend {

GlSurface::GlSurface(Kind kind, int width, int height, const std::string& title) : _kind(kind) {
    // An explicit list keeps SDL from probing drivers that cannot work here (and printing about
    // them); a SDL_VIDEODRIVER set in the environment still picks the window's driver.
    if (kind == Kind::Offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    // Touches arrive as touches; the mouse is read separately, so neither should pose as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw SurfaceError(std::string("cannot start SDL video (") +
                           (kind == Kind::Offscreen ? "offscreen" : "window") + "): " + SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // drawing goes to the renderer's own target
    Uint32 flags = SDL_WINDOW_OPENGL | (kind == Kind::Window ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI
                                                             : SDL_WINDOW_HIDDEN);
    _window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!_window) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw SurfaceError("cannot open a " + std::to_string(width) + "x" + std::to_string(height) +
                           " window: " + why);
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw SurfaceError(
            "cannot create an OpenGL ES 3.0 context (" +
            std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "no driver") +
            "): " + why);
    }
    SDL_GL_MakeCurrent(_window, _context);
    if (kind == Kind::Window) SDL_GL_SetSwapInterval(1);
}

GlSurface::~GlSurface() {
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlSurface::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_window, &width, &height);
}

void GlSurface::WindowSize(int& width, int& height) const {
    SDL_GetWindowSize(_window, &width, &height);
}

void GlSurface::Swap() {
    SDL_GL_SwapWindow(_window);
}

std::string GlSurface::Describe() const {
    auto text = [](GLenum what) {
        const GLubyte* s = glGetString(what);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " (" + text(GL_RENDERER) + ")";
}

bool GlSurface::DisplayAvailable() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace Frontend
