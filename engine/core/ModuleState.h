#pragma once
// Process-wide module state with one owner. A module that keeps state for the whole process (a
// function-local static, a class's static members) registers once how to bring it back to a fresh
// start; the runtime resets all of it when it starts and the headless harness again when it ends, so
// no install function, harness or test resets modules one by one.
//
//   namespace { const bool registered = Engine::ModuleState::AddResetHook(ResetStage::Modules, [] { ... }); }
//
// Hooks run by stage, and within a stage in the order they were registered. Configuration that is
// set once per process (layer names, registered content types) is not module state and stays.

#include <functional>

namespace Engine::ModuleState {

enum class ResetStage {
    Scene,    // the objects go first: their teardown still reaches the modules below
    Modules,  // the engine's modules (input, physics, tweens, audio, interface, ...)
    Game,     // state the game keeps for the process (signals, update lists, the player's profile)
};

// Registers `reset`; returns true so that a namespace-scope constant can do it at start-up.
bool AddResetHook(ResetStage stage, std::function<void()> reset);
// Runs every hook.
void ResetAll();

}  // namespace Engine::ModuleState
