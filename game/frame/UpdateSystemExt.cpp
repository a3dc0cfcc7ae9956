/*
 * Thin free functions that pass registrations on to UpdateSystem or TickUpdateSystem, plus bulk
 * forms that find an object's contracts at run time. The bulk forms hold no state and go through
 * the single-kind calls above them, so the dispatchers' deferral rules apply unchanged.
 */
#include "game/frame/UpdateSystemExt.h"

#include "engine/scene/Component.h"
#include "game/frame/TickUpdateSystem.h"
#include "game/frame/UpdateSystem.h"

namespace UpdateSys::UpdateSystemExt {

void StartUpdate(IUpdatable& o) {
    UpdateSystem::StartUpdate(o);
}
void StopUpdate(IUpdatable& o) {
    UpdateSystem::StopUpdate(o);
}
void StartFixedUpdate(IFixedUpdatable& o) {
    UpdateSystem::StartFixedUpdate(o);
}
void StopFixedUpdate(IFixedUpdatable& o) {
    UpdateSystem::StopFixedUpdate(o);
}
void StartLateUpdate(ILateUpdatable& o) {
    UpdateSystem::StartLateUpdate(o);
}
void StopLateUpdate(ILateUpdatable& o) {
    UpdateSystem::StopLateUpdate(o);
}
void StartTickUpdate(ITickUpdatable& o) {
    TickUpdateSystem::StartTickUpdate(o);
}
void StopTickUpdate(ITickUpdatable& o) {
    TickUpdateSystem::StopTickUpdate(o);
}
void StartSecondUpdate(ISecondUpdatable& o) {
    UpdateSystem::StartSecondUpdate(o);
}
void StopSecondUpdate(ISecondUpdatable& o) {
    UpdateSystem::StopSecondUpdate(o);
}

void StartAllUpdates(IAnyUpdatable& o) {
    // The cast looks sideways through the whole object and gives null for a missing contract,
    // which skips that kind. An object with IUpdatable and ILateUpdatable gets two starts. During
    // construction or destruction the cast sees only the class whose constructor or destructor is
    // running, so contracts added by a more derived class are missed.
    if (auto* u = dynamic_cast<IUpdatable*>(&o)) StartUpdate(*u);
    if (auto* u = dynamic_cast<ISecondUpdatable*>(&o)) StartSecondUpdate(*u);
    if (auto* u = dynamic_cast<IFixedUpdatable*>(&o)) StartFixedUpdate(*u);
    if (auto* u = dynamic_cast<ILateUpdatable*>(&o)) StartLateUpdate(*u);
    if (auto* u = dynamic_cast<ITickUpdatable*>(&o)) StartTickUpdate(*u);
}

void StopAllUpdates(IAnyUpdatable& o) {
    // Stops are issued by contract, whether or not that kind was ever started.
    if (auto* u = dynamic_cast<IUpdatable*>(&o)) StopUpdate(*u);
    if (auto* u = dynamic_cast<ISecondUpdatable*>(&o)) StopSecondUpdate(*u);
    if (auto* u = dynamic_cast<IFixedUpdatable*>(&o)) StopFixedUpdate(*u);
    if (auto* u = dynamic_cast<ILateUpdatable*>(&o)) StopLateUpdate(*u);
    if (auto* u = dynamic_cast<ITickUpdatable*>(&o)) StopTickUpdate(*u);
}

void StartAllUpdates(Engine::Component& c) {
    // A component that also needs second or tick updates must start those kinds itself.
    if (auto* u = dynamic_cast<IUpdatable*>(&c)) StartUpdate(*u);
    if (auto* u = dynamic_cast<IFixedUpdatable*>(&c)) StartFixedUpdate(*u);
    if (auto* u = dynamic_cast<ILateUpdatable*>(&c)) StartLateUpdate(*u);
}

void StopAllUpdates(Engine::Component& c) {
    // Mirrors the component start, so kinds started separately need their own stop.
    if (auto* u = dynamic_cast<IUpdatable*>(&c)) StopUpdate(*u);
    if (auto* u = dynamic_cast<IFixedUpdatable*>(&c)) StopFixedUpdate(*u);
    if (auto* u = dynamic_cast<ILateUpdatable*>(&c)) StopLateUpdate(*u);
}

}  // namespace UpdateSys::UpdateSystemExt
