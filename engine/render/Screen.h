#pragma once
// The display the game draws to: its size in pixels. Headless runs keep the portrait phone default
// (1080 x 1920); a window front end sets the real size. Canvases and cameras follow changes.

#include "engine/core/Math.h"
#include "engine/core/Rx.h"

namespace Engine {

class Screen {
public:
    static int width();
    static int height();
    static Vector2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
    // Both at least 1 pixel; anything else throws ArgumentOutOfRangeError.
    static void SetResolution(int width, int height);
    // Fires the new size after every change.
    static Subject<Vector2>& ResolutionChanged();
    // Back to 1080 x 1920; for tests.
    static void Reset();
};

}  // namespace Engine
