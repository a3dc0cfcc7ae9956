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
    _camera = Engine::Camera::main();
}

void TapHandController::ToggleControl(bool state) {
    if (state == _controlEnabled) return;
    _controlEnabled = state;
    _events.Clear();
    if (state) Listen();
}

void TapHandController::SetInput(UI::Control::FullScreenInput* input) {
    _input = input;
    if (!_controlEnabled) return;
    _events.Clear();
    Listen();
}

void TapHandController::Listen() {
    if (_input) _events.Add(_input->Click.Subscribe([this](const Engine::Vector2& p) { OnClick(p); }));
}

void TapHandController::OnClick(Engine::Vector2 screenPoint) {
    // A camera made after this controller (a level's) is taken at the first tap.
    if (!_camera) _camera = Engine::Camera::main();
    if (!_camera || !_hand) {
        Engine::Log::Warning("TapHandController:: no main camera or tap power; the tap is dropped", this);
        return;
    }
    _hand->Tap(_camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0}));
}

}  // namespace Hands
