/*
 * Keeps elements in a dense vector while each element stores its set and index, so membership is
 * one pointer comparison; both must match the vector after every change.
 */
#include "game/frame/Pooling/ElementSet.h"

#include "game/frame/Pooling/IGenericPoolElement.h"

namespace Pooling {

bool ElementSet::Contains(const IGenericPoolElement* element) const {
    return element && element->_run._set == this;
}

bool ElementSet::Add(IGenericPoolElement* element) {
    if (!element || element->_run._set == this) return false;
    if (element->_run._set) element->_run._set->Remove(element);
    element->_run._set = this;
    element->_run._setIndex = static_cast<uint32_t>(_items.size());
    _items.push_back(element);
    return true;
}

bool ElementSet::Remove(IGenericPoolElement* element) {
    if (!Contains(element)) return false;
    uint32_t index = element->_run._setIndex;
    IGenericPoolElement* last = _items.back();
    // Removing a from [a, b, c] gives [c, b] and c gets index 0. An element that is itself last is
    // just written over itself.
    _items[index] = last;
    last->_run._setIndex = index;
    _items.pop_back();
    element->_run._set = nullptr;
    return true;
}

void ElementSet::Clear() {
    for (IGenericPoolElement* e : _items) e->_run._set = nullptr;
    _items.clear();
}

}  // namespace Pooling
