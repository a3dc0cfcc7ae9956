// The front end's event pump in the browser: the canvas follows the page's layout and device pixel
// ratio, and the page's mouse and touch events become the engine's touches. The page itself never
// closes the game, so the pump always answers true.
#include <vector>

#include "app/frontend/FrontEnd.h"
#include "app/frontend/GlSurface.h"
#include "app/web/DomPointers.h"
#include "app/web/PageCanvas.h"
#include "engine/render/Screen.h"

namespace Frontend {

bool FrontEnd::PumpEvents() {
    if (Web::FitCanvasToPage()) {
        int w = 0, h = 0;
        _surface->DrawableSize(w, h);
        Engine::Screen::SetResolution(w, h);
    }
    static std::vector<Web::PointerEvent> events;
    Web::DomPointers::Take(events);
    for (const Web::PointerEvent& e : events) {
        Engine::Vector2 at = ToScreen(e.x, e.y);
        switch (e.kind) {
            case Web::PointerEvent::Kind::Press:
                _pointer.Press(e.pointer, at);
                break;
            case Web::PointerEvent::Kind::Move:
                _pointer.Move(e.pointer, at);
                break;
            case Web::PointerEvent::Kind::Release:
                _pointer.Release(e.pointer, at);
                break;
            case Web::PointerEvent::Kind::Cancel:
                _pointer.Cancel(e.pointer);
                break;
        }
    }
    return true;
}

}  // namespace Frontend
