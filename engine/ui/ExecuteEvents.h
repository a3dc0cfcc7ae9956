#pragma once
// Sending pointer events to handler components.
//
// A handler counts when its component is not destroyed and, for a Behaviour, is active and enabled.
// Execute calls every counting handler of the type on one object, in component order; each one is
// checked again just before its call, so a handler that disables or destroys another stops it from
// being called. An exception from a handler is logged with the handler and does not stop the others.

#include <exception>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace Engine::ExecuteEvents {

namespace detail {
bool Counts(const Component* c);
GameObject* ParentOf(const GameObject* go);
void Report(const std::exception& e, const Component* handler);
}  // namespace detail

template <class Handler>
bool CanHandle(const GameObject* go) {
    if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return false;
    for (size_t i = 0, n = go->componentCount(); i < n; ++i) {
        Component* c = go->GetComponentAt(i);
        if (ComponentCast<Handler>(c) && detail::Counts(c)) return true;
    }
    return false;
}

// `go` or its nearest ancestor that has a counting Handler; nullptr when none does.
template <class Handler>
GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g; g = detail::ParentOf(g))
        if (CanHandle<Handler>(g)) return g;
    return nullptr;
}

// Calls `method` on every counting Handler of `go`; true when there was at least one.
template <class Handler, class Data>
bool Execute(GameObject* go, Data& data, void (Handler::*method)(Data&)) {
    if (!CanHandle<Handler>(go)) return false;
    std::vector<Ref<Component>> handlers;
    for (size_t i = 0, n = go->componentCount(); i < n; ++i) {
        Component* c = go->GetComponentAt(i);
        if (ComponentCast<Handler>(c) && detail::Counts(c)) handlers.emplace_back(c);
    }
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.get();
        if (!c || !detail::Counts(c)) continue;
        try {
            (ComponentCast<Handler>(c)->*method)(data);
        } catch (const std::exception& e) {
            detail::Report(e, c);
        }
    }
    return true;
}

// Executes on the first object from `root` upwards that handles the event; returns it, or nullptr.
template <class Handler, class Data>
GameObject* ExecuteHierarchy(GameObject* root, Data& data, void (Handler::*method)(Data&)) {
    GameObject* go = GetEventHandler<Handler>(root);
    if (go) Execute<Handler>(go, data, method);
    return go;
}

}  // namespace Engine::ExecuteEvents
