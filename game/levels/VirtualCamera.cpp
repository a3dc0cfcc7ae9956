#include "game/levels/VirtualCamera.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace Envirnoment {

Engine::Camera* VirtualCamera::DrivenCamera() const {
    return _camera.get();
}

void VirtualCamera::OnEnable() {
    _camera = Engine::Camera::main();
    if (!_camera) return;
    _restPosition = _camera->transform()->localPosition();
    _restRotation = _camera->transform()->localRotation();
    Apply();
}

void VirtualCamera::LateUpdate() {
    Apply();
}

void VirtualCamera::Apply() {
    if (_camera)
        _camera->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
}

void VirtualCamera::OnDisable() {
    if (_camera) _camera->transform()->SetLocalPositionAndRotation(_restPosition, _restRotation);
    _camera = nullptr;
}

}  // namespace Envirnoment
