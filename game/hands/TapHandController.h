#pragma once
// TapHandController: hands each quick tap on the gathered touch regions to a tap power, as the main
// camera's ray through the tapped point.

#include <string>

#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Rx.h"
#include "engine/render/Camera.h"
#include "engine/scene/Ref.h"
#include "game/hands/FullScreenInput.h"
#include "game/hands/HandController.h"
#include "game/hands/TapHand.h"

namespace Hands {

class TapHandController final : public HandController {
public:
    TapHandController() = default;
    std::string TypeName() const override { return "TapHandController"; }
    SPELLRAIL_CLONABLE(TapHandController)

    std::string HandId() const override;
    void SetHandSkin(const Data::Skins::HandSkinConfig* config) override;
    using HandController::SetHandSkin;
    // On: listens to the taps (once, however often it is switched on); off: stops listening.
    void ToggleControl(bool state) override;
    // A tap power has no aim.
    void ResetAim() override {}

    bool ControlEnabled() const { return _run._controlEnabled; }
    TapHand* Hand() const { return _hand.get(); }
    // The rig wires the screen's tap gatherer, which lives outside the controller's own tree; a
    // controller in control listens to the new one from now on.
    void SetInput(UI::Control::FullScreenInput* input);
    // Set in code (tools, tests).
    void Set(TapHand* hand, UI::Control::FullScreenInput* input) {
        _hand = hand;
        _input = input;
    }

    template <class V>
    void Reflect(V& v) {
        HandController::Reflect(v);
        v("_hand", _hand, {.nonEmpty = true});
        v("_input", _input);
    }

protected:
    void Awake() override;
    void OnDestroy() override { _run._events.Dispose(); }

private:
    void OnClick(Engine::Vector2 screenPoint);
    void Listen();

    Engine::Ref<TapHand> _hand;
    Engine::Ref<UI::Control::FullScreenInput> _input;
    // Runtime state: a copy starts with its own.
    struct RunState {
        Engine::Ref<Engine::Camera> _camera;
        Engine::CompositeDisposable _events;
        bool _controlEnabled = false;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Hands
