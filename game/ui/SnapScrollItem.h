#pragma once
// SnapScrollItem: the base of the items of a SnapScrollView. The view sizes each item by its
// distance to the snap point and tells it when it becomes or stops being the current item; the
// hooks do nothing here, and item types give them their look.

#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

namespace UI {

class SnapScrollView;

class SnapScrollItem : public Engine::Behaviour {
public:
    SnapScrollItem() = default;
    std::string TypeName() const override { return "SnapScrollItem"; }
    SPELLRAIL_CLONABLE(SnapScrollItem)

    // The item's rectangle: the set one, else the object's own.
    Engine::RectTransform* ItemRect() const;
    // The view that collected the item; nullptr before it did.
    SnapScrollView* View() const { return _run._view; }
    void SetView(SnapScrollView* view) { _run._view = view; }

    virtual void EnableHighlight() {}
    virtual void DisableHighlight() {}
    // `_maxDistance` over the distance to the snap point (1 at the point itself); above 1 near it.
    virtual void SetHighlightPercentage(float percentage) { (void)percentage; }

    template <class V>
    void Reflect(V& v) {
        v("_rectTransform", _rectTransform);
    }

private:
    Engine::Ref<Engine::RectTransform> _rectTransform;
    // Runtime state: a copy starts with its own.
    struct RunState {
        SnapScrollView* _view = nullptr;  // the view is an ancestor of the item, so it outlives it
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace UI
