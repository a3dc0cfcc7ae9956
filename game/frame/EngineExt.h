#pragma once
// Small helpers on engine components and objects: log prefixes and liveness checks.

#include <string>

namespace Engine {
class Component;
class GameObject;
}  // namespace Engine

namespace Utility {

class EngineExt {
public:
    EngineExt() = delete;

    // "Type:: (object name) ", the prefix of a component's log messages; "None:: (None) " for none.
    static std::string ComponentName(const Engine::Component* component);
    // False for a missing or destroyed component; otherwise whether it is active and enabled (a
    // component without an enabled flag counts as enabled).
    static bool IsActive(const Engine::Component* component);
    // False for a missing or destroyed object; otherwise whether it is active in the hierarchy.
    static bool IsActive(const Engine::GameObject* object);
};

}  // namespace Utility
