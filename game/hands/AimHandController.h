#pragma once
// AimHandController: while a finger is held on its side's touch region, it moves the aim point by
// the drag, moves and turns the hand model after it, and runs the hand power's aiming phase once per
// physics step (through the game's update system).
//
// The aiming phase: idle -> aiming at the first physics step with a held finger that has moved or
// been held longer than a tap (StartAiming) -> idle at the first step without one, or when control
// is switched off (EndAiming). TakeAim runs only while aiming.

#include <string>

#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "game/frame/UpdateContracts.h"
#include "game/hands/Aim.h"
#include "game/hands/AimHand.h"
#include "game/hands/HandController.h"
#include "game/hands/HandInput.h"

namespace Hands {

class AimHandController final : public HandController, public UpdateSys::IFixedUpdatable {
public:
    AimHandController() = default;
    std::string TypeName() const override { return "AimHandController"; }
    SPELLRAIL_CLONABLE(AimHandController)

    std::string HandId() const override;
    void SetHandSkin(const Data::Skins::HandSkinConfig* config) override;
    using HandController::SetHandSkin;
    void ToggleControl(bool state) override;
    void ResetAim() override;

    // The aim step.
    void OnSystemFixedUpdate(float deltaTime) override;

    bool TakesAim() const { return _run._takesAim; }
    bool ControlEnabled() const { return _run._controlEnabled; }
    AimHand* Hand() const { return _hand.get(); }
    Aim* GetAim() const { return _aim.get(); }
    UI::Control::HandInput* Input() const { return _handInput.get(); }
    // The rig wires its side's touch region, which lives outside the controller's own tree.
    void SetInput(UI::Control::HandInput* input) { _handInput = input; }
    // Set in code (tools, tests); before the object wakes.
    void Set(AimHand* hand, Aim* aim, UI::Control::HandInput* input) {
        _hand = hand;
        _aim = aim;
        _handInput = input;
    }

    template <class V>
    void Reflect(V& v) {
        HandController::Reflect(v);
        v("_hand", _hand, {.nonEmpty = true});
        v("_handInput", _handInput);
        v("_aim", _aim, {.nonEmpty = true});
        v("_aimSensitivity", _aimSensitivity);
        v("_positiveMoveLimit", _positiveMoveLimit);
        v("_negativeMoveLimit", _negativeMoveLimit);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void MoveHand();

    Engine::Ref<AimHand> _hand;
    Engine::Ref<UI::Control::HandInput> _handInput;
    Engine::Ref<Aim> _aim;
    Engine::Vector2 _aimSensitivity{9, 6};               // aim units per region width dragged
    Engine::Vector3 _positiveMoveLimit{0.2f, 0.2f, 0};   // hand offset at the right and top edges
    Engine::Vector3 _negativeMoveLimit{0.15f, 0.2f, 0};  // hand offset at the left and bottom edges
    // Runtime state: a copy starts with its own.
    struct RunState {
        bool _takesAim = false;
        bool _controlEnabled = false;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Hands
