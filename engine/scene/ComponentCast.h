#pragma once
// ComponentCast<T>(c): dynamic_cast<T*>(c) for components, answered from a table once a class has
// been seen. Lookups by type (GetComponent, FindObjectOfType, the interface walks) test every
// component of every object they pass; a dynamic_cast that fails walks the class hierarchy comparing
// type names, while the table costs two loads. Each component's dynamic class gets a small index
// on its first lookup; each target type keeps, per class index, whether the class is a T and the
// offset from its Component part to its T part (fixed for a complete class). Main thread only, like
// the rest of the scene.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {

namespace detail {
// A dense index (from 0) for a dynamic class; the same class always gets the same index.
uint32_t ClassIndexOf(const std::type_info& type);

struct CastEntry {
    enum State : uint8_t { kUnknown, kNo, kYes };
    State state = kUnknown;
    std::ptrdiff_t offset = 0;  // from the Component part to the T part, in bytes
};
}  // namespace detail

template <class T>
T* ComponentCast(Component* c) {
    static_assert(std::is_class_v<T> && !std::is_const_v<T>, "ComponentCast needs a class type");
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        static std::vector<detail::CastEntry> table;
        uint32_t index = c->ClassIndex();
        if (index >= table.size()) table.resize(index + 1);
        detail::CastEntry& entry = table[index];
        if (entry.state == detail::CastEntry::kUnknown) {
            T* t = dynamic_cast<T*>(c);
            entry.state = t ? detail::CastEntry::kYes : detail::CastEntry::kNo;
            if (t) entry.offset = reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c);
            return t;
        }
        if (entry.state == detail::CastEntry::kNo) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + entry.offset);
    }
}

}  // namespace Engine
