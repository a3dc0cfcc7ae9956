#pragma once
// SnapScrollView: a horizontal carousel. The player drags the row of items sideways; when the drag
// ends the row glides, closing `_positionLerpSpeed` of the remaining offset every frame, until the
// current item (the one nearest the snap point) sits on the snap point. Items grow toward
// `_highlightSize` as they near it; a new current item is announced on ItemHighlighted. Two arrows
// step to the neighbouring items and are hidden where there is none to step to (nor past a limit
// item). Limit items keep the row from carrying them past the snap point; code can glide the row to
// any item, after a delay, with a callback on arrival.
//
// Snapping runs on the engine's frame callback; a glide to an item runs on the update system.

#include <functional>
#include <vector>

#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/UpdateContracts.h"
#include "game/ui/SnapScrollItem.h"

namespace UI {

class SnapScrollView final : public Engine::Behaviour,
                             public Engine::IBeginDragHandler,
                             public Engine::IDragHandler,
                             public Engine::IEndDragHandler,
                             public UpdateSys::IUpdatable {
public:
    using Callback = std::function<void()>;

    SnapScrollView() = default;
    std::string TypeName() const override { return "SnapScrollView"; }
    SPELLRAIL_CLONABLE(SnapScrollView)

    // Every item under the view, in the order of their sibling indices.
    const std::vector<Engine::Ref<SnapScrollItem>>& AllItems() const { return _run._items; }
    SnapScrollItem* CurrentItem() const { return _currentItem.get(); }

    // Glides the row until `item` is on the snap point (within a tenth of its width), after
    // `delay` seconds, closing `lerpSpeed` of the offset per frame (the view's own speed when not
    // given), then runs `callback`. A glide that a limit item cuts short ends where it stops.
    void ScrollToItem(SnapScrollItem* item, Callback callback = {});
    void ScrollToItem(SnapScrollItem* item, float delay, Callback callback = {});
    void ScrollToItem(SnapScrollItem* item, float delay, float lerpSpeed, Callback callback = {});
    // The arrows: glide to the item before or after the current one (nothing at the ends).
    void ScrollToLeftItem();
    void ScrollToRightItem();
    // Two frames from now (once layouts have settled), puts the current item exactly on the point.
    void ForceUpdatePosition();

    // Limit items: the row cannot carry the left limit item past the snap point to the right, nor
    // the right limit item past it to the left. nullptr clears that side.
    void SetLeftLimitItem(SnapScrollItem* item);
    void SetRightLimitItem(SnapScrollItem* item);
    void ClearLimits();

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    void OnSystemUpdate(float deltaTime) override;

    Engine::FreshOnCopy<Engine::Subject<Engine::Unit>> DragEnded;           // a copy has no listeners
    Engine::FreshOnCopy<Engine::Subject<SnapScrollItem*>> ItemHighlighted;  // a copy has no listeners

    template <class V>
    void Reflect(V& v) {
        v("_itemsParent", _itemsParent);
        v("_center", _center);
        v("_normalSize", _normalSize);
        v("_highlightSize", _highlightSize);
        v("_maxDistance", _maxDistance);
        v("_dragSensitivity", _dragSensitivity);
        v("_positionLerpSpeed", _positionLerpSpeed);
        v("_leftBtn", _leftBtn);
        v("_rightBtn", _rightBtn);
        v("_currentItem", _currentItem);
    }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    // Moves the row by `offset` (world units), cut short by the limit items; true when a limit cut it.
    bool MoveRow(Engine::Vector3 offset);
    // Re-sizes the items by distance, picks the current one and refreshes the arrows.
    void CheckCurrentItem();
    void RefreshArrows();
    int IndexOf(const SnapScrollItem* item) const;
    Engine::Vector3 CenterPosition() const;
    Engine::Routine PlaceCurrentItemLater();
    void FinishGlide(bool arrived);

    Engine::Ref<Engine::Transform> _itemsParent;
    Engine::Ref<Engine::Transform> _center;
    Engine::Vector2 _normalSize{100, 100};
    Engine::Vector2 _highlightSize{140, 140};
    float _maxDistance = 100;
    float _dragSensitivity = 1;
    float _positionLerpSpeed = 0.1f;
    Engine::Ref<Engine::Button> _leftBtn;
    Engine::Ref<Engine::Button> _rightBtn;
    Engine::Ref<SnapScrollItem> _currentItem;

    // Runtime state: a copy starts with its own.
    struct RunState {
        std::vector<Engine::Ref<SnapScrollItem>> _items;
        bool _updatePosNeeded = true;
        Engine::Ref<SnapScrollItem> _leftLimitItem;
        bool _hasLeftLimit = false;
        Engine::Ref<SnapScrollItem> _rightLimitItem;
        bool _hasRightLimit = false;
        Engine::Ref<SnapScrollItem> _destItem;
        Callback _destCallback;
        float _destDelay = 0;
        float _destLerpSpeed = 0;
        float _destPosTolerance = 0;
        bool _gliding = false;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace UI
