#pragma once
// SoftCurrencyPanel: the coin counter. It shows the profile's balance (on every change when
// `_updateByDefault`, and whenever someone forces a refresh) and can count up to the balance from
// what it was before some coins were added.

#include <cstdint>

#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "game/frame/UpdateContracts.h"

namespace UI {

class SoftCurrencyPanel final : public Engine::Behaviour, public UpdateSys::IUpdatable {
public:
    SoftCurrencyPanel() = default;
    std::string TypeName() const override { return "SoftCurrencyPanel"; }
    SPELLRAIL_CLONABLE(SoftCurrencyPanel)

    // The text is `amount` in decimal.
    void SetValue(int64_t amount);
    // Counts from (balance - added) to the balance over `_allocateDuration` seconds, starting
    // `_delayBeforeAnim` seconds from now, then fires AnimationComplete once.
    void AnimateValuesToProfile(int64_t added);
    bool IsAnimating() const { return _run._animating; }

    Engine::FreshOnCopy<Engine::Subject<Engine::Unit>> AnimationComplete;  // a copy has no listeners

    void OnSystemUpdate(float deltaTime) override;

    template <class V>
    void Reflect(V& v) {
        v("_allocateDuration", _allocateDuration, {.min = 0});
        v("_delayBeforeAnim", _delayBeforeAnim, {.min = 0});
        v("_updateByDefault", _updateByDefault);
        v("_valueText", _valueText);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Finish();

    float _allocateDuration = 0.8f;  // seconds
    float _delayBeforeAnim = 0.4f;   // seconds
    bool _updateByDefault = true;
    Engine::Ref<Engine::Text> _valueText;

    // Runtime state: a copy starts with its own.
    struct RunState {
        bool _animating = false;
        float _startTime = 0;
        int64_t _startAmount = 0, _endAmount = 0;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace UI
