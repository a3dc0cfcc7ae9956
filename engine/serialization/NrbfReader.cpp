#include "engine/serialization/NrbfReader.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/serialization/NrbfRecords.h"

namespace Engine::Nrbf {

namespace {

using Detail::BinaryArrayType;
using Detail::RecordType;

// A value slot whose object is referenced by id and resolved once the whole stream is read.
struct PendingReference {
    uint32_t slot;           // in the graph's value pool
    ObjectIndex owner;       // the object whose member or element the slot is
    const MemberType* type;  // as declared for that slot
    int32_t id;
    size_t offset;  // where the reference was read, for the message
};

// The objects by stream id. The ids of a .NET stream are small and dense (positive for objects,
// negative for structs written inline), so they index two tables directly; an id far beyond the
// input's size goes to a map instead, so no id makes the tables large.
class IdTable {
public:
    struct Entry {
        ObjectIndex object = NoObject;
        LayoutIndex layout = 0xFFFFFFFFu;  // for class objects: their metadata
    };

    // Sized at once for the objects that bytes of this size usually hold (one in about 16 bytes).
    explicit IdTable(size_t inputSize) : _limit(std::min<size_t>(inputSize, size_t{1} << 20)) {
        _positive.resize(std::min(_limit + 1, inputSize / 16 + 1));
        _negative.resize(_positive.size());  // a save file's structs are about as many as its objects
    }

    // False when `id` is already taken.
    bool Insert(int32_t id, Entry entry) {
        Entry* slot = Slot(id, true);
        if (slot->object != NoObject) return false;
        *slot = entry;
        return true;
    }
    const Entry* Find(int32_t id) {
        const Entry* slot = Slot(id, false);
        return slot && slot->object != NoObject ? slot : nullptr;
    }

private:
    Entry* Slot(int32_t id, bool grow) {
        const uint64_t magnitude = id < 0 ? uint64_t{0} - static_cast<uint64_t>(static_cast<int64_t>(id))
                                          : static_cast<uint64_t>(id);
        if (magnitude > _limit) {
            if (grow) return &_sparse[id];
            auto it = _sparse.find(id);
            return it == _sparse.end() ? nullptr : &it->second;
        }
        std::vector<Entry>& table = id < 0 ? _negative : _positive;
        if (magnitude >= table.size()) {
            if (!grow) return nullptr;
            table.resize(std::min<uint64_t>(std::max<uint64_t>(magnitude + 1, 2 * table.size()), _limit + 1));
        }
        return &table[magnitude];
    }

    size_t _limit;
    std::vector<Entry> _positive, _negative;
    std::unordered_map<int32_t, Entry> _sparse;
};

// Class records already read on this thread, by class name. A save file declares the same dozen
// classes every time, and a class's names and types are most of a small file's allocations, so a
// record whose bytes (and the library names its ids stand for) match one read before shares that
// layout. Layouts in graphs are copied before an edit, so a shared one never changes. Bounded, so
// hostile input cannot make it grow without end.
class LayoutCache {
public:
    struct Entry {
        std::vector<uint8_t> bytes;  // from the class name to the record's last member type
        bool system;
        std::vector<std::pair<int32_t, std::string>> libraries;  // ids in the bytes, and their names
        std::shared_ptr<ClassLayout> layout;
    };
    static LayoutCache& ForThisThread() {
        thread_local LayoutCache cache;
        return cache;
    }
    const std::vector<Entry>* Find(std::string_view name) const {
        auto it = _byName.find(name);
        return it == _byName.end() ? nullptr : &it->second;
    }
    void Add(std::string_view name, Entry entry) {
        if (_count >= MaxEntries || entry.bytes.size() > MaxBytes) return;
        ++_count;
        _byName[std::string(name)].push_back(std::move(entry));
    }

private:
    static constexpr size_t MaxEntries = 256, MaxBytes = 4096;
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<Entry>, NameHash, std::equal_to<>> _byName;
    size_t _count = 0;
};

// One record whose members or elements are still being read.
struct Frame {
    ObjectIndex object;
    uint32_t base;            // first value of the record in the graph's pool
    const MemberType* types;  // a class's member types, or an array's one element type
    bool isArray;
    uint32_t next;
    uint32_t count;
};

class Reader {
public:
    Reader(std::span<const uint8_t> bytes, const ReaderLimits& limits, Graph& graph)
        : _in(bytes), _limits(limits), _graph(graph), _ids(bytes.size()) {
        _graph.Clear();
        // A typical object takes a few dozen bytes, a value a few.
        _graph.Reserve(bytes.size() / 24, bytes.size() / 6, bytes.size());
        _frames.reserve(16);
        _pending.reserve(64);
    }

