/*
 * Shows one preview at a time by switching objects on and off, and slides the chooser between two
 * local positions with a tween.
 */
#include "game/hands/Preview/PreviewHandChooser.h"

#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"

namespace Hands::Preview {

void PlaceAtMainCamera(Engine::GameObject& holder) {
    if (Engine::Camera* camera = Engine::Camera::main())
        holder.transform()->SetPositionAndRotation(camera->transform()->position(),
                                                   camera->transform()->rotation());
}

void PreviewHandChooser::Choose(std::string_view id) {
    if (_emptyHand) _emptyHand->SetActive(false);
    // A preview without a configuration has an empty id, so an empty `id` would show it.
    for (auto& hand : _hands)
        if (hand) hand->gameObject()->SetActive(hand->Id() == id);
}

void PreviewHandChooser::ChooseEmptyHand() {
    for (auto& hand : _hands)
        if (hand) hand->gameObject()->SetActive(false);
    if (_emptyHand) _emptyHand->SetActive(true);
}

void PreviewHandChooser::ToggleSelection(bool state) {
    // Ends the running slide first, so a quick toggle leaves no two moves competing.
    Engine::DOKill(*transform());
    Engine::DOLocalMove(*transform(), state ? _selectedLocalPos : _normalLocalPos, _animDuration);
}

}  // namespace Hands::Preview
