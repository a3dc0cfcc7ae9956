#pragma once
// EventSystem: turns the frame's touches (engine/input) into pointer events on the interface. The
// runtime's input phase calls Process once per frame, after Input::Update.
//
// For each finger, in the order Input reports them:
//   Began:   raycast; pointer-down goes to the first object from the hit upwards that handles it
//            (that object, or else the first click handler, becomes the press target); the first
//            drag handler from the hit upwards becomes the drag target.
//   moving:  once the finger is pixelDragThreshold pixels from where it touched, begin-drag goes to
//            the drag target, then drag on every move. When a drag begins on another object than
//            the press target, the press target gets pointer-up and no click will follow.
//   Ended:   pointer-up to the press target; click to it if the finger lifted over it (the click
//            handler above the hit is the press target) and the press is still eligible; then
//            end-drag to the drag target if dragging.
//   Canceled (or a finger that vanished): like Ended, without the click.
// The targets live in the finger's PointerEventData; whatever a handler writes there (a re-targeted
// press or drag target, see RetargetPointer) is what the later events of that finger go to.

#include <memory>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class EventSystem {
public:
    static EventSystem& Current();

    // Pixels a finger must travel from its press before a drag begins (default 10).
    int pixelDragThreshold() const { return _dragThreshold; }
    void SetPixelDragThreshold(int pixels) { _dragThreshold = pixels < 0 ? 0 : pixels; }

    // One frame of pointer events; `unscaledDeltaTime` in seconds advances the click clock.
    void Process(float unscaledDeltaTime);

    // Every graphic under `screenPoint`, topmost first (see Canvas for the order). `results` is
    // cleared first.
    void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) const;
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
        RaycastAll(eventData.position, results);
    }

    // The live record of finger `pointerId`, or nullptr when it is not down.
    std::shared_ptr<PointerEventData> GetPointer(int pointerId) const;
    size_t livePointerCount() const { return _pointers.size(); }
    // Whether the finger is down over something of the interface.
    bool IsPointerOverGameObject(int pointerId) const;
    // Whether a finger holds `target` pressed with a click still possible (front ends tint it).
    bool IsPressing(const GameObject* target) const;

    // Hands a live pointer to whatever now lies under it: raycasts again; if something is hit it
    // becomes the current raycast, its pointer-down handler the press target and its drag handler
    // the drag target, and pointer-down is executed on the press target. Returns the new press
    // target (nullptr when nothing handles it, or when the pointer is no longer live: a finger that
    // lifted must not leave a new target waiting for a release that will never come).
    GameObject* RetargetPointer(PointerEventData& eventData);

    // Forgets every finger without sending events; for tests.
    void Reset();

private:
    void Press(PointerEventData& p);
    void Release(PointerEventData& p, bool canceled);
    void Drag(PointerEventData& p);
    void UpdateRaycast(PointerEventData& p);

    std::vector<std::shared_ptr<PointerEventData>> _pointers;  // in the order the fingers touched
    std::vector<RaycastResult> _hits;                          // reused by Process
    std::vector<Touch> _touches;                               // this frame's, reused
    std::vector<int> _seen;                                    // fingers reported this frame
    int _dragThreshold = 10;
    float _time = 0;
    bool _processing = false;
};

}  // namespace Engine
