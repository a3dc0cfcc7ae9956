#pragma once
// EnableTriggerTweeners: every time it is enabled it sends its tweeners to A (with _trueAFalseB) or
// to B, in list order.

#include <vector>
#include "engine/assets/RemapFields.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/fx/Tweener.h"

namespace Tweening {

class EnableTriggerTweeners final : public Engine::Behaviour {
public:
    EnableTriggerTweeners() = default;
    std::string TypeName() const override { return "EnableTriggerTweeners"; }
    SPELLRAIL_CLONABLE(EnableTriggerTweeners)

    template <class V>
    void Reflect(V& v) {
        v("_tweeners", _tweeners);
        v("_trueAFalseB", _trueAFalseB);
    }

protected:
    void OnEnable() override;

private:
    std::vector<Engine::Ref<ABTweener>> _tweeners;
    bool _trueAFalseB = false;
};

}  // namespace Tweening
