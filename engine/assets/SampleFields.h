#pragma once
// SampleFields: sets every designer field of a record to a value other than its default, through
// its Reflect, for tests that must see each field survive (a clone, a dump). Numbers move by one
// step inside their limits, flags flip, enums take their next name, strings and lists gain an
// entry, nested records are sampled in turn; a reference field points at `owner` (its object, its
// transform or its first component of the field's type, when it has one). Asset references and
// raw data stay as they are: they need a pack.

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Engine::Assets {

class SampleVisitor {
public:
    explicit SampleVisitor(GameObject& owner) : _owner(owner) {}

    template <class T>
    void operator()(std::string_view, T& field, FieldOptions options = {}) {
        Sample(field, options);
    }

private:
    template <class T>
    void Sample(T& value, const FieldOptions& o) {
        if constexpr (std::is_same_v<T, bool>) {
            value = !value;
        } else if constexpr (std::is_arithmetic_v<T>) {
            double next = static_cast<double>(value) + 1;
            if (o.max && next > *o.max) next = static_cast<double>(value) - 1;
            if (o.min && next < *o.min) next = (*o.min + static_cast<double>(value)) / 2;
            value = static_cast<T>(next);
        } else if constexpr (NamedEnum<T>) {
            auto& names = EnumInfo<T>::Names;
            for (size_t i = 0; i < std::size(names); ++i)
                if (names[i].first == value) {
                    value = names[(i + 1) % std::size(names)].first;
                    return;
                }
        } else if constexpr (std::is_same_v<T, std::string>) {
            value += "sample";
        } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                             std::is_same_v<T, Vector4>) {
            value.x += 1;
        } else if constexpr (std::is_same_v<T, Color>) {
            value.g = value.g > 0.5f ? 0.25f : 0.75f;
        } else if constexpr (std::is_same_v<T, Quaternion>) {
            value = Quaternion::Euler(10, 20, 30) * value;
        } else if constexpr (Reflectable<T>) {
            value.Reflect(*this);
        } else {
            SampleOther(value, o);
        }
    }
    template <class T>
    void SampleOther(std::vector<T>& list, const FieldOptions& o) {
        list.emplace_back();
        Sample(list.back(), o);
    }
    template <class T>
    void SampleOther(std::optional<T>& value, const FieldOptions& o) {
        if (!value) value.emplace();
        Sample(*value, o);
    }
    template <class T>
    void SampleOther(Ref<T>& ref, const FieldOptions&) {
        if constexpr (std::is_same_v<T, GameObject>)
            ref = &_owner;
        else if constexpr (std::is_same_v<T, Transform>)
            ref = _owner.transform();
        else
            ref = _owner.GetComponent<T>();
    }
    template <class T>
    void SampleOther(T&, const FieldOptions&) {}

    GameObject& _owner;
};

template <class T>
void SampleFields(T& record, GameObject& owner) {
    if constexpr (Reflectable<T>) {
        SampleVisitor visitor(owner);
        record.Reflect(visitor);
    }
}

}  // namespace Engine::Assets
