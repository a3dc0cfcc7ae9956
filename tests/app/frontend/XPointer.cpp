/*
 * Fakes mouse input on an X display over a connection that each object opens for itself and closes
 * in its destructor. The connection is kept as a void pointer, which D() casts back for the Xlib
 * calls.
 */
#include "XPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>

namespace FrontendTest {

namespace {
Display* D(void* p) {
    return static_cast<Display*>(p);
}
}  // namespace

XPointer::XPointer(const std::string& display) : _display(XOpenDisplay(display.c_str())) {
    if (!_display) throw std::runtime_error("cannot connect to the X display " + display);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(D(_display), &event, &error, &major, &minor)) {
        // The destructor does not run when a constructor throws, so the connection is closed here.
        XCloseDisplay(D(_display));
        throw std::runtime_error("the X display " + display + " has no XTest extension");
    }
}

XPointer::~XPointer() {
    XCloseDisplay(D(_display));
}

void XPointer::MoveTo(int x, int y) {
    // Screen -1 means the screen the pointer is on now.
    XTestFakeMotionEvent(D(_display), -1, x, y, CurrentTime);
    // Xlib buffers requests; without the flush the event could wait in this process.
    XFlush(D(_display));
}

void XPointer::Press() {
    XTestFakeButtonEvent(D(_display), 1, True, CurrentTime);
    XFlush(D(_display));
}

void XPointer::Release() {
    XTestFakeButtonEvent(D(_display), 1, False, CurrentTime);
    XFlush(D(_display));
}

}  // namespace FrontendTest
