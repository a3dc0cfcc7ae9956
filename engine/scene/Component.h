#pragma once
// Component: a part of a GameObject. Components are created by GameObject::AddComponent and owned by
// their object.
//
// Copying for Instantiate goes through the virtual Clone hook: a component type that may be part of
// an instantiated tree overrides it with SPELLRAIL_CLONABLE(Type) (engine/assets/RemapFields.h,
// since it needs Reflect). The copy is the compiler's own copy constructor, so it knows every
// field; runtime state that a copy must not take lives in one FreshOnCopy member. References to
// other objects of the copied tree are then pointed at the copies through the type's Reflect, the
// one declaration of its designer fields.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/SceneObject.h"

namespace Engine {

class GameObject;
class Transform;
class CloneMap;

class Component : public SceneObject {
public:
    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    std::string TypeName() const override { return "Component"; }
    // Logged as "object name (Type)": a component carries its object's name.
    std::string ToString() const override;

    // A detached copy of this component with the same settings, for Instantiate. The default throws
    // NotImplementedError: a type that is never instantiated from a tree need not be copyable.
    virtual std::unique_ptr<Component> Clone() const;
    // Called on each copy once the whole tree has been copied: point references that lead into the
    // original tree at the copies (map.Remap(_target)).
    virtual void RemapReferences(const CloneMap& map) { (void)map; }
    // The index of this component's dynamic class for ComponentCast (engine/scene/ComponentCast.h).
    uint32_t ClassIndex() const {
        if (_classIndex == kNoClassIndex) _classIndex = LookUpClassIndex();
        return _classIndex;
    }

protected:
    Component() = default;
    // A copy starts detached: no object, not live, no lifecycle state.
    Component(const Component& other) : SceneObject(other) {}

private:
    friend class World;
    friend class GameObject;
    static constexpr uint32_t kNoClassIndex = 0xFFFFFFFFu;
    uint32_t LookUpClassIndex() const;
    GameObject* _gameObject = nullptr;
    mutable uint32_t _classIndex = kNoClassIndex;  // known from the first lookup on
};

}  // namespace Engine

// Inside a component class: Clone by the copy constructor.
#define SPELLRAIL_CLONE_BY_COPY(Type)                                 \
    std::unique_ptr<::Engine::Component> Clone() const override {     \
        return std::unique_ptr<::Engine::Component>(new Type(*this)); \
    }
