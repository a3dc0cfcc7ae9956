#pragma once
// The touches of the current frame, as the game and the event system see them. The runtime's input
// phase calls Update once per frame; everything else only reads.
//
// With multi-touch off only one finger is followed: the first one that touches while none is
// followed. Other fingers are ignored until they lift, also after the followed one lifts. Switching
// multi-touch off, or ResetInputAxes, stops following fingers that are down: each is reported once
// more as Canceled and then ignored until it lifts.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/input/Touch.h"

namespace Engine {

class Input {
public:
    // The source to poll; not owned, and none (the default) means no touches.
    static void SetTouchSource(ITouchSource* source);
    static ITouchSource* TouchSource();

    // Polls the source for frame `frame` and filters what it reports.
    static void Update(int64_t frame);

    static int touchCount();
    // The touch at `index` (0..touchCount()-1); throws ArgumentOutOfRangeError otherwise.
    static const Touch& GetTouch(int index);
    static std::span<const Touch> touches();

    // On by default.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    // Stops following every finger that is down now.
    static void ResetInputAxes();

    // Back to the start state (no source, multi-touch on, nothing followed); for tests.
    static void Reset();
};

}  // namespace Engine
