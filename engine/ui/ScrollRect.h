#pragma once
// ScrollRect: a content rectangle that the player drags about inside a viewport (lists, tabs).
//
// A drag moves the content by the pointer's movement along the enabled axes. The content is kept
// covering the viewport on each axis where it is the larger; where it is the smaller it rests at
// its start (its left edge on the viewport's left, its top on the viewport's top). Put a
// RectMask2D on the viewport to clip the content to it. Disabling the component switches scrolling
// off: drags are ignored and the content stays where it is; code may still position it.

#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace Engine {

class Camera;
class RectTransform;

class ScrollRect final : public Behaviour,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    ScrollRect() = default;
    SPELLRAIL_CLONABLE(ScrollRect)
    std::string TypeName() const override { return "ScrollRect"; }

    RectTransform* content() const { return _content.get(); }
    void SetContent(RectTransform* content);
    // The viewport: the set one, else the scroll rect's own rectangle.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport);
    bool horizontal() const { return _horizontal; }
    void SetHorizontal(bool value) { _horizontal = value; }
    bool vertical() const { return _vertical; }
    void SetVertical(bool value) { _vertical = value; }
    bool isDragging() const { return _run.dragging; }

    // The content's anchored position that brings the centre of `item` (a rectangle inside the
    // content) to the centre of the viewport along the enabled axes, as far as the content's edges
    // allow. Lets a caller animate the move.
    Vector2 ContentPositionToShow(const RectTransform& item) const;
    // Moves the content there at once.
    void ScrollToItem(const RectTransform& item);
    // Moves the content by `delta` (viewport units) along the enabled axes, within its edges.
    void MoveContent(Vector2 delta);

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    template <class V>
    void Reflect(V& v) {
        v("content", _content);
        v("viewport", _viewport);
        v("horizontal", _horizontal);
        v("vertical", _vertical);
    }

protected:
    void OnDisable() override { _run.dragging = false; }

private:
    // The content's anchored position after a move by `delta` (viewport units), then kept in bounds.
    Vector2 PositionAfterMove(Vector2 delta) const;
    // A screen point in the viewport's local space; false when it cannot be placed there.
    bool InViewport(Vector2 screenPoint, Vector2& local) const;
    const Camera* EventCamera() const;

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    // Runtime state: a copy starts with its own.
    struct RunState {
        bool dragging = false;
        Vector2 lastPointer;  // viewport units
    };
    FreshOnCopy<RunState> _run;
};

}  // namespace Engine
