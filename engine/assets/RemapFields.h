#pragma once
// Remapping a copied component's references through its designer-field declaration: every Ref
// field (also inside lists and nested records) that points into the copied tree is pointed at the
// copy. SPELLRAIL_CLONABLE uses it, so no component writes its references out a second time.

#include <string_view>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/Component.h"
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

// Inside a component class: Clone by the copy constructor, references remapped through Reflect.
#define SPELLRAIL_CLONABLE(Type)                                   \
    SPELLRAIL_CLONE_BY_COPY(Type)                                  \
    void RemapReferences(const ::Engine::CloneMap& map) override { \
        ::Engine::RemapReflectedRefs(*this, map);                  \
    }
// The same for a class whose Reflect names component types it only declares: the header says
// SPELLRAIL_CLONABLE_OUT_OF_LINE(Type), the source file SPELLRAIL_REMAP_REFLECTED(Type).
#define SPELLRAIL_CLONABLE_OUT_OF_LINE(Type) \
    SPELLRAIL_CLONE_BY_COPY(Type)            \
    void RemapReferences(const ::Engine::CloneMap& map) override;
#define SPELLRAIL_REMAP_REFLECTED(Type)                         \
    void Type::RemapReferences(const ::Engine::CloneMap& map) { \
        ::Engine::RemapReflectedRefs(*this, map);               \
    }
