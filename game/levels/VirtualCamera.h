#pragma once
// VirtualCamera: a camera pose that takes over the main camera's view while its object is active
// (the finish view of a level). While active it puts the main camera at its own world pose after
// everything else has moved; when it goes inactive (or is destroyed with its level) the camera
// returns to the local pose it had under its parent.

#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Camera;
}

namespace Envirnoment {

class VirtualCamera final : public Engine::Behaviour {
public:
    VirtualCamera() = default;
    std::string TypeName() const override { return "VirtualCamera"; }
    SPELLRAIL_CLONABLE(VirtualCamera)

    // The camera it drives now; nullptr while inactive.
    Engine::Camera* DrivenCamera() const;

    template <class V>
    void Reflect(V&) {}

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Apply();

    // Runtime state: a copy starts with its own.
    struct RunState {
        Engine::Ref<Engine::Camera> _camera;
        Engine::Vector3 _restPosition;
        Engine::Quaternion _restRotation;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Envirnoment
