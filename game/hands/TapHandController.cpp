/*
 * Turns screen taps into rays for the held hand, keeping at most one click subscription in
 * `_run._events`. Switching control and swapping the input both clear that list before subscribing
 * again, so a tap reaches the hand once.
 */
#include "game/hands/TapHandController.h"

#include "engine/core/Log.h"

namespace Hands {

std::string TapHandController::HandId() const {
    return _hand ? _hand->Id() : std::string();
}

void TapHandController::SetHandSkin(const Data::Skins::HandSkinConfig* config) {
    if (_hand) _hand->SetSkin(config);
}

void TapHandController::Awake() {
    _run._camera = Engine::Camera::main();
}

void TapHandController::ToggleControl(bool state) {
    if (state == _run._controlEnabled) return;
    _run._controlEnabled = state;
    _run._events.Clear();
    if (state) Listen();
}

void TapHandController::SetInput(UI::Control::FullScreenInput* input) {
    _input = input;
    if (!_run._controlEnabled) return;
    _run._events.Clear();
    Listen();
}

void TapHandController::Listen() {
    // With no input wired nothing is subscribed, but the enabled flag stays set, so a later
    // SetInput starts the listening.
    if (_input) _run._events.Add(_input->Click.Subscribe([this](const Engine::Vector2& p) { OnClick(p); }));
}

void TapHandController::OnClick(Engine::Vector2 screenPoint) {
    // A camera made after this controller (a level's) is taken at the first tap.
    if (!_run._camera) _run._camera = Engine::Camera::main();
    // Without a camera there is no ray to build, and without a hand nobody to take it.
    if (!_run._camera || !_hand) {
        Engine::Log::Warning("TapHandController:: no main camera or tap power; the tap is dropped", this);
        return;
    }
    _hand->Tap(_run._camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0}));
}

}  // namespace Hands
