/*
 * Names and copies the pooled model; once the model is gone, Name gives "null" while Instantiate
 * throws MissingObjectError, with the key in its message.
 */
#include "game/frame/Pooling/PoolTemplate.h"

#include "engine/core/Errors.h"
#include "engine/scene/Instantiate.h"

namespace Pooling {

std::string PoolTemplate::Name() const {
    Engine::GameObject* model = get();
    return model ? model->name() : std::string("null");
}

Engine::GameObject* PoolTemplate::Instantiate(Engine::Transform* parent) const {
    Engine::GameObject* model = get();
    if (!model)
        throw Engine::MissingObjectError("Pool template " + std::to_string(Key()) + " no longer exists");
    return Engine::Instantiate(*model, parent);
}

}  // namespace Pooling
