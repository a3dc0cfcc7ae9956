#pragma once
// One tab of a side's hand menu: a scrollable list of hand tiles, and the button that shows it.
// Clicking an unlocked tile selects its hand for the tab's side in the profile (which fires the
// side's hand-changed signal); the previously selected tile becomes unlocked again.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/Labaratory/HandItem.h"

namespace UI::Labaratory {

class HandTabButton final : public Engine::Behaviour {
public:
    HandTabButton() = default;
    std::string TypeName() const override { return "HandTabButton"; }
    SPELLRAIL_CLONABLE(HandTabButton)

    Engine::Button* Button() const { return _button.get(); }
    // The enabled look while its tab is shown, where the button cannot be pressed.
    void SetTabShown(bool shown);
    void ToggleIndicator(bool state);
    bool IndicatorShown() const { return _indicator && _indicator->activeSelf(); }

    template <class V>
    void Reflect(V& v) {
        v("_enabledState", _enabledState);
        v("_disabledState", _disabledState);
        v("_indicator", _indicator);
        v("_button", _button, {.nonEmpty = true});
    }

private:
    Engine::Ref<Engine::GameObject> _enabledState, _disabledState, _indicator;
    Engine::Ref<Engine::Button> _button;
};

class HandTab final : public Engine::Behaviour {
public:
    HandTab() = default;
    std::string TypeName() const override { return "HandTab"; }
    SPELLRAIL_CLONABLE(HandTab)

    Engine::Subject<HandTab*>& Activated() { return _run._activated; }
    HandType GetHandType() const { return _run._handType; }
    const std::vector<Engine::Ref<HandItem>>& Items() const { return _items; }
    HandItem* SelectedItem() const { return _run._selectedItem.get(); }

    // Wires the button and the tiles and gives each tile its state.
    void Initialize();
    void SetHandType(HandType type);
    // Shows or hides the tab. Shown: every tile's state refreshed, the list back at its start, and
    // Activated fired.
    void Toggle(bool state);
    bool IsShown() const { return gameObject()->activeSelf(); }
    // Each tile's marker on while its hand is new; the button's while any tile's is.
    void ReviseIndicatorsStates();
    bool HasNewHands() const;
    // Scrolls so that the tile of `handId` lands on the scroll centre over `duration` seconds, with
    // scrolling off meanwhile, then runs `callback`.
    void ScrollToItem(std::string_view handId, float duration, std::function<void()> callback = {});
    void ToggleScrolling(bool state);
    HandItem* GetItemById(std::string_view handId) const;

    template <class V>
    void Reflect(V& v) {
        v("_button", _button, {.nonEmpty = true});
        v("_scrollCenter", _scrollCenter);
        v("_scrollContent", _scrollContent);
        v("_scrollRect", _scrollRect);
        v("_items", _items);
    }

private:
    void SetItemState(HandItem& item);
    void OnItemClicked(HandItem* item);

    Engine::Ref<HandTabButton> _button;
    Engine::Ref<Engine::RectTransform> _scrollCenter;
    Engine::Ref<Engine::RectTransform> _scrollContent;
    Engine::Ref<Engine::ScrollRect> _scrollRect;
    std::vector<Engine::Ref<HandItem>> _items;

    struct RunState {
        Engine::Subject<HandTab*> _activated;
        HandType _handType = HandType::Left;
        bool _typeSet = false;
        Engine::Ref<HandItem> _selectedItem;
        std::function<void()> _scrollCallback;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace UI::Labaratory
