#pragma once
// Sets one designer field of a component or record by its declared name, through its Reflect, the
// way the content loader would. Tests use it to configure components without widening their public
// surface. Throws when no field of that name takes the value.

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/assets/Reflect.h"

namespace TestSupport {

template <class U>
class FieldSetVisitor {
public:
    FieldSetVisitor(std::string_view name, U value) : _name(name), _value(std::move(value)) {}

    template <class T>
    void operator()(std::string_view field, T& target, Engine::Assets::FieldOptions = {}) {
        if (field != _name) return;
        if constexpr (std::is_assignable_v<T&, const U&>) {
            target = _value;
            _set = true;
        } else if constexpr (std::is_constructible_v<T, const U&>) {
            target = T(_value);
            _set = true;
        }
    }
    bool set() const { return _set; }

private:
    std::string_view _name;
    U _value;
    bool _set = false;
};

template <class Record, class U>
void SetField(Record& record, std::string_view name, U value) {
    FieldSetVisitor<U> visitor(name, std::move(value));
    record.Reflect(visitor);
    if (!visitor.set()) throw std::invalid_argument("no field " + std::string(name) + " takes that value");
}

}  // namespace TestSupport
