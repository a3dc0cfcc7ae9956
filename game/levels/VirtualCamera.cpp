/*
 * Borrows the main camera on enable, holds it at this object's pose each late update, and gives it
 * back on disable.
 */
#include "game/levels/VirtualCamera.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace Envirnoment {

Engine::Camera* VirtualCamera::DrivenCamera() const {
    return _run._camera.get();
}

void VirtualCamera::OnEnable() {
    _run._camera = Engine::Camera::main();
    if (!_run._camera) return;
    // The rest pose must be read before Apply moves the camera.
    _run._restPosition = _run._camera->transform()->localPosition();
    _run._restRotation = _run._camera->transform()->localRotation();
    Apply();
}

void VirtualCamera::LateUpdate() {
    Apply();
}

void VirtualCamera::Apply() {
    if (_run._camera)
        _run._camera->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
}

// Restores the local pose, so a parent that moved meanwhile carries the camera along.
void VirtualCamera::OnDisable() {
    if (_run._camera)
        _run._camera->transform()->SetLocalPositionAndRotation(_run._restPosition, _run._restRotation);
    _run._camera = nullptr;
}

}  // namespace Envirnoment
