/*
 * Turns an object graph into one byte stream, starting from the root. A queue holds the objects
 * whose own records are still due, and a stack of frames tracks the values being written, so
 * nesting needs no recursion. Ids come from one counter shared by objects, value types and
 * libraries, and a queued object has its id before its record is written, which lets references
 * point forward. The first record of a class layout carries its names and types, and later ones
 * point back to it. Mismatches found on the way throw ArgumentError, and the partial output goes
 * with the writer.
 */
#include "engine/serialization/NrbfWriter.h"

#include <deque>
#include <string>
#include <unordered_map>

#include "engine/core/Errors.h"
#include "engine/serialization/NrbfRecords.h"

namespace Engine::Nrbf {

namespace {

using Detail::RecordType;

// Deeper inline nesting than any real graph has; guards against value-type objects that contain
// each other.
constexpr size_t MaxInlineDepth = 64;

// Good for a single Write: the call moves the buffer out and leaves the id tables filled. The
// graph is held by reference and must outlive the writer.
class Writer {
public:
    // Both tables are indexed directly by the graph's own object and layout indices. Zero can mean
    // "not assigned" because ids start at 1.
    explicit Writer(const Graph& graph)
        : _graph(graph), _ids(graph.ObjectCount(), 0), _layoutMetadata(graph.LayoutCount(), 0) {}

    std::vector<uint8_t> Write() {
        const ObjectIndex root = _graph.Root();
        if (root >= _graph.ObjectCount()) throw ArgumentError("NRBF writer: the graph has no root");
        _out.reserve(EstimatedSize());
        Record(RecordType::SerializedStreamHeader);
        I32(1);   // root id
        I32(-1);  // header id
        I32(1);   // major version
        I32(0);   // minor version
        // This has to be the first id taken, so that the root gets the 1 already promised in the
        // header. Setting it here also makes a cycle back to the root come out as a reference, not
        // as a second record.
        _ids[root] = _nextId++;
        _queue.push_back(root);
        // Writing one object may queue more. The loop still ends, since an object is queued only
        // at the moment its id changes from 0.
        while (!_queue.empty()) {
            ObjectIndex object = _queue.front();
            _queue.pop_front();
            WriteRecordAndValues(object, _ids[object]);
        }
        Record(RecordType::MessageEnd);
        // The buffer is a member, so without the move the return would copy it.
        return std::move(_out);
    }

private:
    // Position in an object whose values are partly written; `next` is the index of the value to
    // write next.
    struct Frame {
        ObjectIndex object;
        uint32_t next;
    };

    // Room for the whole stream at once, so that a large graph's output is not copied as it grows:
    // each value takes at most nine bytes, each record header a few more, and class records their
    // names.
    size_t EstimatedSize() const {
        // This only sizes the reservation, so a low guess costs a reallocation and never
        // correctness.
        size_t size = 64 + 16 * _graph.ObjectCount() + 9 * _graph.ValueCount() + _graph.TextSize();
        for (LayoutIndex l = 0; l < _graph.LayoutCount(); ++l) {
            const ClassLayout& layout = _graph.Layout(l);
            size += layout.name.size() + layout.library.size() + 8 * layout.memberNames.size();
            for (const auto& name : layout.memberNames) size += name.size();
            for (const auto& type : layout.memberTypes) size += type.className.size() + type.library.size();
        }
        return size;
    }

    // ---- bytes ------------------------------------------------------------------------------

    void Record(RecordType type) { _out.push_back(static_cast<uint8_t>(type)); }
    void U8(uint8_t b) { _out.push_back(b); }
    // Low byte first: 0x0102 in four bytes goes out as 02 01 00 00.
    void Unsigned(uint64_t v, int size) {
        for (int i = 0; i < size; ++i) _out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void I32(int32_t v) { Unsigned(static_cast<uint32_t>(v), 4); }
    // The length goes out seven bits at a time, lowest first, with the high bit set on every byte
    // but the last. A length of 300 becomes AC 02, and an empty string still writes one zero byte
    // because the loop tests at its end. The size limit keeps the fifth byte at 0x07 or less, the
    // most StreamCursor accepts.
    void LengthPrefixedString(std::string_view text) {
        if (!Detail::IsValidUtf8(text)) throw ArgumentError("NRBF writer: a string is not valid UTF-8");
        if (text.size() > 0x7FFFFFFFu) throw ArgumentError("NRBF writer: a string is too long");
        uint32_t n = static_cast<uint32_t>(text.size());
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            U8(n ? (b | 0x80) : b);
        } while (n);
        _out.insert(_out.end(), text.begin(), text.end());
    }

