#pragma once
// Instantiate: copies of object trees.
//
// Instantiate(original) deep-copies an existing tree: every object (name, layer, tag, active flag,
// local pose) and every component through Component::Clone; then each copied component's
// RemapReferences points references into the original tree at the copies. The copy is built inside
// an ObjectTreeBuild, so when it is active its Awakes and OnEnables have run, in pre-order, before
// Instantiate returns. Names are kept as they are.
//
// Trees built from data (templates) implement IObjectTemplate and go through the same entry point.

#include "engine/core/Math.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"

namespace Engine {

// Something that builds a fresh object tree: a data template, a builder function.
class IObjectTemplate {
public:
    virtual ~IObjectTemplate() = default;
    // Builds the tree under `parent` (nullptr: root of the active scene) and returns its root.
    virtual GameObject* Build(Transform* parent) const = 0;
};

// A copy under `parent` (nullptr: root of the active scene). Under a parent the copy takes the
// original's local pose (an interface element its anchored position, in the new parent's
// rectangle); at the root it takes the original's world pose. Throws ArgumentError for a
// null or destroyed original; NotImplementedError when a component cannot be cloned.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
// A copy placed at a world position and rotation.
GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
// A tree from a template; Awake and OnEnable run when it is complete.
GameObject* Instantiate(const IObjectTemplate& source, Transform* parent = nullptr);

}  // namespace Engine
