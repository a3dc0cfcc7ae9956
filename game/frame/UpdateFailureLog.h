#pragma once
// How the dispatchers report a callback that threw. Internal to the update system; every function
// here must be called inside a catch block, and reads the exception being handled.

#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Object.h"
#include "game/frame/DispatchSet.h"

namespace UpdateSys::Detail {

// The object whose callback threw: the engine object behind it, if it is one, and its text form
// ("name (Type)" for engine objects, otherwise the type's name).
struct Culprit {
    const Engine::Object* object = nullptr;
    std::string text;
};
std::string TypeText(const std::type_info& type);
template <class T>
Culprit CulpritOf(const T& o) {
    const auto* object = dynamic_cast<const Engine::Object*>(&o);
    return Culprit{object, object != nullptr ? object->ToString() : TypeText(typeid(o))};
}
// The same for an object that may have destroyed itself inside the call that threw (nullptr).
template <class T>
Culprit CulpritOrGone(const T* o) {
    return o != nullptr ? CulpritOf(*o) : Culprit{nullptr, "a destroyed object"};
}

// "<prefix>Unhandled ex:: <message> Stack: <trace>", prefix being "[Update] ", "[FixedUpdate] " or
// "[LateUpdate] ". The language keeps no stack trace, so the trace names the exception's type and
// the object whose callback threw.
void LogUnhandled(std::string_view prefix, const Culprit& culprit);

// The frame pass's report: "[Update] {0} caused an exception: {1}", then the exception itself, both
// attached to the object when it is an engine object.
void LogFrameUpdateFailure(const Culprit& culprit);

// Runs one pass of a kind whose failures are logged as "<prefix>Unhandled ex:: ...".
template <class T, class Call>
void RunGuardedPass(DispatchSet<T>& set, std::string_view prefix, Call&& call) {
    set.Apply();
    set.Dispatch(call, [&](T* failed) {
        LogUnhandled(prefix, CulpritOrGone(failed));
        if (failed != nullptr) set.Stop(*failed);
    });
}

}  // namespace UpdateSys::Detail
