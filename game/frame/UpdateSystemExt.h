#pragma once
// Registration calls on the object itself: each forwards to the dispatcher call of the same name.
// The bulk forms touch every kind whose contract the object implements.

#include "game/frame/UpdateContracts.h"

namespace Engine {
class Component;
}

namespace UpdateSys::UpdateSystemExt {

void StartUpdate(IUpdatable& o);
void StopUpdate(IUpdatable& o);
void StartFixedUpdate(IFixedUpdatable& o);
void StopFixedUpdate(IFixedUpdatable& o);
void StartLateUpdate(ILateUpdatable& o);
void StopLateUpdate(ILateUpdatable& o);
void StartTickUpdate(ITickUpdatable& o);
void StopTickUpdate(ITickUpdatable& o);
void StartSecondUpdate(ISecondUpdatable& o);
void StopSecondUpdate(ISecondUpdatable& o);

// Update, second update, fixed update, late update and tick update, in that order: each kind whose
// contract the object implements.
void StartAllUpdates(IAnyUpdatable& o);
void StopAllUpdates(IAnyUpdatable& o);
// For an engine component: update, fixed update and late update, each kind whose contract the
// component implements; second update and tick update are not touched. A component that is also
// an IAnyUpdatable picks the form by casting.
void StartAllUpdates(Engine::Component& c);
void StopAllUpdates(Engine::Component& c);

}  // namespace UpdateSys::UpdateSystemExt
