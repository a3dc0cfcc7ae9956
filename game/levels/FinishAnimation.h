#pragma once
// FinishAnimation: the small celebration at the end of a level's path. When the finish point is
// activated (PlayFinishAnimation) the character appears, the finish camera takes over the view, and
// FinishAnimationStarted tells the rig to put its hands away. It never hides again by itself; it
// goes with its level scene.

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Envirnoment {

class VirtualCamera;

class FinishAnimation : public Engine::Behaviour {
public:
    FinishAnimation() = default;
    std::string TypeName() const override { return "FinishAnimation"; }

    virtual void Play();

    template <class V>
    void Reflect(V& v) {
        v("_character", _character);
        v("_camera", _camera);
    }

protected:
    // Subscribes Play for the object's lifetime and hides the character and the camera.
    void Awake() override;

private:
    Engine::Ref<Engine::GameObject> _character;
    Engine::Ref<VirtualCamera> _camera;
};

}  // namespace Envirnoment
