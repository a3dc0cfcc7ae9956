/*
 * Turns taps on a craft tile into Click events and lets one tile take on another's hand and look.
 * Blackout is a flag that mutes taps plus a tint on the icon.
 */
#include "game/ui/CraftLabaratory/CraftLabUIItem.h"

#include "engine/services/Haptics.h"

namespace UI::CraftLabaratory {

void CraftLabUIItem::OnPointerClick(Engine::PointerEventData&) {
    // Returning before the pulse means a blacked-out tile gives neither vibration nor event.
    if (_run._isBlackedOut) return;
    Engine::Haptics::Pulse(Engine::HapticStrength::Medium);
    _run._click.OnNext(this);
}

void CraftLabUIItem::ToggleBlackout(bool state) {
    _run._isBlackedOut = state;
    if (_icon) _icon->SetColor(state ? _blackoutColor : _normalColor);
}

void CraftLabUIItem::ToggleVisual(bool state) {
    if (_visual) _visual->SetActive(state);
}

void CraftLabUIItem::CopyItem(const CraftLabUIItem& other) {
    _handConfig = other._handConfig;
    // The icon's colour stands for its picture where sprites are not drawn.
    if (_icon && other._icon) {
        _icon->SetSprite(other._icon->sprite());
        // Only the current tint is copied; the blackout flag stays this tile's own.
        _icon->SetColor(other._icon->color());
    }
    if (_nameText && other._nameText) _nameText->SetText(other._nameText->text());
    if (_rectTransform && other._rectTransform) {
        _rectTransform->SetSizeDelta(other._rectTransform->sizeDelta());
        // World position puts the copy on the source even under a different parent.
        _rectTransform->transform()->SetPosition(other._rectTransform->transform()->position());
    }
}

}  // namespace UI::CraftLabaratory
