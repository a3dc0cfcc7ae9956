#pragma once
// Screenshot requests: the game asks for a picture of the current frame by name (at a segment
// start, on a win, on a fail); a front end that renders takes the requests at the end of the frame
// and writes the pictures. Nothing here draws.
//
// Requests count only while a front end captures (SetCapturing(true)); otherwise they are dropped,
// so a run without screenshots gathers nothing.

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class ScreenshotRequests {
public:
    // Asks for a picture of this frame named `name` (a short label such as "win" or "L1-3-segment-2";
    // the front end makes a file name of it). True when a front end will take it.
    static bool Request(std::string_view name);
    // Whether requests are kept (a front end is capturing).
    static bool capturing();
    static void SetCapturing(bool capturing);
    // Moves the waiting requests, oldest first, into `out` (cleared first).
    static void Take(std::vector<std::string>& out);
    static size_t pendingCount();
    // Not capturing, nothing waiting; for tests and a fresh front end.
    static void Reset();
};

}  // namespace Engine
