#pragma once
// The page's mouse and touch events, queued as they arrive (between frames) for the front end's event
// pump. Positions are CSS pixels from the canvas's top-left corner. Touches start on the canvas and
// are followed wherever they go; a mouse press on the canvas is followed over the whole page, so a
// drag that leaves the canvas still ends.

#include <cstdint>
#include <vector>

namespace Web {

struct PointerEvent {
    enum class Kind : uint8_t { Press, Move, Release, Cancel };
    Kind kind;
    int64_t pointer;  // PointerTouchSource::kMousePointer, or the touch's identifier
    float x, y;
};

class DomPointers {
public:
    // Starts listening (once; later calls do nothing).
    static void Listen();
    // Moves the events queued since the last call into `out` (cleared first), oldest first.
    static void Take(std::vector<PointerEvent>& out);
};

}  // namespace Web
