#pragma once
// Button: fires onClick when it is clicked (pressed and released over it) while interactable, and
// then AnyClicked, which tells a listener of the whole interface (a click sound) of every click.

#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventHandlers.h"

namespace Engine {

class Button final : public Behaviour, public IPointerClickHandler {
public:
    Button() = default;
    // A copy keeps the settings; its onClick has no subscribers.
    SPELLRAIL_CLONABLE(Button)
    std::string TypeName() const override { return "Button"; }

    bool interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    // Interactable, active and enabled, and no canvas group above forbids interaction.
    bool IsInteractable() const;
    Subject<Unit>& onClick() { return _run._onClick; }
    static Subject<Button*>& AnyClicked();

    void OnPointerClick(PointerEventData& eventData) override;

    template <class V>
    void Reflect(V& v) {
        v("interactable", _interactable);
    }

private:
    bool _interactable = true;
    // Runtime state: a copy starts with its own.
    struct RunState {
        Subject<Unit> _onClick;
    };
    FreshOnCopy<RunState> _run;
};

}  // namespace Engine
