#pragma once
// ThrowingHandModel: the animated hand of the throwing powers (boulders, knives). Its animator plays
// the throw clip, whose "Throw" event marks the moment the hand lets go; the powers listen to
// AnimationThrow and release their projectile then.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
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

    Engine::Animator* GetAnimator() const { return _animator.get(); }
    // Fires AnimationThrow (the throw clip's release event calls it).
    void Throw() { AnimationThrow.OnNext({}); }
    // Back to the rest state with no throw pending: a throw started before the hand was switched off
    // is dropped.
    void ResetThrow();
    void SetMaterial(const Engine::Material* material);

    Engine::FreshOnCopy<Engine::Subject<Engine::Unit>> AnimationThrow;  // a copy has no listeners

    template <class V>
    void Reflect(V& v) {
        v("_renderer", _renderer);
        v("_animator", _animator, {.nonEmpty = true});
    }

protected:
    void Awake() override;
    void OnDestroy() override { _run._events.Dispose(); }

private:
    Engine::Ref<Engine::Renderer> _renderer;
    Engine::Ref<Engine::Animator> _animator;
    struct RunState {
        Engine::CompositeDisposable _events;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Hands
