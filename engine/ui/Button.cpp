/*
 * Turns a pointer click into two notifications, the button's own first and then the one shared by
 * all buttons, if the button is interactable at that moment.
 */
#include "engine/ui/Button.h"

#include "engine/core/ModuleState.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine {

namespace {
// The shared subject is a process-wide static, so without this hook its subscribers would outlive
// a module reset.
const bool registered = ModuleState::AddResetHook(ModuleState::ResetStage::Modules,
                                                  [] { Button::AnyClicked().UnsubscribeAll(); });
}  // namespace

Subject<Button*>& Button::AnyClicked() {
    static Subject<Button*> clicked;
    return clicked;
}

bool Button::IsInteractable() const {
    return _interactable && isActiveAndEnabled() && CanvasGroup::Resolve(gameObject()).interactable;
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    _run._onClick.OnNext(Unit{});
    AnyClicked().OnNext(this);
}

}  // namespace Engine
