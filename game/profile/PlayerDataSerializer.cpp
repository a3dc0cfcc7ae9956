#include "game/profile/PlayerDataSerializer.h"

#include <algorithm>
#include <bit>
#include <concepts>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "game/profile/PlayerDataLayouts.h"
#include "game/profile/PlayerDataStreamReader.h"

namespace Profile {

using namespace Engine::Nrbf;
using Layouts::HashSetGeneric;
using Layouts::ListGeneric;
using Layouts::ValueRecord;

namespace {

// Whether `name` is `generic` over `argument` from any library: "G`1[[Argument, Library...]]".
bool IsGenericOf(std::string_view name, std::string_view generic, std::string_view argument) {
    if (!name.starts_with(generic)) return false;
    name.remove_prefix(generic.size());
    if (!name.starts_with("[[") || !name.ends_with("]]")) return false;
    name = name.substr(2, name.size() - 4);
    size_t comma = name.find(',');
    if (name.find('[') != std::string_view::npos) return false;
    return name.substr(0, comma) == argument;
}

// .NET's bucket count for a HashSet that received `count` distinct adds one by one: 3 at the first
// add, then the next prime of the runtime's table at or above twice the count whenever it is full.
int32_t HashSetCapacity(size_t count) {
    static constexpr int32_t Primes[] = {
        3,       7,       11,      17,      23,      29,     37,      47,      59,      71,      89,
        107,     131,     163,     197,     239,     293,    353,     431,     521,     631,     761,
        919,     1103,    1327,    1597,    1931,    2333,   2801,    3371,    4049,    4861,    5839,
        7013,    8419,    10103,   12143,   14591,   17519,  21023,   25229,   30293,   36353,   43627,
        52361,   62851,   75431,   90523,   108631,  130363, 156437,  187751,  225307,  270371,  324449,
        389357,  467237,  560689,  672827,  807403,  968897, 1162687, 1395263, 1674319, 2009191, 2411033,
        2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
    auto nextPrime = [](int64_t atLeast) -> int64_t {
        for (int32_t p : Primes)
            if (p >= atLeast) return p;
        for (int64_t c = atLeast | 1;; c += 2) {  // past the table, as the runtime computes it
            bool prime = true;
            for (int64_t d = 3; d * d <= c; d += 2)
                if (c % d == 0) {
                    prime = false;
                    break;
                }
            if (prime && (c - 1) % 101 != 0) return c;
        }
    };
    if (count == 0) return 0;
    int64_t capacity = 3;
    // The set grows when an add finds it full: at counts 3, 7, 17, ...
    while (capacity < static_cast<int64_t>(count)) capacity = nextPrime(2 * capacity);
    return static_cast<int32_t>(capacity);
}

// List<T> starts at four slots and doubles.
size_t ListCapacity(size_t count) {
    return count == 0 ? 0 : std::max<size_t>(4, std::bit_ceil(count));
}

struct FieldCounter {
    size_t n = 0;
    template <class F>
    void operator()(const char*, const F&) {
        ++n;
    }
};

// The number of fields of record type R.
template <class R>
size_t FieldCount() {
    static const size_t count = [] {
        FieldCounter counter;
        const R prototype{};
        R::Fields(prototype, counter);
        return counter.n;
    }();
    return count;
}

// ---- encoding ---------------------------------------------------------------------------------

// What the graph of a record will hold, counted before it is built so that its tables are sized
// once: growing them doubles the memory a large record's save touches.
struct GraphSize {
    size_t objects = 1, values = 0, strings = 0, text = 0;

    void Text(const std::string& s) {
        ++objects;
        ++strings;
        text += s.size();
    }
    template <class F>
    void operator()(const char*, const F&) {
        ++values;  // a primitive
    }
    void operator()(const char*, const std::optional<std::string>& v) {
        ++values;
        if (v) Text(*v);
    }
    void operator()(const char*, const Engine::Color&) {
        ++values;
        ++objects;
        values += 4;
    }
    void operator()(const char*, const std::optional<StringSet>& v) {
        ++values;
        if (!v) return;
        objects += 3;  // the set, its elements and the shared comparer
        values += 4 + v->Count();
        for (const auto& item : *v) Text(item);
    }
    template <ValueRecord R>
    void operator()(const char*, const R& v) {
        ++values;
        ++objects;
        R::Fields(v, *this);
    }
    template <ValueRecord R>
    void operator()(const char*, const std::optional<std::vector<R>>& v) {
        ++values;
        if (!v) return;
        const size_t capacity = ListCapacity(v->size());
        objects += 2 + capacity;
        values += 3 + capacity + (capacity - v->size()) * FieldCount<R>();
        for (const R& item : *v) R::Fields(item, *this);
    }
};

class Encoder {
public:
    // Builds into `graph`, which is cleared first.
    Encoder(const SurrogateSelector& surrogates, Graph& graph) : _surrogates(surrogates), _graph(graph) {}

    void Build(const PlayerData& data) {
        _graph.Clear();
        GraphSize size;
        PlayerData::Fields(data, size);
        _graph.Reserve(size.objects, size.values, size.text, size.strings);
        _scratch.reserve(256);
        _graph.SetRoot(RecordObject(data, false));
    }

private:
    // Member values, pushed on the scratch stack.
    struct ValueVisitor {
        Encoder& e;
        void Push(Value v) { e._scratch.push_back(v); }
        void operator()(const char*, const int32_t& v) { Push(Value::Int32(v)); }
        void operator()(const char*, const int64_t& v) { Push(Value::Int64(v)); }
        void operator()(const char*, const bool& v) { Push(Value::Bool(v)); }
        void operator()(const char*, const std::optional<std::string>& v) {
            Push(v ? Value::Ref(e._graph.InternString(*v)) : Value::Null());
        }
        void operator()(const char*, const Engine::Color& v) { Push(Value::Ref(e.ColorObject(v))); }
        void operator()(const char*, const std::optional<StringSet>& v) {
            Push(v ? Value::Ref(e.SetObject(*v)) : Value::Null());
        }
        template <ValueRecord R>
        void operator()(const char*, const R& v) {
            Push(Value::Ref(e.RecordObject(v, true)));
        }
        template <ValueRecord R>
        void operator()(const char*, const std::optional<std::vector<R>>& v) {
            Push(v ? Value::Ref(e.ListObject(*v)) : Value::Null());
        }
    };

    // The graph's index for a layout shared across graphs.
    LayoutIndex SharedLayout(const std::shared_ptr<ClassLayout>& layout) {
        for (const auto& [known, index] : _shared)
            if (known == layout.get()) return index;
        const LayoutIndex index = _graph.AddLayout(layout);
        _shared.emplace_back(layout.get(), index);
        return index;
    }

    // The values pushed since `mark`, taken off the scratch stack. A nested record pushes its own
    // values above its parent's and takes them off once its object exists, so the values of each
    // object are contiguous.
    std::span<const Value> Since(size_t mark) const {
        return std::span<const Value>(_scratch.data() + mark, _scratch.size() - mark);
    }

    template <class R>
    ObjectIndex RecordObject(const R& record, bool valueType) {
        const LayoutIndex layout = SharedLayout(Layouts::Record<R>());
        const size_t mark = _scratch.size();
        ValueVisitor visitor{*this};
        R::Fields(record, visitor);
        const ObjectIndex object = _graph.AddClass(layout, Since(mark), valueType);
        _scratch.resize(mark);
        return object;
    }

    ObjectIndex ColorObject(const Engine::Color& color) {
        const ColorSerializationSurrogate* surrogate = _surrogates.ColorSurrogate();
        if (!surrogate) throw Engine::ArgumentError("no serialization surrogate for the colour type");
        return surrogate->GetObjectData(color, _graph);
    }

    ObjectIndex SetObject(const StringSet& set) {
        const Layouts::Collections& layouts = Layouts::Collections::Get();
        // One comparer object shared by every set, as the runtime's default comparer is.
        if (_comparer == NoObject) _comparer = _graph.AddClass(SharedLayout(layouts.comparer), {});
        const auto count = static_cast<int32_t>(set.Count());
        const Value head[] = {Value::Int32(count), Value::Ref(_comparer),
                              Value::Int32(HashSetCapacity(set.Count()))};
        if (set.Empty()) return _graph.AddClass(SharedLayout(layouts.emptySet), head);
        const size_t mark = _scratch.size();
        for (const auto& item : set) _scratch.push_back(Value::Ref(_graph.InternString(item)));
        const ObjectIndex elements = _graph.AddArray(MemberType::String(), Since(mark));
        _scratch.resize(mark);
        return _graph.AddClass(SharedLayout(layouts.set), {head[0], head[1], head[2], Value::Ref(elements)});
    }

    template <class R>
    ObjectIndex ListObject(const std::vector<R>& list) {
        const LayoutIndex layout = SharedLayout(Layouts::List<R>());
        // The items array has the list's capacity; the slots past its size hold default structs.
        const size_t mark = _scratch.size();
        const size_t capacity = ListCapacity(list.size());
        for (const auto& record : list) {
            const ObjectIndex item = RecordObject(record, true);
            _scratch.push_back(Value::Ref(item));
        }
        const R blank{};
        while (_scratch.size() - mark < capacity) {
            const ObjectIndex item = RecordObject(blank, true);
            _scratch.push_back(Value::Ref(item));
        }
        const ObjectIndex array =
            _graph.AddArray(MemberType::Class(R::TypeName, PlayerDataSerializer::LibraryName), Since(mark));
        _scratch.resize(mark);
        const auto size = static_cast<int32_t>(list.size());
        return _graph.AddClass(layout, {Value::Ref(array), Value::Int32(size), Value::Int32(size)});
    }

    const SurrogateSelector& _surrogates;
    Graph& _graph;
    std::vector<Value> _scratch;
    std::vector<std::pair<const ClassLayout*, LayoutIndex>> _shared;  // few: searched linearly
    ObjectIndex _comparer = NoObject;
};

// ---- decoding ---------------------------------------------------------------------------------

const char* TypeText(const MemberType& type) {
    switch (type.binary) {
        case BinaryType::Primitive:
            switch (type.primitive) {
                case PrimitiveType::Boolean:
                    return "Boolean";
                case PrimitiveType::Int32:
                    return "Int32";
                case PrimitiveType::Int64:
                    return "Int64";
                default:
                    return "another primitive";
            }
        case BinaryType::String:
            return "String";
        case BinaryType::Object:
            return "Object";
        case BinaryType::SystemClass:
        case BinaryType::Class:
            return "a class";
        default:
            return "an array";
    }
}

class Decoder {
public:
    Decoder(const Graph& graph, const SurrogateSelector& surrogates)
        : _graph(graph), _surrogates(surrogates), _fieldMaps(graph.LayoutCount()) {
        _members.reserve(64);  // the fields of every record type of a save file
    }

    PlayerData Root() {
        const ObjectIndex root = _graph.Root();
        if (!_graph.IsClass(root))
            throw FormatError(std::string("the stream holds ") +
                              (_graph.IsString(root) ? "a string" : "an array") + ", not " +
                              PlayerData::TypeName);
        const std::string& name = _graph.LayoutOf(root).name;
        if (name != PlayerData::TypeName)
            throw FormatError("the stream holds " + name + ", not " + PlayerData::TypeName);
        PlayerData data;
        Record(root, data);
        return data;
    }

private:
    // Which member each field of a record type reads, found by name once per layout: the entries
    // of a list share one layout, so the names are compared for the first entry only.
    struct FieldMap {
        const void* type = nullptr;  // the record type it was found for
        size_t first = 0;            // in _members: per field in visiting order, a member index or -1
    };
    template <class R>
    static const void* TypeTag() {
        static const char tag = 0;
        return &tag;
    }
    struct FieldVisitor {
        Decoder& d;
        const ClassLayout& layout;
        const ClassObject object;
        size_t first;  // the fields' members in d._members
        bool known;    // false: find them by name and note them there
        size_t field = 0;
        size_t cursor = 0;  // members usually come in field order: try the next one first
        template <class F>
        void operator()(const char* name, F& value) {
            int i;
            if (known) {
                i = d._members[first + field++];
            } else {
                i = cursor < layout.memberNames.size() && layout.memberNames[cursor] == name
                        ? static_cast<int>(cursor)
                        : layout.Find(name);
                d._members[first + field++] = i;  // by index: a nested record may grow the pool
                if (i >= 0) cursor = static_cast<size_t>(i) + 1;
            }
            if (i < 0) return;  // missing: keeps the new-record default
            if (static_cast<size_t>(i) >= object.values.size())
                throw FormatError("a class with fewer values than members");
            d.Field(layout, name, layout.memberTypes[static_cast<size_t>(i)],
                    object.values[static_cast<size_t>(i)], value);
        }
    };

    template <class R>
    void Record(ObjectIndex object, R& out) {
        const ClassObject values = _graph.Class(object);
        const ClassLayout& layout = _graph.Layout(values.layout);
        FieldMap& map = _fieldMaps[values.layout];
        if (map.type == TypeTag<R>()) {
            FieldVisitor visitor{*this, layout, values, map.first, true};
            R::Fields(out, visitor);
            return;
        }
        // The map is set once the record is read: a nested record of the same layout meanwhile
        // finds its members into a range of its own.
        const size_t first = _members.size();
        _members.resize(first + FieldCount<R>());
        FieldVisitor visitor{*this, layout, values, first, false};
        R::Fields(out, visitor);
        map = {TypeTag<R>(), first};
    }

    [[noreturn]] static void Mismatch(const ClassLayout& owner, const char* member, const MemberType& type,
                                      const char* expected) {
        throw FormatError("member " + std::string(member) + " of " + owner.name + " is " + TypeText(type) +
                          ", expected " + expected);
    }
    static void Expect(const ClassLayout& owner, const char* member, const MemberType& type,
                       PrimitiveType primitive, const char* text) {
        if (type.binary != BinaryType::Primitive || type.primitive != primitive)
            Mismatch(owner, member, type, text);
    }
    static bool IsClassType(const MemberType& type) {
        return type.binary == BinaryType::Class || type.binary == BinaryType::SystemClass ||
               type.binary == BinaryType::Object;
    }
    // The class object a member refers to, or NoObject for null.
    ObjectIndex ClassValue(const ClassLayout& owner, const char* member, const MemberType& type,
                           const Value& value, std::string_view what) {
        if (!IsClassType(type)) Mismatch(owner, member, type, "a class");
        if (value.IsNull()) return NoObject;
        if (!value.IsObject() || !_graph.IsClass(value.object()))
            throw FormatError("member " + std::string(member) + " of " + owner.name + " is not " +
                              std::string(what));
        return value.object();
    }
    // Whether `object` is a class named as record type R; a layout already read as R was checked.
    template <class R>
    bool IsRecordOf(ObjectIndex object) const {
        const LayoutIndex layout = _graph.Class(object).layout;
        return _fieldMaps[layout].type == TypeTag<R>() || _graph.Layout(layout).name == R::TypeName;
    }
    void RequireName(ObjectIndex object, const char* member, bool matches, std::string_view what) const {
        if (!matches)
            throw FormatError("member " + std::string(member) + " holds " + _graph.LayoutOf(object).name +
                              ", not " + std::string(what));
    }

    void Field(const ClassLayout& o, const char* m, const MemberType& t, const Value& v, int32_t& out) {
        Expect(o, m, t, PrimitiveType::Int32, "Int32");
        out = v.AsInt32();
    }
    void Field(const ClassLayout& o, const char* m, const MemberType& t, const Value& v, int64_t& out) {
        Expect(o, m, t, PrimitiveType::Int64, "Int64");
        out = v.AsInt64();
    }
    void Field(const ClassLayout& o, const char* m, const MemberType& t, const Value& v, bool& out) {
        Expect(o, m, t, PrimitiveType::Boolean, "Boolean");
        out = v.AsBool();
    }
    void Field(const ClassLayout& o, const char* m, const MemberType& t, const Value& v,
               std::optional<std::string>& out) {
        if (t.binary != BinaryType::String) Mismatch(o, m, t, "String");
        if (v.IsNull())
            out.reset();
        else
            out = _graph.String(v.object());
    }
    void Field(const ClassLayout& o, const char* m, const MemberType& t, const Value& v, Engine::Color& out) {
        ObjectIndex object = ClassValue(o, m, t, v, "a colour");
        if (object == NoObject) {
            out = Engine::Color();
            return;
        }
        const ColorSerializationSurrogate* surrogate = _surrogates.ColorSurrogate();
        if (!surrogate) throw FormatError("no serialization surrogate for the colour type");
        out = surrogate->SetObjectData(_graph, object);
    }
    template <ValueRecord R>
    void Field(const ClassLayout& o, const char* m, const MemberType& t, const Value& v, R& out) {
        ObjectIndex object = ClassValue(o, m, t, v, R::TypeName);
        out = R{};
        if (object == NoObject) return;  // a struct cannot be null; an older class-typed record may be
        RequireName(object, m, IsRecordOf<R>(object), R::TypeName);
        Record(object, out);
    }
    void Field(const ClassLayout& o, const char* m, const MemberType& t, const Value& v,
               std::optional<StringSet>& out) {
        ObjectIndex object = ClassValue(o, m, t, v, "a set");
        if (object == NoObject) {
            out.reset();
            return;
        }
        const ClassLayout& set = _graph.LayoutOf(object);
        RequireName(object, m, IsGenericOf(set.name, HashSetGeneric, "System.String"), "a HashSet<string>");
        const ClassObject& values = _graph.Class(object);
        out.emplace();
        for (size_t i = 0; i < set.memberNames.size(); ++i) {
            const std::string& name = set.memberNames[i];
            const MemberType& type = set.memberTypes[i];
            if (name == "Version" || name == "Capacity") {
                Expect(set, name.c_str(), type, PrimitiveType::Int32, "Int32");
            } else if (name == "Elements") {
                const Value& elements = values.values[i];
                if (elements.IsNull()) continue;
                if (!_graph.IsArray(elements.object()) ||
                    _graph.Array(elements.object()).elementType.binary != BinaryType::String)
                    throw FormatError("the elements of set " + std::string(m) + " are not strings");
                const std::span<const Value> items = _graph.Array(elements.object()).elements;
                out->Reserve(items.size());
                for (const Value& e : items)
                    if (e.IsObject()) out->Add(_graph.String(e.object()));  // null entries are dropped
            }
        }
    }
    template <ValueRecord R>
    void Field(const ClassLayout& o, const char* m, const MemberType& t, const Value& v,
               std::optional<std::vector<R>>& out) {
        ObjectIndex object = ClassValue(o, m, t, v, "a list");
        if (object == NoObject) {
            out.reset();
            return;
        }
        const ClassLayout& list = _graph.LayoutOf(object);
        RequireName(object, m, IsGenericOf(list.name, ListGeneric, R::TypeName),
                    std::string("a List<") + R::TypeName + ">");
        const ClassObject& values = _graph.Class(object);
        std::span<const Value> items;
        bool hasSize = false;
        int32_t size = 0;
        for (size_t i = 0; i < list.memberNames.size(); ++i) {
            const std::string& name = list.memberNames[i];
            const MemberType& type = list.memberTypes[i];
            if (name == "_size" || name == "_version") {
                Expect(list, name.c_str(), type, PrimitiveType::Int32, "Int32");
                if (name == "_size") {
                    hasSize = true;
                    size = values.values[i].AsInt32();
                }
            } else if (name == "_items") {
                const Value& array = values.values[i];
                if (array.IsNull()) continue;
                if (!_graph.IsArray(array.object()))
                    throw FormatError("the items of list " + std::string(m) + " are not an array");
                items = _graph.Array(array.object()).elements;
            }
        }
        const size_t available = items.size();
        if (!hasSize && available > 0) throw FormatError("list " + std::string(m) + " has no _size");
        if (size < 0) throw FormatError("list " + std::string(m) + " has a negative _size");
        if (static_cast<size_t>(size) > available)
            throw FormatError("list " + std::string(m) + " has _size " + std::to_string(size) + " but " +
                              std::to_string(available) + " items");
        out.emplace();
        out->reserve(static_cast<size_t>(size));
        for (int32_t i = 0; i < size; ++i) {
            const Value& item = items[static_cast<size_t>(i)];
            if (item.IsNull()) continue;  // an older class-typed entry may be null: dropped
            if (!item.IsObject() || !_graph.IsClass(item.object()))
                throw FormatError("an entry of list " + std::string(m) + " is not a " + R::TypeName);
            RequireName(item.object(), m, IsRecordOf<R>(item.object()), R::TypeName);
            Record(item.object(), out->emplace_back());
        }
    }

    const Graph& _graph;
    const SurrogateSelector& _surrogates;
    std::vector<FieldMap> _fieldMaps;  // by layout index
    std::vector<int> _members;
};

}  // namespace

// ---- ColorSerializationSurrogate --------------------------------------------------------------

ObjectIndex ColorSerializationSurrogate::GetObjectData(const Engine::Color& color, Graph& graph) const {
    const MemberType single = MemberType::Primitive(PrimitiveType::Single);
    LayoutIndex layout = graph.AddLayout({TypeName,
                                          PlayerDataSerializer::LibraryName,
                                          false,
                                          {"r", "g", "b", "a"},
                                          {single, single, single, single}});
    return graph.AddClass(
        layout,
        {Value::Single(color.r), Value::Single(color.g), Value::Single(color.b), Value::Single(color.a)},
        true);
}

Engine::Color ColorSerializationSurrogate::SetObjectData(const Graph& graph, ObjectIndex object) const {
    const ClassLayout& layout = graph.LayoutOf(object);
    if (layout.memberNames.size() != 4) throw FormatError("a colour needs exactly the members r, g, b and a");
    float channel[4];
    const char* names[] = {"r", "g", "b", "a"};
    for (int c = 0; c < 4; ++c) {
        int i = layout.Find(names[c]);
        if (i < 0) throw FormatError(std::string("a colour has no member ") + names[c]);
        const MemberType& type = layout.memberTypes[static_cast<size_t>(i)];
        if (type.binary != BinaryType::Primitive || type.primitive != PrimitiveType::Single)
            throw FormatError(std::string("colour member ") + names[c] + " is not a Single");
        channel[c] = graph.Class(object).values[static_cast<size_t>(i)].AsSingle();
    }
    return Engine::Color(channel[0], channel[1], channel[2], channel[3]);
}

// ---- PlayerDataSerializer ---------------------------------------------------------------------

namespace {
Graph& ScratchGraph() {
    thread_local Graph graph;
    return graph;
}
}  // namespace

PlayerData PlayerDataSerializer::Deserialize(std::span<const uint8_t> bytes) const {
    // A file in the layout this serializer writes is read straight into the record. Any other goes
    // through the graph, which tolerates what older files may differ in and says what is wrong.
    PlayerData data;
    if (!ReadPlayerDataStraight(bytes, data)) {
        // The graph is kept for the next load or save on this thread: a large record's tables
        // would otherwise be fresh memory, faulted in page by page, every time.
        Graph& graph = ScratchGraph();
        ReadGraph(bytes, graph);
        data = FromGraph(graph);
    }
    return data;
}

std::vector<uint8_t> PlayerDataSerializer::Serialize(const PlayerData& data) const {
    Graph& graph = ScratchGraph();
    Encoder(_surrogates, graph).Build(data);
    return WriteGraph(graph);
}

PlayerData PlayerDataSerializer::FromGraph(const Graph& graph) const {
    return Decoder(graph, _surrogates).Root();
}

Graph PlayerDataSerializer::ToGraph(const PlayerData& data) const {
    Graph graph;
    Encoder(_surrogates, graph).Build(data);
    return graph;
}

}  // namespace Profile