    // The type check matters because the raw bytes carry no type of their own: a mismatch would
    // write the wrong number of bytes and shift all that follows.
    void Primitive(PrimitiveType type, const Value& value) {
        if (!value.IsPrimitive() || value.primitive() != type)
            throw ArgumentError("NRBF writer: a value does not match its primitive type");
        switch (type) {
            case PrimitiveType::Boolean:
                U8(value.AsBool() ? 1 : 0);
                return;
            case PrimitiveType::Char: {
                uint64_t cp = value.bits();
                // Half of a surrogate pair has no UTF-8 form, and anything above 0xFFFF would need
                // two UTF-16 units.
                if (cp > 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                    throw ArgumentError("NRBF writer: a char is not a single UTF-16 unit");
                if (cp < 0x80) {
                    U8(static_cast<uint8_t>(cp));
                } else if (cp < 0x800) {
                    U8(static_cast<uint8_t>(0xC0 | (cp >> 6)));
                    U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
                } else {
                    // Three bytes carry 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
                    U8(static_cast<uint8_t>(0xE0 | (cp >> 12)));
                    U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
                    U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
                }
                return;
            }
            case PrimitiveType::Decimal:
                // Here the value's bits are not the number; they are what the graph needs to look
                // up the decimal's text.
                LengthPrefixedString(_graph.DecimalText(value.bits()));
                return;
            default:
                Unsigned(value.bits(), Detail::FixedSize(type));
                return;
        }
    }

    // ---- records ----------------------------------------------------------------------------

    int32_t NextId() {
        // Checked before the increment, which would otherwise overflow. It also keeps every id
        // small enough to negate for value types.
        if (_nextId == INT32_MAX) throw ArgumentError("NRBF writer: too many objects");
        return _nextId++;
    }

    // The id of a library, defining it first if this is its first use.
    int32_t Library(const std::string& name) {
        auto it = _libraries.find(name);
        if (it != _libraries.end()) return it->second;
        // The definition is a record of its own and goes out at once, so this may be called only
        // between records, never after a class or array header has begun.
        int32_t id = NextId();
        Record(RecordType::BinaryLibrary);
        I32(id);
        LengthPrefixedString(name);
        _libraries.emplace(name, id);
        return id;
    }

    // Follows the type code with what that type needs: a primitive's code, a class name, or a
    // class name and library id. The `at` lookup relies on the caller having passed the library to
    // Library() before starting the record; otherwise it throws std::out_of_range.
    void AdditionalInfo(const MemberType& type) {
        switch (type.binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                U8(static_cast<uint8_t>(type.primitive));
                break;
            case BinaryType::SystemClass:
                LengthPrefixedString(type.className);
                break;
            case BinaryType::Class:
                LengthPrefixedString(type.className);
                I32(_libraries.at(type.library));
                break;
            default:
                break;
        }
    }

    // Writes the record of `object` under `id` and then its values, with every value-type object
    // inside it inline, without recursion.
    void WriteRecordAndValues(ObjectIndex object, int32_t id) {
        // A string or a primitive array is complete after this call and pushes no frame, so the
        // loop below does not run for it.
        BeginRecord(object, id);
        while (!_frames.empty()) {
            Frame& frame = _frames.back();
            const std::span<const Value> values = _graph.Values(frame.object);
            // When an inline object is finished, popping it resumes its container, whose `next`
            // already points past it.
            if (frame.next == values.size()) {
                _frames.pop_back();
                continue;
            }
            const bool isArray = _graph.IsArray(frame.object);
            const MemberType& type = isArray ? _graph.Array(frame.object).elementType
                                             : _graph.LayoutOf(frame.object).memberTypes[frame.next];
            const Value& value = values[frame.next];
            // Only array elements are gathered into runs; a null class member gets a record of its
            // own in WriteValue. For null, null, null, x the run is 3, one record is written and
            // `next` lands on x.
            if (isArray && value.IsNull()) {
                uint32_t run = 1;
                while (frame.next + run < values.size() && values[frame.next + run].IsNull()) ++run;
                frame.next += run;
                NullRun(run);
                continue;
            }
            ++frame.next;  // before WriteValue, which may push a frame and move this one
            WriteValue(type, value);
        }
    }

    // Picks the shortest form: one null takes one byte, 255 take two, and 256 no longer fit the
    // count byte and take five.
    void NullRun(uint32_t run) {
        if (run == 1) {
            Record(RecordType::ObjectNull);
        } else if (run < 256) {
            Record(RecordType::ObjectNullMultiple256);
            U8(static_cast<uint8_t>(run));
        } else {
            Record(RecordType::ObjectNullMultiple);
            I32(static_cast<int32_t>(run));
        }
    }

    void WriteValue(const MemberType& type, const Value& value) {
        // A declared primitive goes out bare, without a record kind, since the class metadata
        // already gives its type. This test must come before the ones below, which all write a
        // record kind first.
        if (type.binary == BinaryType::Primitive) {
            Primitive(type.primitive, value);
            return;
        }
        if (value.IsNull()) {
            Record(RecordType::ObjectNull);
            return;
        }
        if (value.IsPrimitive()) {
            if (type.binary != BinaryType::Object)
                throw ArgumentError("NRBF writer: a primitive where its declared type does not allow one");
            // In an Object slot the value has to name its own type, so an Int32 here takes six
            // bytes: record kind, type code and four of data.
            Record(RecordType::MemberPrimitiveTyped);
            U8(static_cast<uint8_t>(value.primitive()));
            Primitive(value.primitive(), value);
            return;
        }
        const ObjectIndex target = value.object();
        // The index must be checked before Fits uses it to look into the graph.
        if (target >= _graph.ObjectCount()) throw ArgumentError("NRBF writer: a reference outside the graph");
        if (!Detail::Fits(_graph, type, target))
            throw ArgumentError("NRBF writer: a value does not match its declared type");
        if (_graph.IsString(target)) {
            if (_ids[target] != 0) {
                Reference(_ids[target]);
            } else {
                // The id is stored before the record is written, so the next use of the same
                // string becomes a reference.
                _ids[target] = NextId();
                BeginRecord(target, _ids[target]);
            }
            return;
        }
        if (_graph.IsClass(target) && _graph.Class(target).valueType) {
            // The count includes the outer object, so at most 63 value types can nest inside it.
            // Without the limit, a value type that contains itself would push frames until memory
            // ran out.
            if (_frames.size() >= MaxInlineDepth)
                throw ArgumentError("NRBF writer: value types nested too deeply");
            // The negative id is not kept in _ids, so a value-type object reached twice is written
            // out twice, each time under a new id.
            BeginRecord(target, -NextId());
            return;
        }
        // The target's record comes later, from the queue; only the reference is written here.
        // Queueing on first sight is what gives records their first-referenced order.
        if (_ids[target] == 0) {
            _ids[target] = NextId();
            _queue.push_back(target);
        }
        Reference(_ids[target]);
    }

    void Reference(int32_t id) {
        Record(RecordType::MemberReference);
        I32(id);
    }

    // Writes the record header of `object`; pushes a frame for its values, or writes them at once
    // for a primitive array.
    void BeginRecord(ObjectIndex object, int32_t id) {
        switch (_graph.KindOf(object)) {
            case Graph::Kind::String:
                Record(RecordType::BinaryObjectString);
                I32(id);
                LengthPrefixedString(_graph.String(object));
                return;
            case Graph::Kind::Class:
                BeginClass(object, id);
                return;
            case Graph::Kind::Array:
                BeginArray(object, id);
                return;
        }
    }

    void BeginClass(ObjectIndex object, int32_t id) {
        const ClassObject& cls = _graph.Class(object);
        const ClassLayout& layout = _graph.Layout(cls.layout);
        // WriteRecordAndValues indexes memberTypes by value position, so the three counts must
        // agree before a frame is pushed.
        if (cls.values.size() != layout.memberNames.size() ||
            layout.memberTypes.size() != layout.memberNames.size())
            throw ArgumentError("NRBF writer: class '" + layout.name +
                                "' has values that do not match its members");
        int32_t& metadata = _layoutMetadata[cls.layout];
        if (metadata != 0) {
            Record(RecordType::ClassWithId);
            I32(id);
            I32(metadata);
        } else {
            // Libraries the record names must be defined before it starts.
            int32_t library = layout.system ? 0 : Library(layout.library);
            // AdditionalInfo looks these libraries up in the middle of the record, when it is too
            // late to define them.
            for (const auto& type : layout.memberTypes)
                if (type.binary == BinaryType::Class) Library(type.library);
            Record(layout.system ? RecordType::SystemClassWithMembersAndTypes
                                 : RecordType::ClassWithMembersAndTypes);
            I32(id);
            LengthPrefixedString(layout.name);
            I32(static_cast<int32_t>(layout.memberNames.size()));
            for (const auto& name : layout.memberNames) LengthPrefixedString(name);
            // All type codes come first and then all the additional info, in the same member
            // order, so the two loops cannot be merged.
            for (const auto& type : layout.memberTypes) U8(static_cast<uint8_t>(type.binary));
            for (const auto& type : layout.memberTypes) AdditionalInfo(type);
            if (!layout.system) I32(library);
            // The id may be negative when the first object of this layout is a value type. Later
            // records then point at that negative id, which is why the test above is against zero
            // and not for a positive number.
            metadata = id;
        }
        _frames.push_back({object, 0});
    }

    void BeginArray(ObjectIndex object, int32_t id) {
        const ArrayObject& array = _graph.Array(object);
        const MemberType& element = array.elementType;
        const auto length = static_cast<int32_t>(array.elements.size());
        switch (element.binary) {
            case BinaryType::String:
                Record(RecordType::ArraySingleString);
                I32(id);
                I32(length);
                break;
            case BinaryType::Object:
                Record(RecordType::ArraySingleObject);
                I32(id);
                I32(length);
                break;
            case BinaryType::Primitive:
                Record(RecordType::ArraySinglePrimitive);
                I32(id);
                I32(length);
                U8(static_cast<uint8_t>(element.primitive));
                // Elements are packed with no record kinds between them, so they are written here
                // and no frame is pushed.
                for (const auto& v : array.elements) Primitive(element.primitive, v);
                return;
            default:
                // Element types without a record kind of their own, such as classes and nested
                // arrays, use the general array record. Its library must be defined before that
                // record begins.
                if (element.binary == BinaryType::Class) Library(element.library);
                Record(RecordType::BinaryArray);
                I32(id);
                U8(static_cast<uint8_t>(Detail::BinaryArrayType::Single));
                I32(1);  // rank
                I32(length);
                U8(static_cast<uint8_t>(element.binary));
                AdditionalInfo(element);
                break;
        }
        _frames.push_back({object, 0});
    }

    const Graph& _graph;
    std::vector<uint8_t> _out;
    std::vector<int32_t> _ids;             // of reference objects and strings; 0 until assigned
    std::vector<int32_t> _layoutMetadata;  // id of the record that declared each layout; 0 until then
    std::unordered_map<std::string, int32_t> _libraries;
    std::deque<ObjectIndex> _queue;
    std::vector<Frame> _frames;
    int32_t _nextId = 1;
};

}  // namespace

// Each call has its own writer, so ids start again at 1 for every stream.
std::vector<uint8_t> WriteGraph(const Graph& graph) {
    return Writer(graph).Write();
}

}  // namespace Engine::Nrbf
