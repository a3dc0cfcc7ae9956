#pragma once
// CloneMap: while a tree is copied, each original object and component to its copy.

#include <cstdint>
#include <unordered_map>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

// Original object id -> its copy, for RemapReferences.
class CloneMap {
public:
    // The copy of `original`, or `original` itself when it is not part of the copied tree.
    template <class T>
    T* Map(T* original) const {
        if (!original) return nullptr;
        auto it = _map.find(original->GetInstanceID());
        if (it == _map.end()) return original;
        return dynamic_cast<T*>(it->second);
    }
    template <class T>
    void Remap(Ref<T>& ref) const {
        if (!ref.RawUnchecked() || !ref) return;
        ref = Ref<T>(Map(ref.get()));
    }
    void Add(const SceneObject& original, SceneObject& copy) { _map[original.GetInstanceID()] = &copy; }

private:
    std::unordered_map<uint64_t, SceneObject*> _map;  // looked up only, never walked
};

}  // namespace Engine
