#pragma once
// The element sets of a pool: constant-time add, remove and membership, enumeration in a fixed
// order (no pointer hashing, so runs repeat exactly), and no allocation once capacity is reserved.
// An element is in at most one set at a time: adding it to one takes it out of the other.

#include <cstddef>
#include <vector>

namespace Pooling {

class IGenericPoolElement;

class ElementSet {
public:
    ElementSet() = default;
    ElementSet(const ElementSet&) = delete;
    ElementSet& operator=(const ElementSet&) = delete;
    // Elements that outlive the set forget it.
    ~ElementSet() { Clear(); }

    // False when the element was already in this set.
    bool Add(IGenericPoolElement* element);
    // False when the element was not in this set. The last element takes the removed one's place.
    bool Remove(IGenericPoolElement* element);
    bool Contains(const IGenericPoolElement* element) const;
    void Clear();
    void Reserve(size_t capacity) { _items.reserve(capacity); }

    size_t Count() const { return _items.size(); }
    bool Empty() const { return _items.empty(); }
    IGenericPoolElement* operator[](size_t index) const { return _items[index]; }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

private:
    std::vector<IGenericPoolElement*> _items;
};

}  // namespace Pooling
