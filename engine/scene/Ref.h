#pragma once
// Ref<T>: a weak handle to a GameObject or a component. It reads as empty from the moment Destroy is
// called on its target (or on the target's object or an ancestor), even though the memory lives on
// until the end of the frame. Keep a Ref for anything that can outlive its target; raw pointers are
// for the duration of one call.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/scene/SceneObject.h"

namespace Engine {

namespace detail {
[[noreturn]] void ThrowMissingObject(uint64_t id);
}

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : _ptr(other.RawUnchecked()), _id(other.id()), _slot(other.slot()) {}

    // The target, or nullptr once it has been destroyed.
    T* get() const { return _ptr && detail::LiveObjects().Alive(_slot, _id) ? _ptr : nullptr; }
    // Dereferencing an empty handle throws MissingObjectError.
    T* operator->() const {
        T* p = get();
        if (!p) detail::ThrowMissingObject(_id);
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    // Id of the object this handle was made for (0 for a null handle); stays after destruction.
    uint64_t id() const { return _id; }
    void Reset() { *this = Ref(); }

    bool operator==(const Ref& o) const { return _id == o._id; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // For conversions and remapping only; may be dangling.
    T* RawUnchecked() const { return _ptr; }
    uint32_t slot() const { return _slot; }

private:
    void Assign(T* target) {
        if (!target) return;
        const SceneObject* so = target;
        _ptr = target;
        _id = so->GetInstanceID();
        _slot = so->LiveSlot();
    }
    T* _ptr = nullptr;
    uint64_t _id = 0;
    uint32_t _slot = detail::LiveTable::kNoSlot;
};

template <class T>
Ref<T> MakeRef(T* target) {
    return Ref<T>(target);
}

}  // namespace Engine
