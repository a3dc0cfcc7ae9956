#pragma once
// A neutral object graph of the MS-NRBF binary serialization format (the format of .NET's
// BinaryFormatter): class objects with named, typed members, strings and single-dimension arrays.
// The reader produces one and the writer consumes one; callers map it to and from their own types.
// Nothing here knows any game type, and nothing is ever created because of a type name: names are
// only data that the caller compares.

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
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

// A class object as the graph hands it out: its layout and one value per member, in order.
struct ClassObject {
    LayoutIndex layout = 0;
    // Written inline where it is used rather than referenced (a .NET struct); the writer gives it a
    // negative id as the runtime does.
    bool valueType = false;
    std::span<const Value> values;
};

struct ArrayObject {
    const MemberType& elementType;
    std::span<const Value> elements;
};

// Objects live in flat tables and all member and element values in one pool, so building or
// reading a graph costs a few allocations rather than several per object. Views (spans, layout
// references) stay valid until the next object is added.
class Graph {
public:
    enum class Kind : uint8_t { Class, String, Array };

    Graph() = default;
    // A copy shares the layouts until one side edits them.
    Graph(const Graph&) = default;
    Graph& operator=(const Graph&) = default;
    Graph(Graph&&) noexcept = default;
    Graph& operator=(Graph&&) noexcept = default;

    // ---- building ----
    // A layout, or one shared with other graphs (not copied; copied on the first MutableLayout).
    LayoutIndex AddLayout(ClassLayout layout);
    LayoutIndex AddLayout(std::shared_ptr<ClassLayout> layout);
    ObjectIndex AddClass(LayoutIndex layout, std::span<const Value> values, bool valueType = false);
    ObjectIndex AddClass(LayoutIndex layout, std::initializer_list<Value> values, bool valueType = false) {
        return AddClass(layout, std::span<const Value>(values.begin(), values.size()), valueType);
    }
    ObjectIndex AddString(std::string_view text);
    ObjectIndex AddArray(MemberType elementType, std::span<const Value> elements);
    ObjectIndex AddArray(MemberType elementType, std::initializer_list<Value> elements) {
        return AddArray(std::move(elementType), std::span<const Value>(elements.begin(), elements.size()));
    }
    // Objects whose `count` values are all null, to be filled through MutableValues.
    ObjectIndex AddClass(LayoutIndex layout, size_t count, bool valueType);
    ObjectIndex AddArray(MemberType elementType, size_t count);
    // The same text as one shared string object (as the runtime shares an interned string).
    ObjectIndex InternString(std::string_view text);
    uint64_t AddDecimalText(std::string text);
    void SetRoot(ObjectIndex root) { _root = root; }
    // Room for what a graph will hold, so that building it never grows a table; `strings` are
    // those to be interned.
    void Reserve(size_t objects, size_t values, size_t textBytes = 0, size_t strings = 0);
    // Empty again, keeping the room the tables have, for a graph built over and over.
    void Clear();

    // ---- reading ----
    ObjectIndex Root() const { return _root; }
    size_t ObjectCount() const { return _nodes.size(); }
    size_t ValueCount() const { return _values.size(); }
    size_t TextSize() const { return _text.size(); }  // every string's text, in bytes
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
    ClassObject Class(ObjectIndex object) const;
    // Valid until the next string is added.
    std::string_view String(ObjectIndex object) const;
    ArrayObject Array(ObjectIndex object) const;
    const ClassLayout& Layout(LayoutIndex layout) const { return *_layouts.at(layout); }
    const ClassLayout& LayoutOf(ObjectIndex object) const { return Layout(Class(object).layout); }
    size_t LayoutCount() const { return _layouts.size(); }
    // Text of a decimal primitive (Value::bits() is its index).
    const std::string& DecimalText(uint64_t index) const { return _decimals.at(index); }
    // Members of a class or elements of an array; empty for a string.
    std::span<const Value> Values(ObjectIndex object) const;

    // ---- editing (the reader fills values as it goes; tools and tests edit graphs) ----
    std::span<Value> MutableValues(ObjectIndex object);
    // Gives a class or array a new set of values (its count may change).
    void SetValues(ObjectIndex object, std::span<const Value> values);
    ClassLayout& MutableLayout(LayoutIndex layout);
    // Where the values of a class or array start in the pool, and a pool slot; slots stay put as
    // the graph grows, references to them do not.
    uint32_t FirstValue(ObjectIndex object) const { return _nodes.at(object).first; }
    Value& PoolValue(uint32_t slot) { return _values[slot]; }

private:
    struct Node {
        Kind kind;
        bool valueType;
        uint32_t aux;    // layout (class) or element type (array) index
        uint32_t first;  // first value in the pool; for a string, where its text starts
        uint32_t count;  // number of values; for a string, the size of its text
    };
    const Node& NodeOf(ObjectIndex object, Kind kind, const char* what) const;
    void RehashInterned(size_t slots);
    uint32_t AppendValues(std::span<const Value> values);

    std::vector<Node> _nodes;
    std::vector<Value> _values;
    std::vector<std::shared_ptr<ClassLayout>> _layouts;
    // Every string's text, one after another: a graph holds many short strings, and one buffer
    // costs a few allocations where a string each would cost one per string.
    std::string_view Text(const Node& string) const {
        return std::string_view(_text.data() + string.first, string.count);
    }
    std::string _text;
    std::deque<MemberType> _elementTypes;  // a deque: readers hold references while arrays are added
    std::vector<std::string> _decimals;
    // Open addressing over object indices of interned strings; NoObject marks a free slot.
    std::vector<ObjectIndex> _interned;
    size_t _internedCount = 0;
    ObjectIndex _root = NoObject;
};

}  // namespace Engine::Nrbf
