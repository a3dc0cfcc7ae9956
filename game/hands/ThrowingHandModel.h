#pragma once
// ThrowingHandModel: the animated hand of the throwing powers (boulders, knives). Its animator plays
// the throw clip, whose "Throw" event marks the moment the hand lets go; the powers listen to
// AnimationThrow and release their projectile then. Each frame the model poses its own transform from
// the playing clip's motion: "WindUp" draws the fist back and up, "Throw" holds it drawn back until
// the release moment and then swings it forward and home; other clips ease it to its rest pose.

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/core/Rx.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Hands {

class ThrowingHandModel final : public Engine::Behaviour {
public:
    ThrowingHandModel() = default;
    SPELLRAIL_CLONABLE(ThrowingHandModel)
    std::string TypeName() const override { return "ThrowingHandModel"; }

    // Name of the throw clip's event at the release moment.
    static constexpr std::string_view ThrowEvent = "Throw";
    // The trigger the powers set to start the throw clip.
    static constexpr std::string_view AttackTrigger = "Attack";
    // What a controller lacks to drive a throwing hand (the release event, the attack trigger); empty
    // when it has both. Without them the hand would hold its projectile for ever.
    static std::vector<std::string> Problems(const Engine::RuntimeAnimatorController& runtime);

    Engine::Animator* GetAnimator() const { return _animator.get(); }
    // Fires AnimationThrow (the throw clip's release event calls it).
    void Throw() { AnimationThrow.OnNext({}); }
    // Back to the rest state with no throw pending: a throw started before the hand was switched off
    // is dropped.
    void ResetThrow();
    void SetMaterial(const Engine::Material* material);
    // How far the fist is drawn back (1) or swung through (-1) from its rest pose (0).
    float Swing() const { return _run._swing; }

    Engine::FreshOnCopy<Engine::Subject<Engine::Unit>> AnimationThrow;  // a copy has no listeners

    template <class V>
    void Reflect(V& v) {
        v("_renderer", _renderer);
        v("_animator", _animator, {.nonEmpty = true});
    }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override { _run._events.Dispose(); }

private:
    Engine::Ref<Engine::Renderer> _renderer;
    Engine::Ref<Engine::Animator> _animator;
    // The swing the playing clip asks for after `deltaTime` more seconds.
    float NextSwing(float deltaTime) const;

    struct RunState {
        Engine::CompositeDisposable _events;
        Engine::Vector3 _restPosition;
        Engine::Quaternion _restRotation;
        float _swing = 0;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Hands
