#pragma once
// The designer-field declaration. A component or data record lists its designer fields once, with
// their names as the game's design writes them, in a member template:
//
//   template <class V> void Reflect(V& v) {
//       v("_completionReward", _completionReward, {.min = 0});
//       v("_sceneName", _sceneName, {.required = true, .nonEmpty = true});
//   }
//
// Every tool that needs the fields is a visitor: the content loader (DataReader), the dump used by
// tests and inspectors (FieldDump). A visitor is called as v(name, field) or v(name, field, options).
//
// In the data the key of a field is its name without the "_" or "m_" prefix and with a lower-case
// first word: "_completionReward" -> "completionReward", "m_LevelAmbientSFX" -> "levelAmbientSFX",
// "LevelsToUnlock" -> "levelsToUnlock", "m_SFX" -> "sfx".
//
// Enums are written by name. Give an enum its names once:
//   template <> struct Engine::Assets::EnumInfo<ElementType> {
//       static constexpr std::string_view What = "element";
//       static constexpr std::pair<ElementType, std::string_view> Names[] = {{ElementType::Water, "Water"},
//       ...};
//   };

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Engine::Assets {

// What a field demands of its data. Unset fields keep the value the record was constructed with
// (the design's default) unless `required`.
struct FieldOptions {
    bool required = false;      // missing is an error (fields whose default breaks play)
    std::optional<double> min;  // numbers: smallest allowed value
    std::optional<double> max;  // numbers: largest allowed value
    bool positive = false;      // numbers: must be above 0 (a health, a size that divides)
    bool nonEmpty = false;      // strings, lists and references: must not be empty / none
};

// Data key of a field name (see above).
std::string DataKey(std::string_view fieldName);

// A visitor that does nothing; used to detect records.
struct NullVisitor {
    template <class T>
    void operator()(std::string_view, T&, FieldOptions = {}) {}
};

template <class T>
concept Reflectable = requires(T& t, NullVisitor& v) {
    t.Reflect(v);
};

template <class E>
struct EnumInfo;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumInfo<E>::What;
    EnumInfo<E>::Names;
};

// Name of an enum value ("" for a value without a name).
template <NamedEnum E>
std::string_view EnumName(E value) {
    for (auto& [v, name] : EnumInfo<E>::Names)
        if (v == value) return name;
    return {};
}

// Value of an enum name; nullopt for an unknown name. Names match exactly.
template <NamedEnum E>
std::optional<E> EnumValue(std::string_view name) {
    for (auto& [v, n] : EnumInfo<E>::Names)
        if (n == name) return v;
    return std::nullopt;
}

// Short class name of T for messages ("LevelData" for Data::Levels::LevelData), demangled once.
std::string ShortTypeName(const char* mangled);
template <class T>
const std::string& TypeNameOf() {
    static const std::string name = ShortTypeName(typeid(T).name());
    return name;
}

}  // namespace Engine::Assets
