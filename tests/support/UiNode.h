#pragma once
// An interface object for tests of screens: a named object with its RectTransform, under `parent`.

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace TestSupport {

inline Engine::GameObject* UiNode(const std::string& name, Engine::GameObject* parent = nullptr) {
    Engine::GameObject* go = Engine::GameObject::Create(name, parent ? parent->transform() : nullptr);
    go->AddComponent<Engine::RectTransform>();
    return go;
}

}  // namespace TestSupport
