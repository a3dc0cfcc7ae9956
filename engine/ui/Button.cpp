#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"

namespace Engine {

bool Button::IsInteractable() const {
    return _interactable && isActiveAndEnabled() && CanvasGroup::Resolve(gameObject()).interactable;
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) _run._onClick.OnNext(Unit{});
}

}  // namespace Engine
