#pragma once
// TweenWhileTweening: while another tweener runs, hold a list of tweeners in B (in A when inverted):
// they go to B when it starts and back to A when it completes. Only the movers fire OnStarted, and
// only the movers and the curve rotator fire Complete.

#include <vector>
#include "engine/assets/RemapFields.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/fx/Tweener.h"

namespace Tweening::TweeningActions {

class TweenWhileTweening final : public Engine::Behaviour {
public:
    TweenWhileTweening() = default;
    std::string TypeName() const override { return "TweenWhileTweening"; }
    SPELLRAIL_CLONABLE(TweenWhileTweening)

    template <class V>
    void Reflect(V& v) {
        v("_eventsTweener", _eventsTweener);
        v("_inverted", _inverted);
        v("_manipulatedTweeners", _manipulatedTweeners);
    }

protected:
    // Subscribes for the object's lifetime.
    void Awake() override;

private:
    void SendAll(bool toB);

    Engine::Ref<Tweener> _eventsTweener;
    bool _inverted = false;
    std::vector<Engine::Ref<ABTweener>> _manipulatedTweeners;
};

}  // namespace Tweening::TweeningActions
