#include "game/frame/Pooling/GenericPool.h"

#include "game/frame/Pooling/IGenericPoolElement.h"

namespace Pooling {

void GenericPool::AddToPool(IGenericPoolElement* element) {
    element->SetPoolRef(_id);
    InUseElements.Add(element);
}

void GenericPool::ReturnToPool(IGenericPoolElement* element) {
    AvailableElements.Add(element);  // leaves InUseElements on the way
    element->SetIsCommissioned(false);
}

void GenericPool::RemoveFromPool(IGenericPoolElement* element) {
    AvailableElements.Remove(element);
    InUseElements.Remove(element);
}

void GenericPool::ForceDecommissionAll() {
    // Decommission moves elements out of the set being walked, so walk a copy. The buffer is
    // cleared first: a copy left from an earlier, interrupted walk must not be decommissioned again.
    _elementBuffer.clear();
    _elementBuffer.assign(InUseElements.begin(), InUseElements.end());
    for (IGenericPoolElement* element : _elementBuffer)
        if (InUseElements.Contains(element)) element->Decommission();
    _elementBuffer.clear();
    InUseElements.Clear();
}

void GenericPool::Reserve(size_t total) {
    InUseElements.Reserve(total);
    AvailableElements.Reserve(total);
    _elementBuffer.reserve(total);
}

}  // namespace Pooling
