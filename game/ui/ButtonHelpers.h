#pragma once
// Small companions of buttons: an off look that code switches (DisabledStateBtn), a haptic pulse on
// every click (VibroResponseBtn) and the click sound of every button of the game (ButtonClickSound);
// and the two calls screens make on their buttons.

#include <functional>

#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/fx/AudioEvent.h"

namespace UI {

// Shows or hides the button's object; nothing for none.
void SetShown(Engine::Button* button, bool shown);
// Runs `action` on every click of `button` (if any) for as long as `owner` lives.
void OnClick(Engine::GameObject& owner, Engine::Button* button, std::function<void()> action);

class DisabledStateBtn final : public Engine::Behaviour {
public:
    DisabledStateBtn() = default;
    std::string TypeName() const override { return "DisabledStateBtn"; }
    SPELLRAIL_CLONABLE(DisabledStateBtn)

    // The off look shows exactly when `state` is false.
    void SetState(bool state);
    // The button's clicks.
    Engine::FreshOnCopy<Engine::Subject<Engine::Unit>> OnClick;  // a copy has no listeners

    template <class V>
    void Reflect(V& v) {
        v("_offState", _offState);
        v("_button", _button);
    }

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::GameObject> _offState;
    Engine::Ref<Engine::Button> _button;
};

// Pulses the device's motor (medium) when the button on its object is clicked.
class VibroResponseBtn final : public Engine::Behaviour {
public:
    VibroResponseBtn() = default;
    std::string TypeName() const override { return "VibroResponseBtn"; }
    SPELLRAIL_CLONABLE(VibroResponseBtn)

    template <class V>
    void Reflect(V&) {}

protected:
    void Awake() override;
};

// Plays its sound whenever any button is clicked; one of them serves the whole interface.
class ButtonClickSound final : public Engine::Behaviour {
public:
    ButtonClickSound() = default;
    std::string TypeName() const override { return "ButtonClickSound"; }
    SPELLRAIL_CLONABLE(ButtonClickSound)

    template <class V>
    void Reflect(V& v) {
        v("_sound", _sound);
    }

protected:
    void Awake() override;

private:
    std::shared_ptr<Audio::AudioEvent> _sound;
};

}  // namespace UI
