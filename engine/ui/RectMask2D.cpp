/*
 * Answers two questions about the masks above an object: whether a point passes them, and which
 * area they leave for drawing. Both use one walk up the parents. The point test uses each mask's
 * exact, possibly rotated rectangle, while the clip area uses axis-aligned bounds.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
// Calls `fn` with the rectangle of every enabled mask from `object` up to the root.
template <class Fn>
void ForEachMask(const GameObject* object, Fn&& fn) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        auto* mask = go->GetComponent<RectMask2D>();
        // Only the component's own enabled flag is read here, not whether its object is active.
        if (!mask || !mask->enabled()) continue;
        if (auto* rect = go->GetComponent<RectTransform>()) fn(*rect);
    }
}
}  // namespace

bool RectMask2D::PassesMasks(const GameObject* object, Vector2 screenPoint, const Camera* eventCamera) {
    bool inside = true;
    ForEachMask(object, [&](const RectTransform& rect) {
        inside = inside && RectTransformUtility::RectangleContainsScreenPoint(rect, screenPoint, eventCamera);
    });
    return inside;
}

std::optional<Rect> RectMask2D::OverlayClipRect(const GameObject* object) {
    std::optional<Rect> clip;
    ForEachMask(object, [&](const RectTransform& rect) {
        // Inverted bounds, so the first corner replaces both.
        Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
        for (const Vector3& c : rect.GetWorldCorners()) {
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
        }
        if (clip) {
            lo = {std::max(lo.x, clip->x), std::max(lo.y, clip->y)};
            hi = {std::min(hi.x, clip->x + clip->width), std::min(hi.y, clip->y + clip->height)};
        }
        // Disjoint masks give an empty rectangle, not none: x 0..100 and 150..200 give x 150,
        // width 0.
        clip = Rect(lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y));
    });
    return clip;
}

}  // namespace Engine
