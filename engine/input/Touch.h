#pragma once
// Touches as the input layer reports them: one entry per finger per frame, in screen pixels with the
// origin at the bottom-left corner of the screen and y up.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

enum class TouchPhase {
    Began,       // the finger touched the screen this frame
    Moved,       // it moved since the last frame
    Stationary,  // it is down and did not move
    Ended,       // it lifted this frame
    Canceled,    // the system (or the input layer) stopped following it; not a release
};

std::string_view ToString(TouchPhase phase);

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;       // pixels
    Vector2 deltaPosition;  // pixels moved since the last frame (zero on Began)

    bool IsDown() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
};

// Where touches come from: scripted in tests and by the built-in player, the mouse or the touch
// screen in a window build.
class ITouchSource {
public:
    virtual ~ITouchSource() = default;
    // Appends the touches of frame `frame` (the runtime's frame counter) to `out`, one per finger
    // that is down or lifted this frame, in the order the fingers went down.
    virtual void Poll(int64_t frame, std::vector<Touch>& out) = 0;
};

}  // namespace Engine
