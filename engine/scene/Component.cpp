/*
 * Supplies what components share: access to the object's transform, log text, a class index for
 * casts, and a default Clone that refuses.
 */
#include "engine/scene/Component.h"

#include <typeindex>
#include <unordered_map>

#include "engine/core/Errors.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/GameObject.h"

namespace Engine {

Transform* Component::transform() const {
    return _gameObject ? _gameObject->transform() : nullptr;
}

std::string Component::ToString() const {
    return (_gameObject ? _gameObject->name() : name()) + " (" + TypeName() + ")";
}

namespace detail {
uint32_t ClassIndexOf(const std::type_info& type) {
    static std::unordered_map<std::type_index, uint32_t> indices;
    // The size before insertion becomes the index, so new classes get 0, 1, 2 in order of first
    // lookup and a known class keeps its stored number.
    return indices.try_emplace(type, static_cast<uint32_t>(indices.size())).first->second;
}
}  // namespace detail

uint32_t Component::LookUpClassIndex() const {
    return detail::ClassIndexOf(typeid(*this));
}

std::unique_ptr<Component> Component::Clone() const {
    throw NotImplementedError(TypeName() + " cannot be copied by Instantiate: give it a Clone override");
}

}  // namespace Engine
