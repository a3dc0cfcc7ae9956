// The window's events from SDL: pointer input, resizes, focus. The browser build has its own.
#include <SDL2/SDL.h>

#include "app/frontend/DebugPanel.h"
#include "app/frontend/FrontEnd.h"
#include "app/frontend/GlSurface.h"
#include "engine/render/Screen.h"

namespace Frontend {

// Drains the whole queue each call, even after a quit request, and returns false if that request
// came in.
bool FrontEnd::PumpEvents() {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
#if SPELLRAIL_DEBUG_OPTIONS
        // An event the panel reports as handled skips the switch, so the game does not also react
        // to it.
        if (_debugPanel && _debugPanel->HandleEvent(e)) continue;
#endif
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    int w = 0, h = 0;
                    // Asks the surface for pixels, because the event's own size is in window
                    // coordinates, which can differ on high-density displays.
                    _surface->DrawableSize(w, h);
                    // A size of zero in either direction keeps the last resolution.
                    if (w > 0 && h > 0) Engine::Screen::SetResolution(w, h);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // The release of a held button or finger may go to another window, so open
                    // presses are dropped here.
                    _pointer.CancelAll();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL also reports touches as mouse events under this id. The finger cases handle
                // those, and without the test one touch would press twice.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    _pointer.Press(PointerTouchSource::kMousePointer,
                                   ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    _pointer.Release(
                        PointerTouchSource::kMousePointer,
                        ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    _pointer.Move(PointerTouchSource::kMousePointer,
                                  ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            // SDL measures y downwards from the top, and 1 - y turns it upwards: a touch at (0.25,
            // 0.25) on a 1920 x 1080 screen lands at (480, 810).
            case SDL_FINGERUP: {
                // Finger positions are fractions of the window.
                Engine::Vector2 at{e.tfinger.x * static_cast<float>(Engine::Screen::width()),
                                   (1.0f - e.tfinger.y) * static_cast<float>(Engine::Screen::height())};
                // Clearing the sign bit keeps finger ids at zero or above. Down, motion and up
                // share the mask, so a finger keeps one id.
                int64_t id = static_cast<int64_t>(e.tfinger.fingerId & 0x7FFFFFFFFFFFFFFF);
                if (e.type == SDL_FINGERDOWN)
                    _pointer.Press(id, at);
                else if (e.type == SDL_FINGERUP)
                    _pointer.Release(id, at);
                else
                    _pointer.Move(id, at);
                break;
            }
            default:
                break;
        }
    }
    return open;
}

}  // namespace Frontend
