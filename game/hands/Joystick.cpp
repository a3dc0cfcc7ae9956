/*
 * Turns a held pointer into a unit direction and draws the stick to match. Awake stores the
 * resting positions, OnPointerDown keeps the pointer data and shows the stick, Update re-reads
 * that data while it is held, and OnPointerUp undoes it all. An unwired stick logs an error once
 * and then ignores input.
 */
#include "game/hands/Joystick.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace UI::Control {

using Engine::Vector2;
using Engine::Vector3;

void Joystick::Awake() {
    if (!Wired()) {
        Engine::Log::Error("Joystick:: its rectangles and root object are not all set", this);
        return;
    }
    _run._rootDefaultPos = _root->anchoredPosition();
    _run._handleDefaultPos = _handleRoot->anchoredPosition();
    _rootGO->SetActive(false);
}

const Engine::Camera* Joystick::ConversionCamera() const {
    if (!_rootCanvas || _rootCanvas->renderMode() == Engine::RenderMode::ScreenSpaceOverlay) return nullptr;
    return _camera.get();
}

void Joystick::OnPointerDown(Engine::PointerEventData& eventData) {
    if (!Wired()) return;
    // Shares ownership of the event data, so Update can go on reading its position after this call
    // has returned.
    _run._pointer = eventData.shared_from_this();
    _run._tapHeld = true;
    _rootGO->SetActive(true);
    Vector2 local;
    if (Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*_boundToRect, eventData.position,
                                                                         ConversionCamera(), local))
        _root->transform()->SetLocalPosition({local.x, local.y, _root->transform()->localPosition().z});
    PlaceHandle();
}

void Joystick::Update() {
    if (_run._pointer && Wired()) PlaceHandle();
}

// Puts the handle under the finger first, measures the direction from there, then moves it to the
// rim. If the conversion fails, the direction comes from where the handle already stood.
void Joystick::PlaceHandle() {
    Engine::Transform* handle = _handleRoot->transform();
    Vector2 local;
    if (Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *_boundHandleTo, _run._pointer->position, ConversionCamera(), local))
        handle->SetLocalPosition({local.x, local.y, handle->localPosition().z});
    Vector3 offset = handle->position() - _boundHandleTo->transform()->position();
    Vector2 flat{offset.x, offset.y};
    // An offset of (30, 40) gives (0.6, 0.8); with radius 75 and a centre of (0, 0) the handle
    // lands at (45, 60). Near zero the direction is zero and the handle sits at the centre.
    _run._dir = flat.magnitude() < 0.00001f ? Vector2{} : flat.normalized();
    Vector2 centre = _handleRoot->rect().center();
    Vector2 rim = centre + _run._dir * _maxRadius;
    handle->SetLocalPosition({rim.x, rim.y, handle->localPosition().z});
}

void Joystick::OnPointerUp(Engine::PointerEventData& eventData) {
    (void)eventData;
    if (!Wired()) return;
    _run._pointer.reset();
    _run._tapHeld = false;
    _run._dir = {};
    _rootGO->SetActive(false);
    _root->SetAnchoredPosition(_run._rootDefaultPos);
    _handleRoot->SetAnchoredPosition(_run._handleDefaultPos);
}

}  // namespace UI::Control
