/*
 * Moves the content by turning drags and scroll-to-item requests into anchored positions.
 * MoveContent and ScrollToItem both end in PositionAfterMove, which measures the content in the
 * viewport's space, applies the move, corrects it at the edges and converts it to the content's
 * parent units. A drag keeps its state in _run: OnBeginDrag stores the first pointer position,
 * OnDrag moves by the difference and stores the next one, and OnEndDrag or disabling the component
 * ends it.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
// The shift that keeps the span [lo, hi] covering [viewLo, viewHi], or, when the span is the
// shorter, puts its start edge on the viewport's.
float KeepCovering(float lo, float hi, float viewLo, float viewHi, bool startsAtLow) {
    // With a view of [0, 10], the span [2, 5] shifts by -2 to [0, 3] when it starts at the low
    // edge, else by 5 to [7, 10].
    if (hi - lo <= viewHi - viewLo) return startsAtLow ? viewLo - lo : viewHi - hi;
    // The span is longer than the view here, so at most one end can leave a gap, and closing it
    // cannot open the other: [3, 15] over [0, 10] shifts by -3 to [0, 12].
    if (lo > viewLo) return viewLo - lo;
    if (hi < viewHi) return viewHi - hi;
    return 0;
}
}  // namespace

void ScrollRect::SetContent(RectTransform* content) {
    _content = Ref<RectTransform>(content);
}

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* set = _viewport.get()) return set;
    return gameObject()->GetComponent<RectTransform>();
}

void ScrollRect::SetViewport(RectTransform* viewport) {
    _viewport = Ref<RectTransform>(viewport);
}

Vector2 ScrollRect::PositionAfterMove(Vector2 delta) const {
    RectTransform* content = _content.get();
    RectTransform* view = viewport();
    if (!content || !view) return content ? content->anchoredPosition() : Vector2{};
    if (!_horizontal) delta.x = 0;
    if (!_vertical) delta.y = 0;
    // The content's bounds in the viewport's space, after the move.
    Transform* viewT = view->transform();
    // Inverted extremes, so the first corner replaces both.
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vector3& corner : content->GetWorldCorners()) {
        Vector3 p = viewT->InverseTransformPoint(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    lo = lo + delta;
    hi = hi + delta;
    Rect v = view->rect();
    // X starts at its low edge (left) and y at its high edge (top), since y grows upwards. A
    // disabled axis gets neither movement nor correction.
    if (_horizontal) delta.x += KeepCovering(lo.x, hi.x, v.x, v.x + v.width, true);
    if (_vertical) delta.y += KeepCovering(lo.y, hi.y, v.y, v.y + v.height, false);
    // From the viewport's units into those of the content's parent.
    Vector3 world = viewT->TransformVector({delta.x, delta.y, 0});
    Transform* parent = content->transform()->parent();
    Vector3 local = parent ? parent->InverseTransformVector(world) : world;
    return content->anchoredPosition() + Vector2{local.x, local.y};
}

Vector2 ScrollRect::ContentPositionToShow(const RectTransform& item) const {
    RectTransform* view = viewport();
    if (!_content || !view) return PositionAfterMove({});
    Rect r = item.rect();
    Vector3 centre = item.transform()->TransformPoint({r.center().x, r.center().y, 0});
    Vector3 inView = view->transform()->InverseTransformPoint(centre);
    // An item centred 300 units below the viewport's centre asks for a move of +300 in y, which
    // the edges may then cut short.
    return PositionAfterMove(view->rect().center() - Vector2{inView.x, inView.y});
}

void ScrollRect::ScrollToItem(const RectTransform& item) {
    if (_content) _content->SetAnchoredPosition(ContentPositionToShow(item));
}

void ScrollRect::MoveContent(Vector2 delta) {
    if (_content) _content->SetAnchoredPosition(PositionAfterMove(delta));
}

const Camera* ScrollRect::EventCamera() const {
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>(true);
    return canvas ? canvas->rootCanvas()->eventCamera() : nullptr;
}

bool ScrollRect::InViewport(Vector2 screenPoint, Vector2& local) const {
    RectTransform* view = viewport();
    return view &&
           RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, screenPoint, EventCamera(), local);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    // From where the finger touched: the way it came before the drag began counts too.
    _run.dragging = isActiveAndEnabled() && _content && InViewport(eventData.pressPosition, _run.lastPointer);
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    Vector2 now;
    // When the point cannot be converted, lastPointer stays as it was, so the next good event
    // covers the whole gap.
    if (!_run.dragging || !isActiveAndEnabled() || !InViewport(eventData.position, now)) return;
    MoveContent(now - _run.lastPointer);
    // Stored even when an edge held the content back, so it follows at once when the pointer turns
    // round.
    _run.lastPointer = now;
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    _run.dragging = false;
}

}  // namespace Engine
