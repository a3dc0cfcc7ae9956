#pragma once
// What the event system knows about one finger, and what a raycast over the interface found.
//
// Each finger that is down has one live PointerEventData, created when it touches and updated in
// place every frame until it lifts; handlers receive that same record, and may keep it (through
// shared_from_this) to follow the finger. Once the finger lifts the record is no longer updated and
// IsLive() turns false. The target fields are weak: a target that is destroyed reads as none.

#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Engine {

class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    int sortingOrder = 0;  // of the canvas (or overriding nested canvas) the graphic is drawn in
    int depth = 0;         // drawing order; higher is drawn later, on top
    bool overlay = true;   // drawn by a screen-space overlay canvas
    float distance = 0;    // along the camera ray, 0 for overlay canvases
    Vector2 screenPosition;
    Vector3 worldPosition;

    bool isValid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData : public std::enable_shared_from_this<PointerEventData> {
public:
    int pointerId = 0;                    // the finger id
    Vector2 position;                     // pixels, current
    Vector2 delta;                        // pixels moved since the last frame
    Vector2 pressPosition;                // pixels, where the finger touched
    RaycastResult pointerCurrentRaycast;  // topmost hit under the finger now
    RaycastResult pointerPressRaycast;    // topmost hit when it touched

    Ref<GameObject> pointerPress;     // gets pointer-up and click: the pressed pointer-down handler
    Ref<GameObject> rawPointerPress;  // what was hit at the press, handler or not
    Ref<GameObject> pointerDrag;      // gets begin-drag, drag and end-drag

    bool eligibleForClick = false;  // a click may still come out of this press
    bool dragging = false;
    bool useDragThreshold = true;  // a handler may turn it off to drag from the first move
    float clickTime = 0;           // the event system's unscaled clock at the press, seconds

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    // The finger is still down and the event system still updates this record.
    bool IsLive() const { return _live; }

private:
    friend class EventSystem;
    bool _live = false;  // set by the event system for the records it follows
};

}  // namespace Engine
