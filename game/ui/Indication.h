#pragma once
// Indication: an attention marker with its looping animation, switched on and off.

#include "engine/assets/RemapFields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenAnimation.h"

namespace UI {

class Indication final : public Engine::Behaviour {
public:
    Indication() = default;
    std::string TypeName() const override { return "Indication"; }
    SPELLRAIL_CLONABLE(Indication)

    // On: the marker shows and its animation plays. Off: the marker hides, the animation pauses and
    // this object's scale goes back to one, wherever the animation left it.
    void ToggleIndication(bool state);

    template <class V>
    void Reflect(V& v) {
        v("_indicator", _indicator);
        v("_animation", _animation);
    }

private:
    Engine::Ref<Engine::GameObject> _indicator;
    Engine::Ref<Engine::TweenAnimation> _animation;
};

}  // namespace UI
