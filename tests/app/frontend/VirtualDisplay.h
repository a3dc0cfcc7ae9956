#pragma once
// An Xvfb X server of its own for a test: a real display for a real window, on any machine.

#include <sys/types.h>
#include <string>

namespace FrontendTest {

class VirtualDisplay {
public:
    // Starts Xvfb on a free display with one screen of `width` x `height` pixels; throws
    // std::runtime_error with the reason if it does not come up.
    VirtualDisplay(int width, int height);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", for DISPLAY.
    const std::string& name() const { return _name; }

private:
    pid_t _pid = -1;
    std::string _name;
};

}  // namespace FrontendTest
