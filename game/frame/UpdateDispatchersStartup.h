#pragma once
// Start-up wiring of the update dispatchers: the game's bootstrap calls this once per runtime,
// before Boot, so that both dispatchers hook into the frame loop after the first scene has loaded.
// Starts and stops made before then (by the first scene's components) are applied by the first
// pass.

namespace Engine {
class Runtime;
}

namespace UpdateSys {

void InstallUpdateDispatchers(Engine::Runtime& runtime);

}  // namespace UpdateSys
