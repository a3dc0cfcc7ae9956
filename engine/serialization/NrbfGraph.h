#pragma once
// A neutral object graph of the MS-NRBF binary serialization format (the format of .NET's
// BinaryFormatter): class objects with named, typed members, strings and single-dimension arrays.
// The reader produces one and the writer consumes one; callers map it to and from their own types.
// Nothing here knows any game type, and nothing is ever created because of a type name: names are
// only data that the caller compares.

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Errors.h"

namespace Engine::Nrbf {

// A stream that is not a well-formed graph, or a graph that breaks one of the reader's limits.
struct FormatError : DataError {
    using DataError::DataError;
};

enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// How a member or an array element is declared in the stream.
enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,  // a class of the runtime's core library, named
    Class = 4,        // a class of a named library
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// The declared type of a member or of an array's elements.
struct MemberType {
    BinaryType binary = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  // for Primitive and PrimitiveArray
    std::string className;                           // for SystemClass and Class
    std::string library;                             // for Class

    static MemberType Primitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
    static MemberType String() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
    static MemberType Object() { return {BinaryType::Object, PrimitiveType::Int32, {}, {}}; }
    static MemberType StringArray() { return {BinaryType::StringArray, PrimitiveType::Int32, {}, {}}; }
    static MemberType SystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}};
    }
    static MemberType Class(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(library)};
    }
    bool operator==(const MemberType&) const = default;
};

// Index of an object in its graph.
using ObjectIndex = uint32_t;
inline constexpr ObjectIndex NoObject = 0xFFFFFFFFu;

// A member or element value: null, a primitive, or a reference to an object of the same graph.
class Value {
public:
    enum class Kind : uint8_t { Null, Primitive, Object };

    Value() = default;
    static Value Null() { return {}; }
    static Value Ref(ObjectIndex object) {
        Value v;
        v._kind = Kind::Object;
        v._object = object;
        return v;
    }
    static Value Bool(bool b) { return Bits(PrimitiveType::Boolean, b ? 1 : 0); }
    static Value Int32(int32_t i) { return Bits(PrimitiveType::Int32, static_cast<uint64_t>(int64_t{i})); }
    static Value Int64(int64_t i) { return Bits(PrimitiveType::Int64, static_cast<uint64_t>(i)); }
    static Value Single(float f);
    static Value Double(double d);
    // Any primitive from its raw bits: integers sign- or zero-extended, floats as their IEEE bits,
    // a char as its UTF-16 code unit, a decimal as the index of its text in the graph.
    static Value Bits(PrimitiveType type, uint64_t bits) {
        Value v;
        v._kind = Kind::Primitive;
        v._primitive = type;
        v._bits = bits;
        return v;
    }

    Kind kind() const { return _kind; }
    bool IsNull() const { return _kind == Kind::Null; }
    bool IsPrimitive() const { return _kind == Kind::Primitive; }
    bool IsObject() const { return _kind == Kind::Object; }
    PrimitiveType primitive() const { return _primitive; }
    ObjectIndex object() const { return _kind == Kind::Object ? _object : NoObject; }
    uint64_t bits() const { return _bits; }

    bool AsBool() const { return _bits != 0; }
    int32_t AsInt32() const { return static_cast<int32_t>(_bits); }
    int64_t AsInt64() const { return static_cast<int64_t>(_bits); }
    float AsSingle() const;
    double AsDouble() const;

    bool operator==(const Value&) const = default;

private:
    Kind _kind = Kind::Null;
    PrimitiveType _primitive = PrimitiveType::Int32;
    ObjectIndex _object = NoObject;
    uint64_t _bits = 0;
};

// The shape of a class as a class record declares it; objects of one class share it.
struct ClassLayout {
    std::string name;
    std::string library;  // empty for system classes
    bool system = false;  // declared by a system-class record (the core library, no library id)
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;

    // Index of the member called `name`, or -1.
    int Find(std::string_view member) const;
};

using LayoutIndex = uint32_t;

struct ClassObject {
    LayoutIndex layout = 0;
    std::vector<Value> values;  // one per member of the layout, in its order
    // Written inline where it is used rather than referenced (a .NET struct); the writer gives it a
    // negative id as the runtime does.
    bool valueType = false;
};

struct ArrayObject {
    MemberType elementType;
    std::vector<Value> elements;
};

class Graph {
public:
    enum class Kind : uint8_t { Class, String, Array };

    // Building. Layouts are shared by every object that uses them.
    LayoutIndex AddLayout(ClassLayout layout);
    ObjectIndex AddClass(LayoutIndex layout, std::vector<Value> values, bool valueType = false);
    ObjectIndex AddString(std::string text);
    ObjectIndex AddArray(MemberType elementType, std::vector<Value> elements);
    // The same text as one shared string object (as the runtime shares an interned string).
    ObjectIndex InternString(std::string_view text);
    void SetRoot(ObjectIndex root) { _root = root; }

    // Reading.
    ObjectIndex Root() const { return _root; }
    size_t ObjectCount() const { return _nodes.size(); }
    Kind KindOf(ObjectIndex object) const { return _nodes.at(object).kind; }
    bool IsClass(ObjectIndex object) const {
        return object < _nodes.size() && _nodes[object].kind == Kind::Class;
    }
    bool IsString(ObjectIndex object) const {
        return object < _nodes.size() && _nodes[object].kind == Kind::String;
    }
    bool IsArray(ObjectIndex object) const {
        return object < _nodes.size() && _nodes[object].kind == Kind::Array;
    }
    // Each throws FormatError when the object is of another kind.
    const ClassObject& Class(ObjectIndex object) const;
    const std::string& String(ObjectIndex object) const;
    const ArrayObject& Array(ObjectIndex object) const;
    const ClassLayout& Layout(LayoutIndex layout) const { return _layouts.at(layout); }
    const ClassLayout& LayoutOf(ObjectIndex object) const { return _layouts.at(Class(object).layout); }
    size_t LayoutCount() const { return _layouts.size(); }
    // Text of a decimal primitive (Value::bits() is its index).
    const std::string& DecimalText(uint64_t index) const { return _decimals.at(index); }
    uint64_t AddDecimalText(std::string text);

    // Mutable access for the reader, which fills values as it goes, and for tools that edit a graph.
    ClassObject& MutableClass(ObjectIndex object) { return _classes.at(_nodes.at(object).slot); }
    ClassLayout& MutableLayout(LayoutIndex layout) { return _layouts.at(layout); }
    ArrayObject& MutableArray(ObjectIndex object) { return _arrays.at(_nodes.at(object).slot); }

    void Reserve(size_t objects);

private:
    struct Node {
        Kind kind;
        uint32_t slot;  // index into the vector of its kind
    };
    std::vector<Node> _nodes;
    // Deques: the reader holds references to a layout's member types and an array's element type
    // while it adds further layouts and arrays.
    std::deque<ClassLayout> _layouts;
    std::vector<ClassObject> _classes;
    std::vector<std::string> _strings;
    std::deque<ArrayObject> _arrays;
    std::vector<std::string> _decimals;
    std::unordered_map<std::string, ObjectIndex> _interned;
    ObjectIndex _root = NoObject;
};

}  // namespace Engine::Nrbf
