/*
 * Gives access to a scene's root objects as non-owning pointers in sibling order, and passes
 * creation on to World, which puts the new object in the root list.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Errors.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine {

// Defined here, where GameObject is complete, since destroying _roots deletes the objects.
Scene::~Scene() = default;

GameObject* Scene::GetRootGameObject(int index) const {
    if (index < 0 || index >= rootCount())
        throw ArgumentOutOfRangeError("Scene::GetRootGameObject: index " + std::to_string(index) +
                                      " is outside [0, " + std::to_string(rootCount()) + ")");
    return _roots[static_cast<size_t>(index)].get();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (auto& r : _roots) out.push_back(r.get());
    return out;
}

GameObject* Scene::CreateGameObject(std::string name) {
    return World::Get().CreateObject(std::move(name), nullptr, this);
}

}  // namespace Engine