    void Read() {
        if (_in.Size() == 0) throw FormatError(EmptyStreamMessage);
        if (_in.Size() > _limits.maxBytes)
            throw FormatError("the stream is larger than the limit of " + std::to_string(_limits.maxBytes) +
                              " bytes");
        ReadHeader();
        ReadRecords();
        if (_in.Remaining() != 0) Fail("trailing bytes after the end of the message");
        // Records read inline always come after the record that holds them, so only a reference back
        // to an earlier object with values of its own can close a cycle.
        if (ResolveReferences()) RejectCycles();
        const IdTable::Entry* root = _ids.Find(_rootId);
        if (!root) throw FormatError("the root object " + std::to_string(_rootId) + " is missing");
        _graph.SetRoot(root->object);
    }

private:
    // ---- bytes ------------------------------------------------------------------------------

    [[noreturn]] void Fail(const std::string& what) const { _in.Fail(what); }
    size_t Remaining() const { return _in.Remaining(); }
    uint8_t U8() { return _in.U8(); }
    int32_t I32() { return _in.I32(); }
    // A count or length: never negative, and never more than `perItem` bytes each can fit into
    // what remains.
    uint32_t Count(const char* what, size_t perItem) {
        int32_t n = I32();
        if (n < 0) Fail(std::string("negative ") + what);
        if (perItem > 0 && static_cast<uint64_t>(n) * perItem > Remaining())
            Fail(std::string(what) + " " + std::to_string(n) + " is larger than the rest of the stream");
        return static_cast<uint32_t>(n);
    }
    void Budget(uint64_t values) {
        if (values > _limits.maxValues - _valuesUsed) Fail("too many values in the stream");
        _valuesUsed += values;
    }

    std::string_view LengthPrefixedView() { return _in.LengthPrefixedView(); }
    std::string LengthPrefixedString() { return std::string(LengthPrefixedView()); }

    // ---- records ----------------------------------------------------------------------------

    void ReadHeader() {
        _in.BeginRecord();
        if (U8() != static_cast<uint8_t>(RecordType::SerializedStreamHeader))
            Fail("the stream does not start with a serialization header");
        _rootId = I32();
        I32();  // header id: only meaningful for remoting headers
        int32_t major = I32();
        int32_t minor = I32();
        if (major != 1 || minor != 0) Fail("unsupported format version");
        if (_rootId == 0) Fail("the header names no root object");
    }

    void ReadRecords() {
        for (;;) {
            if (_frames.empty()) {
                _in.BeginRecord();
                auto type = static_cast<RecordType>(U8());
                if (type == RecordType::BinaryLibrary) {
                    ReadLibrary();
                } else if (type == RecordType::MessageEnd) {
                    return;
                } else if (IsReferenceable(type)) {
                    ReadReferenceable(type, nullptr);
                } else {
                    Fail("unexpected record " + std::to_string(static_cast<int>(type)));
                }
                continue;
            }
            Frame& frame = _frames.back();
            if (frame.next == frame.count) {
                _frames.pop_back();
                continue;
            }
            ReadSlot(frame);
        }
    }

    static bool IsReferenceable(RecordType type) {
        switch (type) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return true;
            default:
                return false;
        }
    }

