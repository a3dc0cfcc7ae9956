/*
 * Draws a hand tile from the state and side its owner sets, and passes button clicks on with the
 * tile itself. It does not look up ownership or selection.
 */
#include "game/ui/Labaratory/HandItem.h"

namespace UI::Labaratory {

void HandItem::Awake() {
    if (_button)
        gameObject()->LifetimeDisposables().Add(
            _button->onClick().Subscribe([this](const Engine::Unit&) { _run._clicked.OnNext(this); }));
}

void HandItem::SetState(UIItemState state) {
    _run._state = state;
    // The three looks exclude each other, so each call sets them all and no earlier look stays on.
    if (_selectedState) _selectedState->SetActive(state == UIItemState::Selected);
    if (_unlockedState) _unlockedState->SetActive(state == UIItemState::Unlocked);
    if (_lockedState) _lockedState->SetActive(state == UIItemState::Locked);
    if (_button) _button->SetInteractable(state == UIItemState::Unlocked);
}

void HandItem::SetHandType(HandType type) {
    // This replaces the icon's whole scale, so any size set on the icon itself is lost.
    for (auto& icon : _handIcons)
        if (icon) icon->transform()->SetLocalScale(type == HandType::Left ? _leftIconScale : _rightIconScale);
}

void HandItem::ToggleIndicator(bool state) {
    if (_indicator) _indicator->SetActive(state);
}

}  // namespace UI::Labaratory
