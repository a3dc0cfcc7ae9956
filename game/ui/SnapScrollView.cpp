/*
 * Slides one parent transform so that an item lands on the snap point, then derives sizes, the
 * current item and the arrows from the new positions. The per-frame snap, a drag, a glide and the
 * delayed placement all go through MoveRow and then CheckCurrentItem. Starting a drag or a glide
 * clears `_updatePosNeeded`, which pauses the snap; OnEndDrag and FinishGlide set it again. Awake
 * has to collect the items first, since the arrows and the limits work on indices into that list.
 */
#include "game/ui/SnapScrollView.h"

#include <algorithm>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "game/frame/UpdateSystem.h"

namespace UI {

using Engine::Vector3;

namespace {
// Share of the remaining offset an arrow step closes per tick, used in place of
// `_positionLerpSpeed`.
constexpr float kArrowLerpSpeed = 0.15f;

Vector3 PositionOf(const SnapScrollItem& item) {
    return item.transform()->position();
}
}  // namespace

void SnapScrollView::Awake() {
    std::vector<SnapScrollItem*> found = gameObject()->GetComponentsInChildren<SnapScrollItem>(true);
    // Sibling indices count within one parent, so items under different parents can tie; the
    // stable sort keeps those in the order they were found.
    std::stable_sort(found.begin(), found.end(), [](const SnapScrollItem* a, const SnapScrollItem* b) {
        return a->transform()->GetSiblingIndex() < b->transform()->GetSiblingIndex();
    });
    for (SnapScrollItem* item : found) {
        item->SetView(this);
        _run._items.emplace_back(item);
    }
    auto& lifetime = gameObject()->LifetimeDisposables();
    if (_leftBtn)
        lifetime.Add(_leftBtn->onClick().Subscribe([this](const Engine::Unit&) { ScrollToLeftItem(); }));
    if (_rightBtn)
        lifetime.Add(_rightBtn->onClick().Subscribe([this](const Engine::Unit&) { ScrollToRightItem(); }));
    RefreshArrows();
}

void SnapScrollView::Update() {
    if (!_run._updatePosNeeded || !_currentItem) return;
    // The step is a share of what is left, per frame and not scaled by time: at 0.1 an item 200
    // units away moves 20, then 18, then 16.2.
    MoveRow((CenterPosition() - PositionOf(*_currentItem)) * _positionLerpSpeed);
    CheckCurrentItem();
}

void SnapScrollView::OnDisable() {
    // A glide does not outlive the view's activity; the row snaps again once it is back.
    if (_run._gliding) FinishGlide(false);
}

Vector3 SnapScrollView::CenterPosition() const {
    return _center ? _center->position() : transform()->position();
}

bool SnapScrollView::MoveRow(Vector3 offset) {
    Engine::Transform* row = _itemsParent.get();
    if (!row) return false;
    Vector3 center = CenterPosition();
    bool limited = false;
    // Cuts the move short so that `item` stops on the snap point instead of crossing it in the
    // direction `sign` (-1: toward the left, +1: toward the right).
    auto stopAtCenter = [&](SnapScrollItem* item, float sign) {
        if (!item) return;
        Vector3 from = PositionOf(*item);
        // With the snap point at 0, a right limit item at 30 and an offset of -50, the item would
        // end at -20, so the offset becomes -30. A move that ends exactly on the point is not
        // counted as cut. An item already past the point is brought back to it if the row is
        // pushed further that way.
        if (offset.x * sign > 0 && (from.x + offset.x - center.x) * sign > 0) {
            offset = center - from;
            limited = true;
        }
    };
    if (_run._hasRightLimit) stopAtCenter(_run._rightLimitItem.get(), -1);
    // Sees the offset as the right limit left it, so a move already cut is tested at its shortened
    // length.
    if (_run._hasLeftLimit) stopAtCenter(_run._leftLimitItem.get(), +1);
    row->SetPosition(row->position() + offset);
    return limited;
}

void SnapScrollView::CheckCurrentItem() {
    SnapScrollItem* current = _currentItem.get();
    Vector3 center = CenterPosition();
    // Starting from the current item's own distance means another item must be strictly nearer to
    // replace it, so a tie does not switch items. With no current item, infinity lets the first
    // one found win.
    float best =
        current ? (center - PositionOf(*current)).magnitude() : std::numeric_limits<float>::infinity();
    SnapScrollItem* candidate = current;
    for (const auto& ref : _run._items) {
        SnapScrollItem* item = ref.get();
        if (!item) continue;
        float distance = (center - PositionOf(*item)).magnitude();
        // The test for 0 avoids a division by zero. With the default sizes and `_maxDistance` 100,
        // an item 200 away gets 0.5 and a width of 120; at 50 away the hook receives 2, while the
        // size stays capped at 140.
        float closeness = distance == 0 ? 1.0f : _maxDistance / distance;
        item->SetHighlightPercentage(closeness);
        float t = Engine::Mathf::Clamp01(closeness);
        if (Engine::RectTransform* rect = item->ItemRect()) {
            Engine::Vector2 size = _normalSize + (_highlightSize - _normalSize) * t;
            rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, size.x);
            rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, size.y);
        }
        if (distance < best) {
            candidate = item;
            best = distance;
        }
    }
    if (candidate != current) {
        // The candidate is not null here, as it differs from `current` only if the loop picked an
        // item. The field changes before the event, so listeners that read CurrentItem() get the
        // new item.
        if (current) current->DisableHighlight();
        _currentItem = Engine::Ref<SnapScrollItem>(candidate);
        candidate->EnableHighlight();
        ItemHighlighted.OnNext(candidate);
    }
    RefreshArrows();
}

