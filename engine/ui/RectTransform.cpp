/*
 * Derives interface layout on demand: sizes come from walking up the parents, positions are read
 * back from the Transform, and only anchors, pivot and sizeDelta are stored here. Since a stored
 * local position would mean another anchored position once a layout value changes, the setters go
 * through ChangeLayout, which records the subtree's anchored positions, applies the change and
 * writes them back. The screen utilities go from screen point to plane to local space, where a hit
 * test is a plain rectangle check.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace Engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
// Exact: layout setters must not swallow small steps (a slow tween), as the tolerant == would.
bool Same(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}

// Layout snapshots, reused: ChangeLayout never runs inside another one (restoring anchored
// positions only moves transforms), so one buffer serves every call without allocating per frame.
std::vector<std::pair<RectTransform*, Vector2>>& Snapshot() {
    static std::vector<std::pair<RectTransform*, Vector2>> buffer;
    return buffer;
}
}  // namespace

RectTransform* RectTransform::parentRect() const {
    Transform* t = transform();
    Transform* p = t ? t->parent() : nullptr;
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

// Recurses up to the first ancestor whose parent has no RectTransform; there the size is sizeDelta
// alone.
Rect RectTransform::rect() const {
    RectTransform* parent = parentRect();
    return RectForParentSize(parent ? parent->rect().size() : Vector2{});
}

Rect RectTransform::RectForParentSize(Vector2 parentSize) const {
    // For a parent 200 wide, anchors 0 and 1, sizeDelta -20 and pivot 0.5, the width is 180 and x
    // is -90.
    Vector2 size = Mul(parentSize, _anchorMax - _anchorMin) + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    RectTransform* parent = parentRect();
    if (!parent) return {};
    Rect pr = parent->rect();
    // The reference point lies between the anchors at the pivot's fraction. With anchors 0 and 1,
    // pivot 0.25 and a parent spanning -100..100, it is at -50.
    Vector2 a{_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x,
              _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y};
    return pr.min() + Mul(pr.size(), a);
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 p = transform()->localPosition();
    return Vector2{p.x, p.y} - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Transform* t = transform();
    Vector3 p = t->localPosition();
    Vector2 local = AnchorReference() + v;
    // An exact comparison, so an unchanged position writes nothing to the Transform while the
    // smallest real step still does.
    if (p.x == local.x && p.y == local.y) return;
    t->SetLocalPosition({local.x, local.y, p.z});
}

Vector3 RectTransform::LayoutPosition() const {
    Vector2 a = anchoredPosition();
    return {a.x, a.y, transform()->localPosition().z};
}

void RectTransform::SetLayoutPosition(Vector3 position) {
    Vector2 local = AnchorReference() + Vector2{position.x, position.y};
    transform()->SetLocalPosition({local.x, local.y, position.z});
}

template <class Fn>
void RectTransform::ChangeLayout(Fn&& change) {
    auto& snap = Snapshot();
    snap.clear();
    // Every position must be recorded before the change, because anchoredPosition() depends on the
    // current anchors, pivot and parent rectangle.
    gameObject()->VisitPreOrder(true, [&](const GameObject& go) {
        if (auto* rt = go.GetComponent<RectTransform>()) snap.emplace_back(rt, rt->anchoredPosition());
        return true;
    });
    // Moving the pivot of a 100 wide rectangle from 0.5 to 0 moves its left edge from -50 to 0 in
    // local space. A child anchored to that edge at 10 goes from local x -40 to 10, so it stays 10
    // from the edge.
    change();
    // Parents first, so each child is placed in its parent's new rectangle.
    for (auto& [rt, pos] : snap) rt->SetAnchoredPosition(pos);
    snap.clear();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (Same(v, _anchorMin)) return;
    ChangeLayout([&] { _anchorMin = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
    if (Same(v, _anchorMax)) return;
    ChangeLayout([&] { _anchorMax = v; });
}
void RectTransform::SetPivot(Vector2 v) {
    if (Same(v, _pivot)) return;
    ChangeLayout([&] { _pivot = v; });
}
void RectTransform::SetSizeDelta(Vector2 v) {
    if (Same(v, _sizeDelta)) return;
    ChangeLayout([&] { _sizeDelta = v; });
}

Vector2 RectTransform::offsetMin() const {
    // The anchors' span cancels out, leaving only sizeDelta's share on this side of the pivot. At
    // anchored position 0 with sizeDelta -20 and pivot 0.5, offsetMin is 10 and offsetMax is -10.
    return anchoredPosition() - Mul(_sizeDelta, _pivot);
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(_sizeDelta, Vector2{1, 1} - _pivot);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    Vector2 pos = anchoredPosition();
    SetSizeDelta(_sizeDelta - offset);
    // Moving the pivot by its share of the offset holds the upper-right corner still. With
    // position 0, sizeDelta 100 and pivot 0.5, raising offsetMin from -50 to -30 gives sizeDelta
    // 80 and position 10, so offsetMax stays 50.
    SetAnchoredPosition(pos + Mul(offset, Vector2{1, 1} - _pivot));
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    Vector2 pos = anchoredPosition();
    SetSizeDelta(_sizeDelta + offset);
    // The mirror case: the pivot moves by its own fraction of the growth, so the lower-left corner
    // stays put.
    SetAnchoredPosition(pos + Mul(offset, _pivot));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    RectTransform* parent = parentRect();
    Vector2 parentSize = parent ? parent->rect().size() : Vector2{};
    Vector2 d = _sizeDelta;
    // Solves the size formula for sizeDelta: 150 wide in a 200 wide parent with anchors 0 and 1
    // needs -50. The other axis keeps its value.
    if (axis == Axis::Horizontal)
        d.x = size - parentSize.x * (_anchorMax.x - _anchorMin.x);
    else
        d.y = size - parentSize.y * (_anchorMax.y - _anchorMin.y);
    SetSizeDelta(d);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    Transform* t = transform();
    return {t->TransformPoint({r.x, r.y, 0}), t->TransformPoint({r.x, r.y + r.height, 0}),
            t->TransformPoint({r.x + r.width, r.y + r.height, 0}),
            t->TransformPoint({r.x + r.width, r.y, 0})};
}

namespace RectTransformUtility {

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector3& worldPoint) {
    Transform* t = rect.transform();
    // Which way the normal faces does not matter, since its sign cancels in the division below.
    Vector3 normal = t->rotation() * Vector3::back();
    Vector3 planePoint = t->position();
    Vector3 origin, dir;
    if (camera) {
        Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
        origin = ray.origin;
        dir = ray.direction;
    } else {
        // Overlay: world space is screen pixels, and the screen looks along +z.
        origin = {screenPoint.x, screenPoint.y, 0};
        dir = Vector3::forward();
    }
    float denom = Vector3::Dot(dir, normal);
    // The plane is seen edge-on, as with an overlay element turned 90 degrees about y; dividing
    // would give a huge or infinite distance.
    if (std::fabs(denom) < 1e-6f) return false;
    float distance = Vector3::Dot(planePoint - origin, normal) / denom;
    // Without a camera a negative distance is allowed, so overlay elements at negative z can still
    // be hit.
    if (camera && distance < 0) return false;  // behind the camera
    worldPoint = origin + dir * distance;
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    // Undoing the Transform's rotation and scale lets callers compare against the unrotated
    // rect().
    Vector3 local = rect.transform()->InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera) {
    Vector2 local;
    // The conversion must come first: it leaves `local` unset when it fails.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
           rect.rect().Contains(local);
}

Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
    if (!camera) return {worldPoint.x, worldPoint.y};
    Vector3 s = camera->WorldToScreenPoint(worldPoint);
    return {s.x, s.y};
}

}  // namespace RectTransformUtility

}  // namespace Engine
