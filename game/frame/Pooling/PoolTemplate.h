#pragma once
// What a pool copies: a model scene object held as a template. Pools are keyed by the model's
// object id, which stays valid (and unique) even after the model is destroyed.

#include <cstdint>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Pooling {

class PoolTemplate {
public:
    PoolTemplate() = default;
    PoolTemplate(Engine::GameObject* model) : _model(model) {}  // NOLINT: a template is its model

    // The model, or nullptr when it is absent or destroyed.
    Engine::GameObject* get() const { return _model.get(); }
    explicit operator bool() const { return get() != nullptr; }
    uint64_t Key() const { return _model.id(); }
    // The model's name, "null" when it is absent.
    std::string Name() const;
    // A fresh copy under `parent` (nullptr: at the root of the active scene).
    Engine::GameObject* Instantiate(Engine::Transform* parent) const;

    bool operator==(const PoolTemplate& other) const { return Key() == other.Key(); }

private:
    Engine::Ref<Engine::GameObject> _model;
};

}  // namespace Pooling