int SnapScrollView::IndexOf(const SnapScrollItem* item) const {
    // Without this test, a null argument would match an entry whose reference is empty.
    if (!item) return -1;
    for (size_t i = 0; i < _run._items.size(); ++i)
        if (_run._items[i].get() == item) return static_cast<int>(i);
    return -1;
}

void SnapScrollView::RefreshArrows() {
    int index = IndexOf(_currentItem.get());
    int last = static_cast<int>(_run._items.size()) - 1;
    // Items past a limit item cannot be reached, so an arrow at the limit has nowhere to go.
    int leftLimit = _run._hasLeftLimit ? IndexOf(_run._leftLimitItem.get()) : -1;
    int rightLimit = _run._hasRightLimit ? IndexOf(_run._rightLimitItem.get()) : -1;
    // A limit that is unset or not in the list gives -1 and falls back to the end of the row. With
    // five items and limits at 1 and 3, item 1 shows only the right arrow and item 3 only the
    // left.
    int lowest = std::max(0, leftLimit);
    int highest = rightLimit >= 0 ? rightLimit : last;
    auto show = [](const Engine::Ref<Engine::Button>& button, bool visible) {
        if (button && button->gameObject()->activeSelf() != visible) button->gameObject()->SetActive(visible);
    };
    show(_leftBtn, index > lowest);
    show(_rightBtn, index >= 0 && index < highest);
}

void SnapScrollView::ScrollToItem(SnapScrollItem* item, Callback callback) {
    ScrollToItem(item, 0, _positionLerpSpeed, std::move(callback));
}

void SnapScrollView::ScrollToItem(SnapScrollItem* item, float delay, Callback callback) {
    ScrollToItem(item, delay, _positionLerpSpeed, std::move(callback));
}

void SnapScrollView::ScrollToItem(SnapScrollItem* item, float delay, float lerpSpeed, Callback callback) {
    // A null item leaves a running glide as it is; any other item replaces the target and the
    // callback, and the earlier callback never runs.
    if (!item) return;
    _run._destItem = Engine::Ref<SnapScrollItem>(item);
    _run._destCallback = std::move(callback);
    _run._destDelay = delay;
    _run._destLerpSpeed = lerpSpeed;
    float width = 0;
    if (Engine::RectTransform* rect = item->ItemRect()) {
        auto corners = rect->GetWorldCorners();
        width = (corners[3] - corners[0]).magnitude();
    }
    // Measured between world corners to match the world-space offset it is compared with: an item
    // 300 wide may stop up to 30 away. An item with no rectangle gets 0.
    _run._destPosTolerance = width * 0.1f;
    _run._updatePosNeeded = false;
    _run._gliding = true;
    UpdateSys::UpdateSystem::StartUpdate(*this);
}

