#pragma once
// The X server's own pointer, moved and clicked through the XTest extension: to the window these are
// the events a real mouse makes. (Xlib's macros stay inside XPointer.cpp.)

#include <string>

namespace FrontendTest {

class XPointer {
public:
    // Connects to `display` (":N"); throws std::runtime_error if it cannot.
    explicit XPointer(const std::string& display);
    ~XPointer();
    XPointer(const XPointer&) = delete;
    XPointer& operator=(const XPointer&) = delete;

    // Screen coordinates: pixels from the top-left corner of the X screen.
    void MoveTo(int x, int y);
    void Press();
    void Release();

private:
    void* _display;
};

}  // namespace FrontendTest
