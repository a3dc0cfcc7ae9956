/*
 * Each TrackPosition call converts a world point to screen pixels and then to the marker parent's
 * local coordinates, so a moving point needs repeated calls.
 */
#include "game/ui/TrackTargetUI.h"

#include "engine/scene/GameObject.h"

namespace UI {

void TrackTargetUI::Toggle(bool state) {
    gameObject()->SetActive(state);
}

void TrackTargetUI::TrackPosition(Engine::Vector3 worldPosition) {
    Engine::Camera* camera = _camera ? _camera.get() : Engine::Camera::main();
    if (!camera || !_markerParent || !_targetMarker) return;
    Engine::Vector3 screen = camera->WorldToScreenPoint(worldPosition);
    Engine::Vector2 local;
    // The marker moves only if the conversion succeeds; otherwise it keeps its last position.
    if (Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *_markerParent, {screen.x, screen.y}, _screenSpaceIsOverlay ? nullptr : camera, local))
        _targetMarker->SetAnchoredPosition(local);
}

}  // namespace UI
