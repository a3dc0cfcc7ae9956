#pragma once
// The class layouts of the save file as a .NET runtime declares them: the record types with their
// members in declaration order, and the runtime's HashSet<string>, its comparer and List<T>. Built
// once per process; the serializer's graphs share them and the stream reader compares against them.

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/serialization/NrbfGraph.h"
#include "game/profile/PlayerDataSerializer.h"
#include "game/profile/StringSet.h"

namespace Profile::Layouts {

using Engine::Nrbf::ClassLayout;
using Engine::Nrbf::MemberType;
using Engine::Nrbf::PrimitiveType;

// The runtime's core and collections libraries, as .NET records them for these generic types.
constexpr std::string_view CoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
constexpr const char* SystemCoreLibrary =
    "System.Core, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
constexpr std::string_view HashSetGeneric = "System.Collections.Generic.HashSet`1";
constexpr std::string_view ListGeneric = "System.Collections.Generic.List`1";
constexpr std::string_view ComparerGeneric = "System.Collections.Generic.GenericEqualityComparer`1";

inline std::string GenericName(std::string_view generic, std::string_view argument,
                               std::string_view library) {
    std::string name(generic);
    name.append("[[").append(argument).append(", ").append(library).append("]]");
    return name;
}

template <class R>
concept ValueRecord = requires(R r) {
    { R::TypeName } -> std::convertible_to<const char*>;
};

// Declared member types.
struct TypeVisitor {
    ClassLayout& layout;
    void Add(const char* name, MemberType type) {
        layout.memberNames.emplace_back(name);
        layout.memberTypes.push_back(std::move(type));
    }
    void operator()(const char* n, const int32_t&) { Add(n, MemberType::Primitive(PrimitiveType::Int32)); }
    void operator()(const char* n, const int64_t&) { Add(n, MemberType::Primitive(PrimitiveType::Int64)); }
    void operator()(const char* n, const bool&) { Add(n, MemberType::Primitive(PrimitiveType::Boolean)); }
    void operator()(const char* n, const std::optional<std::string>&) { Add(n, MemberType::String()); }
    void operator()(const char* n, const Engine::Color&) {
        Add(n, MemberType::Class(ColorSerializationSurrogate::TypeName, PlayerDataSerializer::LibraryName));
    }
    void operator()(const char* n, const std::optional<StringSet>&) {
        Add(n,
            MemberType::Class(GenericName(HashSetGeneric, "System.String", CoreLibrary), SystemCoreLibrary));
    }
    template <ValueRecord R>
    void operator()(const char* n, const R&) {
        Add(n, MemberType::Class(R::TypeName, PlayerDataSerializer::LibraryName));
    }
    template <ValueRecord R>
    void operator()(const char* n, const std::optional<std::vector<R>>&) {
        Add(n, MemberType::SystemClass(
                   GenericName(ListGeneric, R::TypeName, PlayerDataSerializer::LibraryName)));
    }
};

// Record type R: its fields as members, in their order.
template <class R>
const std::shared_ptr<ClassLayout>& Record() {
    static const std::shared_ptr<ClassLayout> layout = [] {
        auto l = std::make_shared<ClassLayout>(
            ClassLayout{R::TypeName, PlayerDataSerializer::LibraryName, false, {}, {}});
        TypeVisitor types{*l};
        const R prototype{};
        R::Fields(prototype, types);
        return l;
    }();
    return layout;
}

// List<R>: the items array (the list's capacity), its size and its version.
template <class R>
const std::shared_ptr<ClassLayout>& List() {
    static const std::shared_ptr<ClassLayout> layout = std::make_shared<ClassLayout>(ClassLayout{
        GenericName(ListGeneric, R::TypeName, PlayerDataSerializer::LibraryName),
        "",
        true,
        {"_items", "_size", "_version"},
        {MemberType::Class(std::string(R::TypeName) + "[]", PlayerDataSerializer::LibraryName),
         MemberType::Primitive(PrimitiveType::Int32), MemberType::Primitive(PrimitiveType::Int32)}});
    return layout;
}

// HashSet<string> and the default comparer that every set shares.
struct Collections {
    std::shared_ptr<ClassLayout> comparer, set, emptySet;

    static const Collections& Get() {
        static const Collections layouts = [] {
            Collections c;
            const std::string comparerName = GenericName(ComparerGeneric, "System.String", CoreLibrary);
            c.comparer = std::make_shared<ClassLayout>(ClassLayout{comparerName, "", true, {}, {}});
            // An empty set has no Elements member at all.
            c.emptySet = std::make_shared<ClassLayout>(ClassLayout{
                GenericName(HashSetGeneric, "System.String", CoreLibrary),
                SystemCoreLibrary,
                false,
                {"Version", "Comparer", "Capacity"},
                {MemberType::Primitive(PrimitiveType::Int32), MemberType::SystemClass(comparerName),
                 MemberType::Primitive(PrimitiveType::Int32)}});
            c.set = std::make_shared<ClassLayout>(*c.emptySet);
            c.set->memberNames.emplace_back("Elements");
            c.set->memberTypes.push_back(MemberType::StringArray());
            return c;
        }();
        return layouts;
    }
};

}  // namespace Profile::Layouts
