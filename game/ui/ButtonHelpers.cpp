/*
 * Ties button clicks to actions, haptics and sound through subscriptions kept in a game object's
 * lifetime disposables.
 */
#include "game/ui/ButtonHelpers.h"

#include "engine/core/Log.h"
#include "engine/services/Haptics.h"
#include "game/fx/AudioEventExt.h"

namespace UI {

void SetShown(Engine::Button* button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

// The subscription belongs to `owner` and not to the button, so `action` may use whatever lives as
// long as `owner` does.
void OnClick(Engine::GameObject& owner, Engine::Button* button, std::function<void()> action) {
    if (button)
        owner.LifetimeDisposables().Add(
            button->onClick().Subscribe([action = std::move(action)](const Engine::Unit&) { action(); }));
}

void DisabledStateBtn::Awake() {
    // Clicks are passed on whatever SetState last showed: the off look alone does not hold them
    // back.
    if (_button)
        gameObject()->LifetimeDisposables().Add(
            _button->onClick().Subscribe([this](const Engine::Unit& u) { OnClick.OnNext(u); }));
}

void DisabledStateBtn::SetState(bool state) {
    if (_offState) _offState->SetActive(!state);
}

void VibroResponseBtn::Awake() {
    auto* button = gameObject()->GetComponent<Engine::Button>();
    if (!button) {
        Engine::Log::Warning("VibroResponseBtn:: No button to respond to", this);
        return;
    }
    gameObject()->LifetimeDisposables().Add(button->onClick().Subscribe(
        [](const Engine::Unit&) { Engine::Haptics::Pulse(Engine::HapticStrength::Medium); }));
}

void ButtonClickSound::Awake() {
    // AnyClicked is shared by all buttons, so two live components of this type would play two
    // sounds per click.
    gameObject()->LifetimeDisposables().Add(Engine::Button::AnyClicked().Subscribe([this](Engine::Button*) {
        if (_sound) Audio::AudioEventExt::PoolPlay(_sound);
    }));
}

}  // namespace UI
