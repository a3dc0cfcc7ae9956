#pragma once
// ScreenStage: one step of the win screen's result sequence. The win screen shows one stage at a
// time; a stage reports once, through Completed, when the player is done with it.

#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"

namespace UI::Screens {

class ScreenStage : public Engine::Behaviour {
public:
    std::string TypeName() const override { return "ScreenStage"; }

    Engine::Subject<Engine::Unit> Completed;

    // Shows or hides the stage; showing makes it ready to complete again.
    virtual void Toggle(bool state);
    // Fires Completed once; later calls do nothing until the stage is shown again.
    void Complete();
    bool IsCompleted() const { return _isCompleted; }

protected:
    ScreenStage() = default;
    // A hidden stage that must not complete (its callbacks may still arrive) marks itself done.
    void SetCompleted(bool value) { _isCompleted = value; }

private:
    bool _isCompleted = false;
};

}  // namespace UI::Screens
