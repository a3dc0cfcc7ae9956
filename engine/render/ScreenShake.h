#pragma once
// Screen shake: big impacts (a boulder's hit, a meteor, a blast, a black hole opening) shake the
// picture. The shake turns only the view a front end draws from; the main camera's transform, which
// the game and the built-in player aim through, never moves, so a shaken run plays exactly as a still
// one. It draws no random numbers: the sway is a fixed sum of sines of the real time.

#include "engine/core/Math.h"

namespace Engine {

class ScreenShake {
public:
    // Shakes the view by up to `degrees` (0.5 a light hit, 1.5 a heavy one), fading out over
    // `seconds`. A weaker shake while a stronger one runs leaves the stronger one as it is.
    static void Add(float degrees, float seconds = 0.45f);
    // The turn to apply to the view now, in the camera's own axes (identity when still).
    static Quaternion Rotation();
    // The sway's size now, in degrees (0 when still).
    static float Strength();
    static void Reset();
};

}  // namespace Engine
