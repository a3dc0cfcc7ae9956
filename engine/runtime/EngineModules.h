#pragma once
// Wires the engine's own modules into a runtime's phases: the input module and the interface's event
// system in Phase::Input, the audio step first in Phase::Update and the tween engine in
// Phase::Modules (HookOrder::Tweens). The loop itself knows none of them; the front ends and the
// test harness call this once per runtime. Modules that come later add their line here.

#include "engine/core/Rx.h"

namespace Engine {

class Runtime;

// Resets the modules' global state and hooks them in; the hooks live as long as the runtime.
void InstallEngineModules(Runtime& runtime);

}  // namespace Engine
