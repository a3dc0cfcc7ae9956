/*
 * Builds an object around its Transform, and checks arguments before handing creation, activation
 * and attachment to the World.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Errors.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace Engine {

// The Transform is wired in directly instead of through AddComponent, so it takes slot 0 and
// exists before other components can be added.
GameObject::GameObject(std::string name, Scene* scene) : SceneObject(std::move(name)), _scene(scene) {
    auto t = std::make_unique<Transform>();
    t->_gameObject = this;
    _transform = t.get();
    _components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Get().CreateObject(std::move(name), parent, nullptr);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw ArgumentOutOfRangeError("GameObject::SetLayer: layer " + std::to_string(layer) +
                                      " is outside 0..31");
    _layer = layer;
}

void GameObject::SetActive(bool value) {
    World::Get().SetActive(*this, value);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) throw ArgumentError("GameObject::AddComponent: null component");
    if (component->gameObject())
        throw ArgumentError("GameObject::AddComponent: the component belongs to an object");
    // Taken before the move, since ownership passes to Attach and the unique_ptr can no longer
    // supply the pointer to return.
    Component* raw = component.get();
    World::Get().Attach(*this, std::move(component));
    return raw;
}

// A root object has no parent transform and yields nullptr, which ends the upward walk in
// GetComponentInParent.
GameObject* GameObject::ParentObject() const {
    Transform* p = _transform->parent();
    return p ? p->gameObject() : nullptr;
}

}  // namespace Engine
