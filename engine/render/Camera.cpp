/*
 * Keeps a process-wide list of enabled cameras, and turns a camera's lens settings, transform pose
 * and the screen size into a PerspectiveProjection. OnEnable and OnDisable maintain the list that
 * main() searches, the setters clamp what they are given, and Projection() takes a new snapshot on
 * each call.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"

namespace Engine {

namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (!c->IsDestroyed() && c->gameObject()->CompareTag(MainCameraTag)) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    return Enabled();
}

void Camera::OnEnable() {
    Enabled().push_back(this);
}
void Camera::OnDisable() {
    std::erase(Enabled(), this);
}

void Camera::SetFieldOfView(float degrees) {
    _fieldOfView = std::isfinite(degrees) ? Mathf::Clamp(degrees, 1e-3f, 179.0f) : 60.0f;
}

void Camera::SetNearClipPlane(float distance) {
    if (!std::isfinite(distance)) return;
    // The inner max keeps the upper bound from dropping below the lower one, which std::clamp
    // requires. With far at 1000, a request for 2000 gives about 999.9999.
    _nearClipPlane = std::clamp(distance, 1e-4f, std::max(1e-4f, _farClipPlane - 1e-4f));
}

void Camera::SetFarClipPlane(float distance) {
    if (!std::isfinite(distance)) return;
    // Far gives way and near stays put: with near at 0.3, asking for 0.1 gives 0.3001.
    _farClipPlane = std::max(distance, _nearClipPlane + 1e-4f);
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

PerspectiveProjection Camera::Projection() const {
    PerspectiveProjection p;
    Transform* t = transform();
    p.position = t->position();
    p.rotation = t->rotation();
    p.fieldOfView = _fieldOfView;
    p.nearClipPlane = _nearClipPlane;
    p.farClipPlane = _farClipPlane;
    p.pixelWidth = static_cast<float>(pixelWidth());
    p.pixelHeight = static_cast<float>(pixelHeight());
    return p;
}

}  // namespace Engine
