/*
 * Queues both dispatchers' Init behind the first scene load, with UpdateSystem::Init run ahead of
 * TickUpdateSystem::Init in the same hook.
 */
#include "game/frame/UpdateDispatchersStartup.h"

#include "engine/runtime/Runtime.h"
#include "game/frame/TickUpdateSystem.h"
#include "game/frame/UpdateSystem.h"

namespace UpdateSys {

void InstallUpdateDispatchers(Engine::Runtime& runtime) {
    runtime.AddStartupHook(Engine::StartupStage::AfterFirstScene, [] {
        UpdateSystem::Init();
        TickUpdateSystem::Init();
    });
}

}  // namespace UpdateSys
