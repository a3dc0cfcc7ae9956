#pragma once
// Finds the game component behind what a physics query or contact hit: weapons look up the
// damageable or the enemy behind a collider this way.

#include "engine/scene/GameObject.h"

namespace Utility {

class ReferencingUtility {
public:
    ReferencingUtility() = delete;

    // The T on `object` itself if there is one; otherwise the first T on the nearest ancestor that is
    // active in the hierarchy. Interfaces work (components only). Nullptr for none or a null object.
    template <class T>
    static T* GetPhysRef(const Engine::GameObject* object) {
        if (object == nullptr || object->IsDestroyed()) return nullptr;
        if (T* own = object->GetComponent<T>()) return own;
        return object->GetComponentInParent<T>();
    }
    // The same, starting from the collider's object.
    template <class T>
    static T* GetPhysRef(const Engine::Component* collider) {
        return collider != nullptr ? GetPhysRef<T>(collider->gameObject()) : nullptr;
    }
};

}  // namespace Utility
