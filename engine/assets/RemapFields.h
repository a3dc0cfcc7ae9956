#pragma once
// Remapping a copied component's references through its designer-field declaration: every Ref
// field (also inside lists and nested records) that points into the copied tree is pointed at the
// copy. A component whose references are all designer fields implements RemapReferences with
// SPELLRAIL_REMAP_REFLECTED_REFS and needs no hand-written list.

#include <string_view>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/scene/Instantiate.h"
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

template <class T>
void RemapReflectedRefs(T& component, const CloneMap& map) {
    RemapVisitor visitor(map);
    component.Reflect(visitor);
}

}  // namespace Engine

// Inside a component class with a Reflect: Clone by copy, references remapped by the field list.
#define SPELLRAIL_CLONABLE_REFLECTED(Type)                         \
    SPELLRAIL_CLONABLE(Type)                                       \
    void RemapReferences(const ::Engine::CloneMap& map) override { \
        ::Engine::RemapReflectedRefs(*this, map);                  \
    }
