#pragma once
// ILayoutPlaced: a component that places its object by layout rules of its own (a RectTransform by
// its anchors in the parent's rectangle). A template's node position is then the layout's position,
// not the raw local position: the builder hands it over once the node's components have their
// fields, and a tree dump writes it back, so a dumped tree builds the same layout again. A copy
// made under a parent keeps the original's layout position rather than its raw local position.

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace Engine {

class ILayoutPlaced {
public:
    virtual ~ILayoutPlaced() = default;
    // The node position as the layout reads it; for a RectTransform x and y are the anchored
    // position and z is the local depth.
    virtual Vector3 LayoutPosition() const = 0;
    virtual void SetLayoutPosition(Vector3 position) = 0;
};

// The component that places `go` by layout rules, if it has one.
inline ILayoutPlaced* LayoutOf(const GameObject& go) {
    for (size_t i = 0; i < go.componentCount(); ++i)
        if (auto* layout = dynamic_cast<ILayoutPlaced*>(go.GetComponentAt(i))) return layout;
    return nullptr;
}

}  // namespace Engine
