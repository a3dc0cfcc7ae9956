#pragma once
// Remapping a copied component's references through its designer-field declaration: every Ref
// field (also inside lists and nested records) that points into the copied tree is pointed at the
// copy. SPELLRAIL_CLONABLE uses it, so no component writes its references out a second time.

#include <string_view>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/Ref.h"

namespace Engine {

class RemapVisitor {
public:
    explicit RemapVisitor(const CloneMap& map) : _map(map) {}

    template <class T>
    void operator()(std::string_view, T& field, Assets::FieldOptions = {}) {
        Remap(field);
    }

private:
    template <class T>
    void Remap(Ref<T>& ref) {
        _map.Remap(ref);
    }
    template <class T>
    void Remap(std::vector<T>& list) {
        for (auto& item : list) Remap(item);
    }
    template <Assets::Reflectable T>
    void Remap(T& record) {
        record.Reflect(*this);
    }
    template <class T>
    void Remap(T&) {}

    const CloneMap& _map;
};

// Remaps the reflected references of `component`; a type without a Reflect has none.
template <class T>
void RemapReflectedRefs(T& component, const CloneMap& map) {
    if constexpr (Assets::Reflectable<T>) {
        RemapVisitor visitor(map);
        component.Reflect(visitor);
    }
}

}  // namespace Engine
