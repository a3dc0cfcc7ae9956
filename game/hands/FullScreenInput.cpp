/*
 * Forwards the taps of each set region into one Click stream; regions set before Awake are
 * subscribed when it runs.
 */
#include "game/hands/FullScreenInput.h"

#include "engine/scene/GameObject.h"

namespace UI::Control {

void FullScreenInput::SetInputs(std::vector<HandInput*> inputs) {
    _inputs.clear();
    for (HandInput* input : inputs) _inputs.emplace_back(input);
    if (_run._awake) Subscribe();
}

void FullScreenInput::Awake() {
    _run._awake = true;
    Subscribe();
}

void FullScreenInput::Subscribe() {
    // Cleared first, so a second SetInputs cannot forward the same tap twice.
    _run._subscriptions.Clear();
    for (auto& input : _inputs)
        if (input)
            _run._subscriptions.Add(
                input->Click.Subscribe([this](const Engine::Vector2& p) { Click.OnNext(p); }));
}

}  // namespace UI::Control
