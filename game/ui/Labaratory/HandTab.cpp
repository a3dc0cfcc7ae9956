/*
 * Fills a tab's tiles from the player profile and writes the chosen hand back to it. The owner
 * sets the side first, then calls Initialize once to subscribe to clicks; each later Toggle(true)
 * reads the profile again. The tab remembers its selected tile so that a click can release it
 * without going through the whole list.
 */
#include "game/ui/Labaratory/HandTab.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "game/profile/PlayerProfile.h"

namespace UI::Labaratory {

using Profile::PlayerProfile;

void HandTabButton::SetTabShown(bool shown) {
    if (_button) _button->SetInteractable(!shown);
    if (_enabledState) _enabledState->SetActive(shown);
    if (_disabledState) _disabledState->SetActive(!shown);
}

void HandTabButton::ToggleIndicator(bool state) {
    if (_indicator) _indicator->SetActive(state);
}

void HandTab::Initialize() {
    auto& lifetime = gameObject()->LifetimeDisposables();
    if (_button && _button->Button())
        lifetime.Add(_button->Button()->onClick().Subscribe([this](const Engine::Unit&) { Toggle(true); }));
    for (auto& item : _items) {
        if (!item) continue;
        SetItemState(*item);
        lifetime.Add(item->Clicked().Subscribe([this](HandItem* clicked) { OnItemClicked(clicked); }));
    }
}

void HandTab::SetHandType(HandType type) {
    // The side starts as Left, so without _typeSet a first call with Left would count as no change
    // and the icons would never get their scale.
    if (_run._typeSet && type == _run._handType) return;
    _run._typeSet = true;
    _run._handType = type;
    for (auto& item : _items)
        if (item) item->SetHandType(type);
    // A hidden tab can wait, because Toggle(true) refreshes every tile.
    if (IsShown())
        for (auto& item : _items)
            if (item) SetItemState(*item);
}

void HandTab::SetItemState(HandItem& item) {
    const auto& selected = _run._handType == HandType::Left ? PlayerProfile::SelectedLeftHandId()
                                                            : PlayerProfile::SelectedRightHandId();
    std::string id = item.HandId();
    // Selection is tested first, so the hand being worn shows as Selected rather than Unlocked.
    if (selected && *selected == id) {
        item.SetState(UIItemState::Selected);
        _run._selectedItem = &item;
    } else {
        item.SetState(PlayerProfile::UnlockedHandIds().Contains(id) ? UIItemState::Unlocked
                                                                    : UIItemState::Locked);
    }
}

void HandTab::OnItemClicked(HandItem* item) {
    // The button only takes clicks on owned tiles; a hand that is not owned is never put on.
    if (!item || !PlayerProfile::UnlockedHandIds().Contains(item->HandId())) return;
    if (HandItem* previous = _run._selectedItem.get(); previous && previous != item)
        previous->SetState(UIItemState::Unlocked);
    // The tiles are settled before the profile is written, since that write fires the hand-changed
    // signal and its listeners may look at them.
    item->SetState(UIItemState::Selected);
    _run._selectedItem = item;
    if (_run._handType == HandType::Left)
        PlayerProfile::SetSelectedLeftHandId(item->HandId());
    else
        PlayerProfile::SetSelectedRightHandId(item->HandId());
}

void HandTab::Toggle(bool state) {
    gameObject()->SetActive(state);
    if (_button) _button->SetTabShown(state);
    // Hiding stops here without firing Activated, which lets the menu hide the old tab from inside
    // its Activated handler.
    if (!state) return;
    for (auto& item : _items)
        if (item) SetItemState(*item);
    if (_scrollContent) _scrollContent->SetAnchoredPosition(Engine::Vector2());
    _run._activated.OnNext(this);
}

void HandTab::ReviseIndicatorsStates() {
    for (auto& item : _items)
        if (item) item->ToggleIndicator(PlayerProfile::NewHandsIds().Contains(item->HandId()));
    if (_button) _button->ToggleIndicator(HasNewHands());
}

bool HandTab::HasNewHands() const {
    for (auto& item : _items)
        if (item && PlayerProfile::NewHandsIds().Contains(item->HandId())) return true;
    return false;
}

HandItem* HandTab::GetItemById(std::string_view handId) const {
    for (auto& item : _items)
        if (item && item->HandId() == handId) return item.get();
    return nullptr;
}

void HandTab::ScrollToItem(std::string_view handId, float duration, std::function<void()> callback) {
    HandItem* item = GetItemById(handId);
    // With no such tile or no scroll parts there is nothing to move, but the callback still runs
    // so the caller's next step is not lost.
    if (!item || !_scrollContent || !_scrollCenter) {
        if (callback) callback();
        return;
    }
    // There is one slot, so a call made during a running scroll replaces the earlier callback.
    _run._scrollCallback = std::move(callback);
    if (_scrollRect) _scrollRect->SetEnabled(false);
    // The offset from the tile to the centre, in the content's parent's space.
    Engine::Transform* parent = _scrollContent->transform()->parent();
    Engine::Vector3 tile = item->transform()->position(), centre = _scrollCenter->transform()->position();
    // Anchored positions are in the parent's units, so both points are converted before
    // subtracting; a scaled canvas would make the world distance wrong. With the centre at y -100
    // and the tile at y -400 the offset is 300, and content at 50 moves to 350.
    Engine::Vector3 offset =
        parent ? parent->InverseTransformPoint(centre) - parent->InverseTransformPoint(tile) : centre - tile;
    Engine::Vector2 end = _scrollContent->anchoredPosition() + Engine::Vector2(offset.x, offset.y);
    // Ends an earlier scroll, so two tweens do not pull the content to different places.
    Engine::DOKill(*_scrollContent);
    Engine::DOAnchorPos(*_scrollContent, end, duration).OnComplete([this] {
        // The slot is emptied before the call, so a callback that starts another scroll can store
        // its own without losing it.
        std::function<void()> kept = std::move(_run._scrollCallback);
        _run._scrollCallback = nullptr;
        if (kept) kept();
        if (_scrollRect) _scrollRect->SetEnabled(true);
    });
}

void HandTab::ToggleScrolling(bool state) {
    // Affects vertical scrolling only; ScrollToItem switches the whole component instead.
    if (_scrollRect) _scrollRect->SetVertical(state);
}

}  // namespace UI::Labaratory
