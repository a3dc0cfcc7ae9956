#pragma once
// RectTransform: the rectangle of a user-interface element, laid out inside its parent's rectangle.
//
// It is a component next to the object's Transform rather than a kind of Transform, so that Transform
// stays one simple class. The Transform keeps the truth about position: the anchored position (the
// pivot's offset from the anchor reference point in the parent's rectangle) is read from and written
// to the Transform's local position, so moving a UI element through its Transform (a move tween, a
// parent change) and through its anchored position are the same thing. Rotation and scale are the
// Transform's.
//
// Units are the parent's local units; under a screen-space canvas these are reference pixels (see
// Canvas). A rectangle's size is parent size × (anchorMax − anchorMin) + sizeDelta. When a rectangle
// changes size, anchors or pivot, every element below it keeps its anchored position, so children
// anchored to an edge follow that edge. An element whose parent has no RectTransform lays out in an
// empty rectangle at the parent's origin. A template's node position is the element's anchored
// position (and local depth), placed once the node's layout fields are read.

#include <array>

#include "engine/assets/RemapFields.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/LayoutPlaced.h"

namespace Engine {

class Camera;

class RectTransform final : public Component, public ILayoutPlaced {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;
    RectTransform(const RectTransform&) = default;
    SPELLRAIL_CLONABLE(RectTransform)
    std::string TypeName() const override { return "RectTransform"; }

    // Normalised positions in the parent's rectangle (0,0 bottom-left .. 1,1 top-right).
    Vector2 anchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 v);
    // Normalised point of this rectangle that sits at the anchored position (0.5, 0.5 = centre).
    Vector2 pivot() const { return _pivot; }
    void SetPivot(Vector2 v);
    // Size added to the anchors' span (the plain size when both anchors coincide).
    Vector2 sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    // Lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);
    Vector3 LayoutPosition() const override;
    void SetLayoutPosition(Vector3 position) override;
    // Makes the rectangle `size` long along `axis`, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in its own local space (relative to the pivot).
    Rect rect() const;
    // The same for a parent rectangle of `parentSize`; lets a walk down the tree skip the lookups.
    Rect RectForParentSize(Vector2 parentSize) const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The RectTransform of the parent object, if it has one.
    RectTransform* parentRect() const;

    template <class V>
    void Reflect(V& v) {
        v("anchorMin", _anchorMin);
        v("anchorMax", _anchorMax);
        v("pivot", _pivot);
        v("sizeDelta", _sizeDelta);
    }

private:
    Vector2 AnchorReference() const;
    // Applies `change` to this rectangle's layout values while this element and everything below it
    // keep their anchored positions.
    template <class Fn>
    void ChangeLayout(Fn&& change);

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100.0f, 100.0f};
};

// Screen-point conversions for rectangles. A null camera means a screen-space overlay canvas, whose
// world space is screen pixels; with a camera the point is cast as the camera's ray.
namespace RectTransformUtility {
// Where the screen point's ray meets the rectangle's plane; false when it runs parallel to it.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector3& worldPoint);
// The same point in the rectangle's local space (relative to its pivot).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& localPoint);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                  const Camera* camera = nullptr);
// A world point on the screen: the camera's projection, or its x and y without a camera.
Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
}  // namespace RectTransformUtility

}  // namespace Engine
