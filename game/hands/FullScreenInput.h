#pragma once
// FullScreenInput: gathers the quick taps of several touch regions into one stream, for powers that
// take a tap anywhere (the knife hand).

#include <vector>

#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/hands/HandInput.h"

namespace UI::Control {

class FullScreenInput final : public Engine::Behaviour {
public:
    FullScreenInput() = default;
    std::string TypeName() const override { return "FullScreenInput"; }
    SPELLRAIL_CLONABLE(FullScreenInput)

    // Screen position (pixels) of every tap on any of the gathered regions.
    Engine::FreshOnCopy<Engine::Subject<Engine::Vector2>> Click;  // a copy has no listeners

    // Regions set in code (the rig wires the screen's regions); replaces the gathered ones.
    void SetInputs(std::vector<HandInput*> inputs);

    template <class V>
    void Reflect(V& v) {
        v("_inputs", _inputs);
    }

protected:
    void Awake() override;
    void OnDestroy() override { _run._subscriptions.Dispose(); }

private:
    void Subscribe();

    std::vector<Engine::Ref<HandInput>> _inputs;
    // Runtime state: a copy starts with its own.
    struct RunState {
        Engine::CompositeDisposable _subscriptions;
        bool _awake = false;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace UI::Control