void SnapScrollView::OnSystemUpdate(float deltaTime) {
    SnapScrollItem* target = _run._destItem.get();
    if (!target) {
        FinishGlide(false);
        return;
    }
    // The tick that uses up the delay does not move the row: a delay of 0.05 with ticks of 0.02
    // waits three ticks and moves on the fourth.
    if (_run._destDelay > 0) {
        _run._destDelay -= deltaTime;
        return;
    }
    Vector3 offset = CenterPosition() - PositionOf(*target);
    if (offset.magnitude() <= _run._destPosTolerance) {
        FinishGlide(true);
        return;
    }
    bool limited = MoveRow(offset * _run._destLerpSpeed);
    CheckCurrentItem();
    // A cut move counts as arrival, since the limit could keep the target outside the tolerance
    // and the glide would not end.
    if (limited) FinishGlide(true);
}

void SnapScrollView::FinishGlide(bool runCallback) {
    _run._updatePosNeeded = true;
    _run._gliding = false;
    UpdateSys::UpdateSystem::StopUpdate(*this);
    // Taken out, and the glide state cleared, before the call, so a callback may start a new glide
    // without this method wiping it.
    Callback callback = std::move(_run._destCallback);
    // A moved-from std::function has no specified content, so it is emptied explicitly.
    _run._destCallback = nullptr;
    _run._destItem = {};
    if (runCallback && callback) callback();
}

void SnapScrollView::ScrollToLeftItem() {
    int index = IndexOf(_currentItem.get());
    if (index > 0) ScrollToItem(_run._items[static_cast<size_t>(index - 1)].get(), 0, kArrowLerpSpeed);
}

void SnapScrollView::ScrollToRightItem() {
    int index = IndexOf(_currentItem.get());
    // Without the first test, a missing current item (-1) would step to item 0.
    if (index >= 0 && index + 1 < static_cast<int>(_run._items.size()))
        ScrollToItem(_run._items[static_cast<size_t>(index + 1)].get(), 0, kArrowLerpSpeed);
}

void SnapScrollView::ForceUpdatePosition() {
    StartRoutine(PlaceCurrentItemLater());
}

Engine::Routine SnapScrollView::PlaceCurrentItemLater() {
    co_await Engine::Frames(2);
    // Read after the wait, so the item placed is the one current by then. The whole offset goes in
    // one move, though a limit can still cut it.
    if (SnapScrollItem* current = _currentItem.get()) MoveRow(CenterPosition() - PositionOf(*current));
    CheckCurrentItem();
}

void SnapScrollView::SetLeftLimitItem(SnapScrollItem* item) {
    _run._leftLimitItem = Engine::Ref<SnapScrollItem>(item);
    // Should the reference become empty later, the flag stays set, but MoveRow and RefreshArrows
    // then act as if there were no limit.
    _run._hasLeftLimit = item != nullptr;
    RefreshArrows();
}

void SnapScrollView::SetRightLimitItem(SnapScrollItem* item) {
    _run._rightLimitItem = Engine::Ref<SnapScrollItem>(item);
    _run._hasRightLimit = item != nullptr;
    RefreshArrows();
}

void SnapScrollView::ClearLimits() {
    // The flags alone switch the limits off; the item references stay but are not consulted.
    _run._hasLeftLimit = false;
    _run._hasRightLimit = false;
    RefreshArrows();
}

void SnapScrollView::OnBeginDrag(Engine::PointerEventData&) {
    _run._updatePosNeeded = false;
}

void SnapScrollView::OnDrag(Engine::PointerEventData& eventData) {
    MoveRow({eventData.delta.x * _dragSensitivity, 0, 0});
    CheckCurrentItem();
}

void SnapScrollView::OnEndDrag(Engine::PointerEventData&) {
    // Set before the event, so that a listener that starts a glide can clear it again.
    _run._updatePosNeeded = true;
    DragEnded.OnNext(Engine::Unit{});
}

}  // namespace UI
