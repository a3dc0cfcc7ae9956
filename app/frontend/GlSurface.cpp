#include "app/frontend/GlSurface.h"

#include <SDL2/SDL.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>

#include "app/frontend/Gl.h"

namespace Frontend {

namespace {
// Mesa's drivers keep a few allocations to the end of the process and are unloaded when SDL's video
// stops; a leak checker then sees leaks in code it cannot name. Keeping every library that is
// loaded once a context exists lets it name them (and its suppressions skip them).
void KeepLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0] == '/')
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Leak checking in sanitizer builds: the system's D-Bus library, which SDL's video starts, keeps an
// allocation to the end of the process that SDL cannot release; the dynamic loader keeps what it
// allocated to load Mesa's drivers.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:_dl_map_object_deps\n"
           "leak:add_to_global_resize\n"
           "leak:_dl_new_object\n"
           "leak:_dl_check_map_versions\n";
}
// The leak checker's walk over the threads' dynamic TLS crashes on the blocks the drivers' threads
// leave behind ("Tracer caught signal 11"); it keeps scanning everything else without it. What the
// suppressions hid is not listed, so the game's error output stays its own.
extern "C" const char* __lsan_default_options() {
    return "use_tls=0:print_suppressions=0";
}
#endif

GlSurface::GlSurface(Kind kind, int width, int height, const std::string& title) : _kind(kind) {
    // An explicit list keeps SDL from probing drivers that cannot work here (and printing about
    // them); a SDL_VIDEODRIVER set in the environment still picks the window's driver.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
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
    // Frames with no picture pending are drawn straight into the window, which needs a depth buffer
    // of its own for that.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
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
    KeepLoadedLibraries();
    if (kind == Kind::Window) SDL_GL_SetSwapInterval(1);
}

GlSurface::~GlSurface() {
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last one out lets SDL release what it shares (its D-Bus connection).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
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
