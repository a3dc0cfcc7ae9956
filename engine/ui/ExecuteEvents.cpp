/*
 * Backs the header's templates with the parts that need no handler type: the counting test, the
 * step to the parent object and the logging.
 */
#include "engine/ui/ExecuteEvents.h"

#include "engine/core/Log.h"

namespace Engine::ExecuteEvents::detail {

bool Counts(const Component* c) {
    if (!c || c->IsDestroyed()) return false;
    // Non-Behaviour components have no enabled state, so below their object's activity decides.
    if (auto* b = dynamic_cast<const Behaviour*>(c)) return b->isActiveAndEnabled();
    return c->gameObject() && c->gameObject()->activeInHierarchy();
}

GameObject* ParentOf(const GameObject* go) {
    Transform* p = go->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

void Report(const std::exception& e, const Component* handler) {
    Log::Exception(e, handler);
}

}  // namespace Engine::ExecuteEvents::detail