    // Reads the value of the frame's next member or element.
    void ReadSlot(Frame& frame) {
        const MemberType& type = frame.isArray ? frame.types[0] : frame.types[frame.next];
        const uint32_t slot = frame.base + frame.next;
        _in.BeginRecord();
        if (type.binary == BinaryType::Primitive) {
            _graph.PoolValue(slot) = ReadPrimitive(type.primitive);
            ++frame.next;
            return;
        }
        auto record = static_cast<RecordType>(U8());
        while (record == RecordType::BinaryLibrary) {
            ReadLibrary();
            _in.BeginRecord();
            record = static_cast<RecordType>(U8());
        }
        switch (record) {
            case RecordType::ObjectNull:
                ++frame.next;
                return;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                if (!frame.isArray) Fail("a run of nulls inside a class record");
                uint32_t n = record == RecordType::ObjectNullMultiple256 ? U8() : Count("null count", 0);
                if (n == 0 || n > frame.count - frame.next) Fail("a run of nulls longer than its array");
                frame.next += n;
                return;
            }
            case RecordType::MemberReference: {
                int32_t id = I32();
                if (id == 0) Fail("a reference to object id 0");
                _pending.push_back({slot, frame.object, &type, id, _in.RecordOffset()});
                ++frame.next;
                return;
            }
            case RecordType::MemberPrimitiveTyped: {
                if (type.binary != BinaryType::Object)
                    Fail("a boxed primitive where its type does not allow one");
                uint8_t code = U8();
                if (!Detail::IsPrimitiveType(code)) Fail("bad primitive type");
                _graph.PoolValue(slot) = ReadPrimitive(static_cast<PrimitiveType>(code));
                ++frame.next;
                return;
            }
            default:
                break;
        }
        if (!IsReferenceable(record)) Fail("unexpected record " + std::to_string(static_cast<int>(record)));
        ++frame.next;  // `frame` may move when ReadReferenceable pushes a new one
        ObjectIndex object = ReadReferenceable(record, &type);
        _graph.PoolValue(slot) = Value::Ref(object);
    }

    // Reads a class, string or array record; for one that has values to read, pushes a frame. With
    // `expected`, the record is a value of that declared type and must fit it.
    ObjectIndex ReadReferenceable(RecordType record, const MemberType* expected) {
        ObjectIndex object;
        switch (record) {
            case RecordType::BinaryObjectString: {
                int32_t id = I32();
                object = _graph.AddString(LengthPrefixedView());
                Register(id, object);
                break;
            }
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                object = ReadClass(record);
                break;
            default:
                object = ReadArray(record);
                break;
        }
        if (expected && !Detail::Fits(_graph, *expected, object))
            Fail("a value that does not match its declared type");
        return object;
    }

    ObjectIndex ReadClass(RecordType record) {
        int32_t id = I32();
        LayoutIndex layout;
        if (record == RecordType::ClassWithId) {
            int32_t metadataId = I32();
            const IdTable::Entry* metadata = _ids.Find(metadataId);
            if (!metadata || !_graph.IsClass(metadata->object))
                Fail("class metadata " + std::to_string(metadataId) + " is not defined");
            layout = metadata->layout;
        } else {
            layout = ReadLayout(record == RecordType::SystemClassWithMembersAndTypes);
        }
        const ClassLayout& shape = _graph.Layout(layout);
        const size_t members = shape.memberNames.size();
        Budget(members);
        // .NET gives the objects it writes inline (structs) negative ids; keeping the mark lets a
        // graph be written back in the same shape.
        ObjectIndex object = _graph.AddClass(layout, members, id < 0);
        Register(id, object, layout);
        Push(object, shape.memberTypes.data(), false, static_cast<uint32_t>(members));
        return object;
    }

