/*
 * Browser callbacks turn touch and mouse events into PointerEvents and append them to one queue
 * shared by the whole program. Listen registers the callbacks; from then on the queue grows until
 * Take hands it over, so Take has to be called regularly, as the front end's pump does. The page
 * has one thread, so a callback cannot run in the middle of Take and the queue needs no lock.
 */
#include "app/web/DomPointers.h"

#include <emscripten/html5.h>

#include "app/frontend/PointerTouchSource.h"
#include "app/web/PageCanvas.h"

namespace Web {

namespace {
std::vector<PointerEvent> g_queue;
bool g_listening = false;

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    PointerEvent::Kind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? PointerEvent::Kind::Press
                              : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? PointerEvent::Kind::Move
                              : type == EMSCRIPTEN_EVENT_TOUCHEND  ? PointerEvent::Kind::Release
                                                                   : PointerEvent::Kind::Cancel;
    // The event also lists touches that did not change; those are passed over, so a finger moving
    // while another rests queues one event.
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged)
            g_queue.push_back(
                {kind, t.identifier, static_cast<float>(t.targetX), static_cast<float>(t.targetY)});
    }
    // Handled: no scrolling, no zoom, and no mouse events made up from the touch.
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    // Presses and releases count for the main button alone. A move is let through whatever the
    // button field holds, since no button changes in a move.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    PointerEvent::Kind kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? PointerEvent::Kind::Press
                              : type == EMSCRIPTEN_EVENT_MOUSEUP ? PointerEvent::Kind::Release
                                                                 : PointerEvent::Kind::Move;
    // Followed over the whole page, so measured from the canvas by hand.
    double left = 0, top = 0;
    CanvasOrigin(left, top);
    g_queue.push_back({kind, Frontend::PointerTouchSource::kMousePointer,
                       static_cast<float>(e->clientX - left), static_cast<float>(e->clientY - top)});
    // Only a press is marked as handled; moves and releases, heard over the whole page, keep their
    // default effect there.
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
}
}  // namespace

void DomPointers::Listen() {
    if (g_listening) return;
    g_listening = true;
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnMouse);
}

void DomPointers::Take(std::vector<PointerEvent>& out) {
    out.clear();
    // The swap leaves the caller's emptied vector as the new queue, so a caller that keeps its
    // vector reuses the memory from frame to frame.
    out.swap(g_queue);
}

}  // namespace Web
