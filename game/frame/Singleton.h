#pragma once
// Base of scene components of which one instance is expected. Instance() returns the remembered
// instance; when there is none (or it was destroyed) it looks the loaded scenes up for an active T
// and remembers that one.

#include <mutex>

#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

namespace Utility {

template <class T>
class Singleton : public Engine::Behaviour {
public:
    // Nullptr when no active T exists.
    static T* Instance() {
        std::lock_guard<std::mutex> guard(_lock);
        if (!_instance) _instance = Engine::FindObjectOfType<T>();
        return _instance.get();
    }
    // Whether an instance is remembered and alive; does not look the scenes up.
    static bool ObjectExists() {
        std::lock_guard<std::mutex> guard(_lock);
        return static_cast<bool>(_instance);
    }

protected:
    Singleton() = default;

private:
    static inline Engine::Ref<T> _instance;
    static inline std::mutex _lock;
};

}  // namespace Utility