    LayoutIndex ReadLayout(bool system) {
        const uint8_t* start = _in.Position();
        const std::string_view name = LengthPrefixedView();
        LayoutCache& cache = LayoutCache::ForThisThread();
        if (const auto* known = cache.Find(name))
            for (const auto& entry : *known)
                if (Matches(entry, start, system)) {
                    _in.Seek(start + entry.bytes.size());
                    return _graph.AddLayout(entry.layout);
                }
        _libraryIds.clear();
        ClassLayout layout;
        layout.system = system;
        layout.name = name;
        // Each member takes at least a one-byte name length and a one-byte type.
        uint32_t count = Count("member count", 2);
        layout.memberNames.reserve(count);          // no reallocation: `seen` points into it
        std::unordered_set<std::string_view> seen;  // only for classes too large to search in place
        for (uint32_t i = 0; i < count; ++i) {
            layout.memberNames.push_back(LengthPrefixedString());
            const std::string& member = layout.memberNames.back();
            const bool repeated = count <= 64
                                      ? std::find(layout.memberNames.begin(), layout.memberNames.end() - 1,
                                                  member) != layout.memberNames.end() - 1
                                      : !seen.insert(member).second;
            if (repeated) Fail("member '" + member + "' is declared twice");
        }
        _in.Need(count);
        layout.memberTypes.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            uint8_t code = U8();
            if (code > static_cast<uint8_t>(BinaryType::PrimitiveArray)) Fail("bad member type");
            layout.memberTypes[i].binary = static_cast<BinaryType>(code);
        }
        for (auto& type : layout.memberTypes) ReadAdditionalInfo(type, true);
        if (!system) layout.library = LibraryName(LayoutLibraryId());
        auto shared = std::make_shared<ClassLayout>(std::move(layout));
        LayoutCache::Entry entry{std::vector<uint8_t>(start, _in.Position()), system, {}, shared};
        for (int32_t id : _libraryIds) entry.libraries.emplace_back(id, _libraries.find(id)->second);
        cache.Add(shared->name, std::move(entry));
        return _graph.AddLayout(std::move(shared));
    }

    // Whether a cached class record is the one at `start`: the same bytes, and its library ids
    // naming the same libraries in this stream.
    bool Matches(const LayoutCache::Entry& entry, const uint8_t* start, bool system) const {
        if (entry.system != system ||
            static_cast<size_t>(_in.Position() - start) + _in.Remaining() < entry.bytes.size() ||
            std::memcmp(start, entry.bytes.data(), entry.bytes.size()) != 0)
            return false;
        for (const auto& [id, name] : entry.libraries) {
            auto it = _libraries.find(id);
            if (it == _libraries.end() || it->second != name) return false;
        }
        return true;
    }

    // A library id read inside a class record, noted for the layout cache.
    int32_t LayoutLibraryId() {
        const int32_t id = I32();
        _libraryIds.push_back(id);
        return id;
    }

    void ReadAdditionalInfo(MemberType& type, bool inLayout = false) {
        switch (type.binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                uint8_t code = U8();
                if (!Detail::IsPrimitiveType(code)) Fail("bad primitive type");
                type.primitive = static_cast<PrimitiveType>(code);
                break;
            }
            case BinaryType::SystemClass:
                type.className = LengthPrefixedString();
                break;
            case BinaryType::Class:
                type.className = LengthPrefixedString();
                type.library = LibraryName(inLayout ? LayoutLibraryId() : I32());
                break;
            default:
                break;
        }
    }

    ObjectIndex ReadArray(RecordType record) {
        int32_t id = I32();
        MemberType elementType;
        uint32_t length;
        if (record == RecordType::BinaryArray) {
            auto shape = static_cast<BinaryArrayType>(U8());
            if (shape != BinaryArrayType::Single && shape != BinaryArrayType::SingleOffset)
                Fail("only single-dimension arrays are supported");
            if (I32() != 1) Fail("only arrays of rank 1 are supported");
            length = Count("array length", 0);
            if (shape == BinaryArrayType::SingleOffset && I32() != 0)
                Fail("only arrays based at 0 are supported");
            uint8_t code = U8();
            if (code > static_cast<uint8_t>(BinaryType::PrimitiveArray)) Fail("bad element type");
            elementType.binary = static_cast<BinaryType>(code);
            ReadAdditionalInfo(elementType);
        } else {
            length = Count("array length", 0);
            if (record == RecordType::ArraySinglePrimitive) {
                uint8_t code = U8();
                if (!Detail::IsPrimitiveType(code)) Fail("bad primitive type");
                elementType = MemberType::Primitive(static_cast<PrimitiveType>(code));
            } else {
                elementType =
                    record == RecordType::ArraySingleString ? MemberType::String() : MemberType::Object();
            }
        }
        const bool primitive = elementType.binary == BinaryType::Primitive;
        // Primitive elements take at least a byte each (a fixed size for most); any other element at
        // least a byte too, unless it is part of a run of nulls, which the value budget bounds.
        if (primitive) {
            int size = Detail::FixedSize(elementType.primitive);
            if (uint64_t{length} * static_cast<uint64_t>(size > 0 ? size : 1) > Remaining())
                Fail("array length " + std::to_string(length) + " is larger than the rest of the stream");
        }
        Budget(length);
        ObjectIndex object = _graph.AddArray(std::move(elementType), length);
        Register(id, object);
        const MemberType& element = _graph.Array(object).elementType;
        const uint32_t first = _graph.FirstValue(object);
        if (primitive) {
            for (uint32_t i = 0; i < length; ++i)
                _graph.PoolValue(first + i) = ReadPrimitive(element.primitive);
        } else {
            Push(object, &element, true, length);
        }
        return object;
    }

    void ReadLibrary() {
        int32_t id = I32();
        if (!_libraries.emplace(id, LengthPrefixedView()).second)
            Fail("library id " + std::to_string(id) + " is defined twice");
    }
    std::string_view LibraryName(int32_t id) {
        auto it = _libraries.find(id);
        if (it == _libraries.end()) Fail("library " + std::to_string(id) + " is not defined");
        return it->second;
    }

    Value ReadPrimitive(PrimitiveType type) {
        switch (type) {
            case PrimitiveType::Boolean: {
                uint8_t b = U8();
                if (b > 1) Fail("bad boolean value");
                return Value::Bool(b != 0);
            }
            case PrimitiveType::Char:
                return Value::Bits(type, ReadChar());
            case PrimitiveType::Decimal: {
                std::string text = LengthPrefixedString();
                if (!IsDecimalText(text)) Fail("bad decimal value");
                return Value::Bits(type, _graph.AddDecimalText(std::move(text)));
            }
            case PrimitiveType::SByte:
                return Value::Bits(type, static_cast<uint64_t>(int64_t{static_cast<int8_t>(U8())}));
            case PrimitiveType::Int16:
                return Value::Bits(type,
                                   static_cast<uint64_t>(int64_t{static_cast<int16_t>(_in.Unsigned(2))}));
            case PrimitiveType::Int32:
                return Value::Bits(type,
                                   static_cast<uint64_t>(int64_t{static_cast<int32_t>(_in.Unsigned(4))}));
            default: {
                int size = Detail::FixedSize(type);
                if (size == 0) Fail("bad primitive type");
                return Value::Bits(type, _in.Unsigned(size));
            }
        }
    }

    // A char is one UTF-16 code unit, written as its UTF-8 form.
    uint64_t ReadChar() {
        uint8_t lead = U8();
        if (lead < 0x80) return lead;
        int extra = lead >= 0xC2 && lead <= 0xDF ? 1 : (lead >= 0xE0 && lead <= 0xEF ? 2 : 0);
        if (extra == 0) Fail("bad char value");
        _in.Need(static_cast<size_t>(extra));
        const uint8_t* p = _in.Position();
        std::string_view sequence(reinterpret_cast<const char*>(p - 1), static_cast<size_t>(extra + 1));
        if (!Detail::IsValidUtf8(sequence)) Fail("bad char value");
        uint32_t cp = lead & (extra == 1 ? 0x1Fu : 0x0Fu);
        for (int i = 0; i < extra; ++i) cp = (cp << 6) | (p[i] & 0x3Fu);
        _in.Seek(p + extra);
        return cp;
    }

    static bool IsDecimalText(const std::string& text) {
        if (text.empty() || text.size() > 40) return false;
        bool digit = false;
        for (size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c >= '0' && c <= '9')
                digit = true;
            else if (!(c == '.' || (c == '-' && i == 0)))
                return false;
        }
        return digit;
    }

    // ---- objects ----------------------------------------------------------------------------

    void Register(int32_t id, ObjectIndex object, LayoutIndex layout = 0xFFFFFFFFu) {
        if (id == 0) Fail("object id 0");
        if (!_ids.Insert(id, {object, layout})) Fail("object id " + std::to_string(id) + " is defined twice");
    }

    void Push(ObjectIndex object, const MemberType* types, bool isArray, uint32_t count) {
        if (count == 0) return;
        if (_frames.size() >= _limits.maxDepth) Fail("records nested too deeply");
        _frames.push_back({object, _graph.FirstValue(object), types, isArray, 0, count});
    }

    // True when a reference points back to an object that has values.
    bool ResolveReferences() {
        bool backwards = false;
        for (const auto& ref : _pending) {
            const IdTable::Entry* target = _ids.Find(ref.id);
            if (!target)
                throw FormatError("a reference to undefined object id " + std::to_string(ref.id) +
                                  " at byte " + std::to_string(ref.offset));
            const MemberType& type = *ref.type;
            if (!Detail::Fits(_graph, type, target->object))
                throw FormatError("a reference at byte " + std::to_string(ref.offset) +
                                  " to an object that does not match its declared type");
            _graph.PoolValue(ref.slot) = Value::Ref(target->object);
            backwards |= target->object <= ref.owner && !_graph.Values(target->object).empty();
        }
        return backwards;
    }

    // Depth-first over every reference with an explicit stack; an edge back to an object still on
    // the stack closes a cycle.
    void RejectCycles() const {
        enum : uint8_t { Unvisited, OnStack, Done };
        std::vector<uint8_t> state(_graph.ObjectCount(), Unvisited);
        struct Step {
            ObjectIndex object;
            const Value* next;
            const Value* end;
        };
        std::vector<Step> stack;
        auto push = [&](ObjectIndex object) {
            state[object] = OnStack;
            const std::span<const Value> values = _graph.Values(object);
            stack.push_back({object, values.data(), values.data() + values.size()});
        };
        for (ObjectIndex start = 0; start < _graph.ObjectCount(); ++start) {
            if (state[start] != Unvisited) continue;
            push(start);
            while (!stack.empty()) {
                Step& top = stack.back();
                while (top.next != top.end && !top.next->IsObject()) ++top.next;
                if (top.next == top.end) {
                    state[top.object] = Done;
                    stack.pop_back();
                    continue;
                }
                const ObjectIndex target = (top.next++)->object();
                if (state[target] == OnStack)
                    throw FormatError("the object graph contains a reference cycle");
                if (state[target] == Unvisited) push(target);
            }
        }
    }

    StreamCursor _in;
    ReaderLimits _limits;
    uint64_t _valuesUsed = 0;
    int32_t _rootId = 0;
    Graph& _graph;
    IdTable _ids;
    std::unordered_map<int32_t, std::string_view> _libraries;  // names are views into the input
    std::vector<Frame> _frames;
    std::vector<PendingReference> _pending;
    std::vector<int32_t> _libraryIds;  // of the class record being read
};

}  // namespace

Graph ReadGraph(std::span<const uint8_t> bytes, const ReaderLimits& limits) {
    Graph graph;
    ReadGraph(bytes, graph, limits);
    return graph;
}

void ReadGraph(std::span<const uint8_t> bytes, Graph& graph, const ReaderLimits& limits) {
    Reader(bytes, limits, graph).Read();
}

}  // namespace Engine::Nrbf
