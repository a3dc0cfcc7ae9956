/*
 * Registers callbacks that drive the engine's modules from the runtime's phases. Each one that
 * needs a time reads it from the runtime's clock when it runs, not when it is installed. Physics
 * advances by the fixed step, the interface by unscaled time, tweens receive both scaled and
 * unscaled deltas, and the other timed modules use deltaTime.
 */
#include "engine/runtime/EngineModules.h"

#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidPose.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/runtime/Runtime.h"
#include "engine/spline/SplineController.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

// Call it once per runtime: nothing here checks for an earlier call, and a second would add the
// hooks again.
void InstallEngineModules(Runtime& runtime) {
    // The hooks capture this reference, so the clock has to live as long as they do.
    Clock& clock = runtime.clock();
    // The handles are dropped on purpose: the hooks end with the runtime.
    (void)runtime.AddPhaseHook(Phase::PhysicsStep, 0,
                               [&clock] { PhysicsScene::Step(clock.fixedDeltaTime()); });
    (void)runtime.AddPhaseHook(Phase::Contacts, 0, [] { PhysicsScene::Dispatch(); });
    // The touches of the frame, then the pointer events they make on the interface.
    (void)runtime.AddPhaseHook(Phase::Input, 0, [&clock] {
        // Both calls share one hook to fix their order; the other way round, the interface would
        // work from the previous frame's touches.
        Input::Update(clock.frameCount());
        EventSystem::Current().Process(clock.unscaledDeltaTime());
    });
    (void)runtime.AddPhaseHook(Phase::Update, AudioSystem::kStepPriority,
                               [&clock] { AudioSystem::Step(clock.deltaTime()); });
    (void)runtime.AddPhaseHook(Phase::Modules, HookOrder::Splines,
                               [&clock] { SplineController::AdvanceAll(clock.deltaTime()); });
    (void)runtime.AddPhaseHook(Phase::Modules, HookOrder::Tweens, [&clock] {
        TweenEngine::Default().Update(clock.deltaTime(), clock.unscaledDeltaTime());
    });
    (void)runtime.AddPhaseHook(Phase::Modules, HookOrder::Navigation,
                               [&clock] { NavMeshAgent::StepAll(clock.deltaTime()); });
    (void)runtime.AddPhaseHook(Phase::Modules, HookOrder::Animation,
                               [&clock] { Animator::AdvanceAll(clock.deltaTime()); });
    (void)runtime.AddPhaseHook(Phase::Modules, HookOrder::Poses, [] { HumanoidPose::ApplyAll(); });
    (void)runtime.AddPhaseHook(Phase::Modules, HookOrder::Particles,
                               [&clock] { ParticleSystem::SimulateAll(clock.deltaTime()); });
}

}  // namespace Engine
