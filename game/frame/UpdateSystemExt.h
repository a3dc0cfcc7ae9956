#pragma once
// Registration calls on the object itself: each forwards to the dispatcher call of the same name.
// The bulk forms touch every kind whose contract the object implements.

#include "game/frame/UpdateContracts.h"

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

}  // namespace UpdateSys::UpdateSystemExt
