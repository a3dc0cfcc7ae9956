#pragma once
// EnabledList: the components of one kind that an engine module steps each frame, in the order they
// were enabled (so runs repeat). A walk visits the items present when it began that are still in the
// list when their turn comes, so callbacks may enable, disable or destroy items while it runs. Walks
// reuse their storage and do not allocate once warm; they must not be nested.

#include <algorithm>
#include <vector>

namespace Engine {

template <class T>
class EnabledList {
public:
    void Add(T* item) { _items.push_back(item); }
    void Remove(T* item) { std::erase(_items, item); }
    bool Contains(const T* item) const {
        return std::find(_items.begin(), _items.end(), item) != _items.end();
    }
    const std::vector<T*>& items() const { return _items; }

    // The items as they are now, in storage kept for the next walk.
    const std::vector<T*>& Snapshot() {
        _snapshot.assign(_items.begin(), _items.end());
        return _snapshot;
    }
    template <class Fn>
    void ForEach(Fn&& fn) {
        for (T* item : Snapshot())
            if (Contains(item)) fn(*item);
    }

private:
    std::vector<T*> _items;
    std::vector<T*> _snapshot;
};

}  // namespace Engine
