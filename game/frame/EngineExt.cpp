/*
 * Builds log prefixes and answers whether a component or object is live, accepting null in both
 * cases.
 */
#include "game/frame/EngineExt.h"

#include "engine/scene/GameObject.h"

namespace Utility {

std::string EngineExt::ComponentName(const Engine::Component* component) {
    if (component == nullptr) return "None:: (None) ";
    const Engine::GameObject* go = component->gameObject();
    // A BreakableObstacle on an object named Crate gives "BreakableObstacle:: (Crate) ".
    return component->TypeName() + ":: (" + (go != nullptr ? go->name() : std::string("None")) + ") ";
}

bool EngineExt::IsActive(const Engine::Component* component) {
    if (component == nullptr || component->IsDestroyed()) return false;
    if (const auto* behaviour = dynamic_cast<const Engine::Behaviour*>(component))
        return behaviour->isActiveAndEnabled();
    // A component without an owner passes null here, which the object overload reports as
    // inactive.
    return IsActive(component->gameObject());
}

bool EngineExt::IsActive(const Engine::GameObject* object) {
    return object != nullptr && !object->IsDestroyed() && object->activeInHierarchy();
}

}  // namespace Utility
