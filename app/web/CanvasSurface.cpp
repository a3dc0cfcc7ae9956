// The front end's window in the browser: a WebGL 2 context on the page's canvas. The page lays the
// canvas out; its drawing buffer is sized in device pixels by the event pump (PageCanvas).
#include <emscripten/html5.h>

#include "app/frontend/Gl.h"
#include "app/frontend/GlSurface.h"
#include "app/web/PageCanvas.h"

namespace Frontend {

GlSurface::GlSurface(Kind kind, int, int, const std::string&) : _kind(kind) {
    if (kind == Kind::Offscreen) throw SurfaceError("the browser build draws only to the page's canvas");
    Web::FitCanvasToPage();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // Frames are drawn straight into the canvas, which so needs a depth buffer; pictures are drawn
    // into the renderer's own target and copied, and a copy into a multisampled buffer is not
    // allowed.
    attributes.antialias = false;
    attributes.depth = true;
    attributes.stencil = false;
    attributes.alpha = false;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(Web::kCanvas, &attributes);
    if (context <= 0) throw SurfaceError("this browser cannot give the page a WebGL 2 context");
    emscripten_webgl_make_context_current(context);
    _context = reinterpret_cast<void*>(static_cast<intptr_t>(context));
}

GlSurface::~GlSurface() {
    emscripten_webgl_destroy_context(
        static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(_context)));
}

void GlSurface::DrawableSize(int& width, int& height) const {
    emscripten_get_canvas_element_size(Web::kCanvas, &width, &height);
}

void GlSurface::WindowSize(int& width, int& height) const {
    double w = 0, h = 0;
    emscripten_get_element_css_size(Web::kCanvas, &w, &h);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
}

// The browser shows the canvas when the frame's callback returns.
void GlSurface::Swap() {}

std::string GlSurface::Describe() const {
    const GLubyte* version = glGetString(GL_VERSION);
    const GLubyte* renderer = glGetString(GL_RENDERER);
    return std::string(version ? reinterpret_cast<const char*>(version) : "WebGL 2") + " (" +
           (renderer ? reinterpret_cast<const char*>(renderer) : "?") + ")";
}

bool GlSurface::DisplayAvailable() {
    return true;
}

}  // namespace Frontend
