#pragma once
// Wires the engine's own modules into a runtime's phases: the physics world stepped in
// Phase::PhysicsStep with its contact messages in Phase::Contacts, the input module and the
// interface's event system in Phase::Input, the audio step first in Phase::Update, and in
// Phase::Modules (by HookOrder) the navigation agents, spline controllers, tween engine, animators,
// skeleton poses and particle systems. The loop itself knows none of them; the front ends and the
// test harness call this once per runtime. Modules that come later add their line here.

#include "engine/core/Rx.h"

namespace Engine {

class Runtime;

// Hooks the modules in (the runtime has reset their state); the hooks live as long as the runtime.
void InstallEngineModules(Runtime& runtime);

}  // namespace Engine
