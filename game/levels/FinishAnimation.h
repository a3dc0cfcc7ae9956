#pragma once
// FinishAnimation: the small celebration at the end of a level's path. When the finish point is
// activated (PlayFinishAnimation) the character appears and restarts its animation (trigger
// "Reset"), the finish camera takes over the view, FinishAnimationStarted tells the rig to put its
// hands away, and _particlesDelay seconds later the particle bursts play. It never hides again by
// itself; it goes with its level scene.
//
// WinAnimation is the same with further animators that restart together with it.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/fx/SoundEventAsset.h"

namespace Envirnoment {

class VirtualCamera;

class FinishAnimation : public Engine::Behaviour {
public:
    FinishAnimation() = default;
    std::string TypeName() const override { return "FinishAnimation"; }

    virtual void Play();

    template <class V>
    void Reflect(V& v) {
        v("_animator", _animator);
        v("_character", _character);
        v("_camera", _camera);
        v("_particlesDelay", _particlesDelay, {.min = 0});
        v("_particles", _particles);
        v("_winSound", _winSound);
    }

protected:
    // Subscribes Play for the object's lifetime and hides the character and the camera.
    void Awake() override;

private:
    Engine::Routine PlayParticles();

    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::GameObject> _character;
    Engine::Ref<VirtualCamera> _camera;
    float _particlesDelay = 0;  // seconds between the start and the bursts
    std::vector<Engine::Ref<Engine::ParticleSystem>> _particles;
    std::shared_ptr<Audio::AudioEvent> _winSound;  // with the bursts
};

class WinAnimation final : public FinishAnimation {
public:
    WinAnimation() = default;
    std::string TypeName() const override { return "WinAnimation"; }

    void Play() override;

    template <class V>
    void Reflect(V& v) {
        FinishAnimation::Reflect(v);
        v("m_AdditionalAnimations", m_AdditionalAnimations);
    }

private:
    std::vector<Engine::Ref<Engine::Animator>> m_AdditionalAnimations;
};

}  // namespace Envirnoment
