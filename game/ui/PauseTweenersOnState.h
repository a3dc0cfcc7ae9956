/*
 * Ties one tween animation to the component's enable and disable calls: enabling plays it,
 * disabling pauses it rather than killing it, so the same animation is used again next time. With
 * no animation set, both calls do nothing.
 */
#pragma once
// PauseTweenersOnState: a designer animation that runs only while its object is active.

#include "engine/assets/RemapFields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenAnimation.h"

namespace UI {

class PauseTweenersOnState final : public Engine::Behaviour {
public:
    PauseTweenersOnState() = default;
    std::string TypeName() const override { return "PauseTweenersOnState"; }
    SPELLRAIL_CLONABLE(PauseTweenersOnState)

    template <class V>
    void Reflect(V& v) {
        v("_animation", _animation);
    }

protected:
    void OnEnable() override {
        if (_animation) _animation->Play();
    }
    void OnDisable() override {
        if (_animation) _animation->Pause();
    }

private:
    Engine::Ref<Engine::TweenAnimation> _animation;
};

}  // namespace UI
