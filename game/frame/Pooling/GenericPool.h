#pragma once
// One pool: the elements made from one template, split into those in use and those idle and ready.
// Idle elements are kept under the pool's container object (`Parent`).

#include <cstdint>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/frame/Pooling/ElementSet.h"
#include "game/frame/Pooling/PoolTemplate.h"

namespace Pooling {

class GenericPool {
public:
    GenericPool(int32_t id, PoolTemplate poolTemplate) : Template(poolTemplate), _id(id) {}
    GenericPool(const GenericPool&) = delete;
    GenericPool& operator=(const GenericPool&) = delete;

    // Unique per pool (from a counter, never reused while the process runs).
    int32_t Id() const { return _id; }

    // The element joins the pool in use: PoolRef = this pool's id.
    void AddToPool(IGenericPoolElement* element);
    // In use -> available; IsCommissioned = false. (The element deactivates itself.)
    void ReturnToPool(IGenericPoolElement* element);
    // Forgets the element in both sets.
    void RemoveFromPool(IGenericPoolElement* element);
    // Decommissions every element in use (each hands itself back), then empties the in-use set.
    void ForceDecommissionAll();
    // Room for `total` elements in both sets, so taking and returning never allocates.
    void Reserve(size_t total);

    int GetTotalObjectCount() const {
        return static_cast<int>(InUseElements.Count() + AvailableElements.Count());
    }
    bool HasAvailableElements() const { return !AvailableElements.Empty(); }
    int AvailableElementsCount() const { return static_cast<int>(AvailableElements.Count()); }
    bool HasInUseElements() const { return !InUseElements.Empty(); }

    Engine::Ref<Engine::Transform> Parent;
    PoolTemplate Template;
    ElementSet InUseElements;
    ElementSet AvailableElements;

private:
    std::vector<IGenericPoolElement*> _elementBuffer;
    int32_t _id;
};

}  // namespace Pooling
