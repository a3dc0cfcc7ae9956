#include "engine/scene/Component.h"

#include "engine/core/Errors.h"
#include "engine/scene/GameObject.h"

namespace Engine {

Transform* Component::transform() const {
    return _gameObject ? _gameObject->transform() : nullptr;
}

std::string Component::ToString() const {
    return (_gameObject ? _gameObject->name() : name()) + " (" + TypeName() + ")";
}

std::unique_ptr<Component> Component::Clone() const {
    throw NotImplementedError(TypeName() + " cannot be copied by Instantiate: give it a Clone override");
}

}  // namespace Engine
