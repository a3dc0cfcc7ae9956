#pragma once
// ILayoutPlaced: a component that places its object by layout rules of its own (a RectTransform by
// its anchors in the parent's rectangle). A template's node position is then the layout's position,
// not the raw local position: the builder hands it over once the node's components have their
// fields, and a tree dump writes it back, so a dumped tree builds the same layout again.

#include "engine/core/Math.h"

namespace Engine {

class ILayoutPlaced {
public:
    virtual ~ILayoutPlaced() = default;
    // The node position as the layout reads it; for a RectTransform x and y are the anchored
    // position and z is the local depth.
    virtual Vector3 LayoutPosition() const = 0;
    virtual void SetLayoutPosition(Vector3 position) = 0;
};

}  // namespace Engine
