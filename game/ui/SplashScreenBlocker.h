#pragma once
// SplashScreenBlocker: keeps input from the game while the start-up picture shows and for
// `_delayBeforeDisable` seconds after, then switches its object off. Every frame it stops the
// fingers that are down from being followed; its object carries a full-screen graphic on top of
// the interface, which catches new touches before anything beneath sees them.

#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/scene/Behaviour.h"
#include "game/frame/UpdateContracts.h"

namespace UI {

class SplashScreenBlocker final : public Engine::Behaviour, public UpdateSys::IUpdatable {
public:
    SplashScreenBlocker() = default;
    std::string TypeName() const override { return "SplashScreenBlocker"; }
    SPELLRAIL_CLONABLE(SplashScreenBlocker)

    void OnSystemUpdate(float deltaTime) override;

    template <class V>
    void Reflect(V& v) {
        v("_delayBeforeDisable", _delayBeforeDisable);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _delayBeforeDisable = 0.1f;  // seconds
    // Runtime state: a copy starts with its own.
    struct RunState {
        float _timer = 0;  // seconds since the start-up picture went
        bool _splashFinished = false;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace UI
