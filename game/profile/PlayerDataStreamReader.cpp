#include "game/profile/PlayerDataStreamReader.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfStream.h"
#include "game/profile/PlayerDataLayouts.h"

namespace Profile {

namespace {

using Engine::Nrbf::BinaryArrayType;
using Engine::Nrbf::BinaryType;
using Engine::Nrbf::ClassLayout;
using Engine::Nrbf::MemberType;
using Engine::Nrbf::RecordType;

// Thrown where the stream leaves the layout the straight reader knows.
struct Declined {};
[[noreturn]] void Decline() {
    throw Declined{};
}

// What an object id of the stream stands for so far.
enum class IdKind : uint8_t { Free, Pending, String, Class, Array };

class StraightReader;
struct IdEntry;
// Reads the record that a pending id names, when it comes, into the field the reference was for.
using PendingRead = void (*)(StraightReader& reader, RecordType record, int32_t id, const IdEntry& pending);

struct IdEntry {
    uint32_t generation = 0;  // an entry of an earlier load is free
    IdKind kind = IdKind::Free;
    IdKind resolvesTo = IdKind::Free;     // a pending id: what its record will be
    const ClassLayout* layout = nullptr;  // a class: its layout
    std::string_view text;                // a string: its text, in the input
    PendingRead read = nullptr;           // a pending id: how to read its record,
    void* target = nullptr;               // into which field
    int32_t size = 0;                     // the size of the list whose items it is
};

// The id tables of every load on this thread, kept so that a load allocates nothing but the
// record: entries are told apart from an earlier load's by the load's generation.
struct StraightIdTables {
    std::vector<IdEntry> positive, negative;
    std::vector<std::pair<int32_t, std::string_view>> libraries;
    uint32_t generation = 0;

    static StraightIdTables& ForThisThread() {
        thread_local StraightIdTables tables;
        return tables;
    }
    void BeginLoad() {
        libraries.clear();
        if (++generation == 0) {  // wrapped around: no old entry may pass for a current one
            positive.clear();
            negative.clear();
            generation = 1;
        }
    }
};

// Ids of a real save are small and dense; a stream with larger ones goes to the graph reader.
constexpr uint32_t MaxStraightId = 1u << 16;

class StraightReader {
public:
    StraightReader(std::span<const uint8_t> bytes, StraightIdTables& ids) : _in(bytes), _ids(ids) {
        _ids.BeginLoad();
    }

    void Read(PlayerData& out) {
        if (_in.Size() == 0 || _in.Size() > _limits.maxBytes) Decline();
        if (_in.Record() != RecordType::SerializedStreamHeader) Decline();
        const int32_t root = _in.I32();
        _in.I32();  // header id
        const int32_t major = _in.I32();
        const int32_t minor = _in.I32();
        if (major != 1 || minor != 0 || root == 0) Decline();
        // The root comes first; every other object is one it refers to, directly or not, and
        // comes after the record that refers to it.
        RecordType record = NextRecord();
        if (record != RecordType::ClassWithMembersAndTypes || _in.I32() != root) Decline();
        ReadRecord(record, root, out);
        for (;;) {
            record = NextRecord();
            if (record == RecordType::MessageEnd) break;
            const int32_t id = _in.I32();
            IdEntry& entry = Entry(id);
            if (entry.kind != IdKind::Pending) Decline();
            const IdEntry pending = entry;  // the tables may grow while it is read
            entry.kind = pending.resolvesTo;
            --_unresolved;
            pending.read(*this, record, id, pending);
        }
        if (_unresolved != 0 || _in.Remaining() != 0) Decline();
    }

private:
    // Each field of a record, read as its member's value.
    struct FieldReader {
        StraightReader& r;
        void operator()(const char*, int32_t& v) { v = r._in.I32(); }
        void operator()(const char*, int64_t& v) { v = r._in.I64(); }
        void operator()(const char*, bool& v) { v = r.Bool(); }
        void operator()(const char*, std::optional<std::string>& v) { r.String(v); }
        void operator()(const char*, Engine::Color&) { Decline(); }  // its surrogate reads it by name
        void operator()(const char*, std::optional<StringSet>& v) {
            v.reset();
            r.Refer(&ReadSet, IdKind::Class, &v);
        }
        template <Layouts::ValueRecord R>
        void operator()(const char*, R& v) {
            r.InlineRecord(v);
        }
        template <Layouts::ValueRecord R>
        void operator()(const char*, std::optional<std::vector<R>>& v) {
            v.reset();
            r.Refer(&ReadList<R>, IdKind::Class, &v);
        }
    };

    // ---- ids and libraries ------------------------------------------------------------------

    IdEntry& Entry(int32_t id) {
        const uint32_t magnitude = id < 0 ? 0u - static_cast<uint32_t>(id) : static_cast<uint32_t>(id);
        std::vector<IdEntry>& table = id < 0 ? _ids.negative : _ids.positive;
        if (magnitude >= table.size()) [[unlikely]]
            Grow(table, magnitude);
        if (magnitude == 0) Decline();
        IdEntry& entry = table[magnitude];
        if (entry.generation != _ids.generation) {
            // An earlier load's: free. The other fields are set with the kind that uses them.
            entry.generation = _ids.generation;
            entry.kind = IdKind::Free;
            entry.layout = nullptr;
        }
        return entry;
    }
    [[gnu::noinline]] static void Grow(std::vector<IdEntry>& table, uint32_t magnitude) {
        if (magnitude > MaxStraightId) Decline();
        table.resize(std::min<size_t>(std::max<size_t>(magnitude + 1, 2 * table.size()), MaxStraightId + 1));
    }
    IdEntry& Define(int32_t id, IdKind kind) {
        IdEntry& entry = Entry(id);
        if (entry.kind != IdKind::Free) Decline();
        entry.kind = kind;
        return entry;
    }

    // The next record of a value, after any library records in front of it.
    RecordType NextRecord() {
        for (;;) {
            const RecordType record = _in.Record();
            if (record != RecordType::BinaryLibrary) return record;
            const int32_t id = _in.I32();
            const std::string_view name = _in.LengthPrefixedView();
            for (const auto& library : _ids.libraries)
                if (library.first == id) Decline();
            _ids.libraries.emplace_back(id, name);
        }
    }
    void RequireLibrary(int32_t id) const {
        for (const auto& library : _ids.libraries)
            if (library.first == id) return;
        Decline();
    }

    // ---- values -----------------------------------------------------------------------------

    void Budget(size_t values) {
        _values += values;
        if (_values > _limits.maxValues) Decline();
    }
    bool Bool() {
        const uint8_t b = _in.U8();
        if (b > 1) Decline();
        return b != 0;
    }
    // An array's length; every element of an array this reader accepts takes five bytes or more.
    uint32_t Length() {
        const int32_t n = _in.I32();
        if (n < 0 || static_cast<uint64_t>(n) * 5 > _in.Remaining()) Decline();
        Budget(static_cast<size_t>(n));
        return static_cast<uint32_t>(n);
    }

    // A string defined here or one read before.
    std::string_view StringValue(RecordType record) {
        const int32_t id = _in.I32();
        if (record == RecordType::BinaryObjectString) {
            const std::string_view text = _in.LengthPrefixedView();
            Define(id, IdKind::String).text = text;
            return text;
        }
        if (record != RecordType::MemberReference) Decline();
        const IdEntry& known = Entry(id);
        if (known.kind != IdKind::String) Decline();
        return known.text;
    }
    void String(std::optional<std::string>& out) {
        const RecordType record = NextRecord();
        if (record == RecordType::ObjectNull)
            out.reset();
        else
            out.emplace(StringValue(record));
    }

    // A reference to an object still to come, noted to be read into `target` by `read`; 0 for null.
    int32_t Refer(PendingRead read, IdKind resolvesTo, void* target) {
        const RecordType record = NextRecord();
        if (record == RecordType::ObjectNull) return 0;
        if (record != RecordType::MemberReference) Decline();
        const int32_t id = _in.I32();
        IdEntry& entry = Define(id, IdKind::Pending);
        entry.resolvesTo = resolvesTo;
        entry.read = read;
        entry.target = target;
        ++_unresolved;
        return id;
    }

    // ---- class records ----------------------------------------------------------------------

    // The layout of a class record, which must be one of `candidates` exactly (names, types and
    // the class names of class-typed members; any library).
    const ClassLayout* ClassHeader(RecordType record, std::initializer_list<const ClassLayout*> candidates) {
        const ClassLayout* layout = nullptr;
        if (record == RecordType::ClassWithId) {
            const IdEntry& metadata = Entry(_in.I32());
            if (metadata.kind == IdKind::Class) layout = metadata.layout;
            if (std::find(candidates.begin(), candidates.end(), layout) == candidates.end()) Decline();
        } else {
            const bool system = record == RecordType::SystemClassWithMembersAndTypes;
            if (!system && record != RecordType::ClassWithMembersAndTypes) Decline();
            layout = MatchLayout(system, candidates);
        }
        Budget(layout->memberNames.size());
        return layout;
    }

    const ClassLayout* MatchLayout(bool system, std::initializer_list<const ClassLayout*> candidates) {
        // Compared with names the game declares, which are plain ASCII: an equal name is valid UTF-8.
        const std::string_view name = _in.LengthPrefixedView(false);
        const int32_t count = _in.I32();
        const ClassLayout* layout = nullptr;
        for (const ClassLayout* candidate : candidates)
            if (candidate->system == system && candidate->name == name &&
                static_cast<int64_t>(candidate->memberNames.size()) == count)
                layout = candidate;
        if (!layout) Decline();
        for (const std::string& member : layout->memberNames)
            if (_in.LengthPrefixedView(false) != member) Decline();
        for (const MemberType& type : layout->memberTypes)
            if (_in.U8() != static_cast<uint8_t>(type.binary)) Decline();
        for (const MemberType& type : layout->memberTypes) {
            switch (type.binary) {
                case BinaryType::Primitive:
                case BinaryType::PrimitiveArray:
                    if (_in.U8() != static_cast<uint8_t>(type.primitive)) Decline();
                    break;
                case BinaryType::SystemClass:
                    if (_in.LengthPrefixedView(false) != type.className) Decline();
                    break;
                case BinaryType::Class:
                    if (_in.LengthPrefixedView(false) != type.className) Decline();
                    RequireLibrary(_in.I32());
                    break;
                default:
                    break;
            }
        }
        if (!system) RequireLibrary(_in.I32());
        return layout;
    }

    // A record of type R under `id`, its members straight into `out`.
    template <class R>
    void ReadRecord(RecordType record, int32_t id, R& out) {
        const ClassLayout* layout = ClassHeader(record, {Layouts::Record<R>().get()});
        Define(id, IdKind::Class).layout = layout;
        FieldReader fields{*this};
        R::Fields(out, fields);
    }
    // A struct written where it is used; a null one (an older class-typed record) is a default.
    template <class R>
    void InlineRecord(R& out) {
        const RecordType record = NextRecord();
        if (record == RecordType::ObjectNull) {
            out = R{};
            return;
        }
        ReadRecord(record, _in.I32(), out);
    }

    // ---- collections ------------------------------------------------------------------------

    static void ReadSet(StraightReader& r, RecordType record, int32_t id, const IdEntry& pending) {
        auto& out = *static_cast<std::optional<StringSet>*>(pending.target);
        const Layouts::Collections& layouts = Layouts::Collections::Get();
        const ClassLayout* layout = r.ClassHeader(record, {layouts.set.get(), layouts.emptySet.get()});
        r.Entry(id).layout = layout;
        r._in.I32();  // Version
        r.Comparer();
        r._in.I32();  // Capacity
        out.emplace();
        if (layout == layouts.set.get()) r.Refer(&ReadElements, IdKind::Array, &*out);
    }

    // Every set refers to one comparer object, which has no members.
    void Comparer() {
        if (NextRecord() != RecordType::MemberReference) Decline();
        const int32_t id = _in.I32();
        IdEntry& entry = Entry(id);
        if (entry.kind == IdKind::Free) {
            entry.kind = IdKind::Pending;
            entry.resolvesTo = IdKind::Class;
            entry.read = &ReadComparer;
            ++_unresolved;
            return;
        }
        const bool pending = entry.kind == IdKind::Pending && entry.read == &ReadComparer;
        const bool read =
            entry.kind == IdKind::Class && entry.layout == Layouts::Collections::Get().comparer.get();
        if (!pending && !read) Decline();
    }
    static void ReadComparer(StraightReader& r, RecordType record, int32_t id, const IdEntry&) {
        const ClassLayout* layout = r.ClassHeader(record, {Layouts::Collections::Get().comparer.get()});
        r.Entry(id).layout = layout;
    }

    static void ReadElements(StraightReader& r, RecordType record, int32_t, const IdEntry& pending) {
        if (record != RecordType::ArraySingleString) Decline();
        StringSet& out = *static_cast<StringSet*>(pending.target);
        const uint32_t length = r.Length();
        out.Reserve(length);
        for (uint32_t i = 0; i < length; ++i) out.Add(r.StringValue(r.NextRecord()));  // repeats kept once
    }

    template <class R>
    static void ReadList(StraightReader& r, RecordType record, int32_t id, const IdEntry& pending) {
        auto& out = *static_cast<std::optional<std::vector<R>>*>(pending.target);
        const ClassLayout* layout = r.ClassHeader(record, {Layouts::List<R>().get()});
        r.Entry(id).layout = layout;
        out.emplace();
        const int32_t items = r.Refer(&ReadItems<R>, IdKind::Array, &*out);
        const int32_t size = r._in.I32();
        r._in.I32();  // _version
        if (size < 0 || (items == 0 && size > 0)) Decline();
        if (items != 0) r.Entry(items).size = size;
    }

    // The items array of a list: its capacity of structs, of which the first `size` are entries.
    template <class R>
    static void ReadItems(StraightReader& r, RecordType record, int32_t, const IdEntry& pending) {
        auto& out = *static_cast<std::vector<R>*>(pending.target);
        if (record != RecordType::BinaryArray ||
            r._in.U8() != static_cast<uint8_t>(BinaryArrayType::Single) || r._in.I32() != 1)
            Decline();
        const uint32_t length = r.Length();
        if (r._in.U8() != static_cast<uint8_t>(BinaryType::Class) ||
            r._in.LengthPrefixedView(false) != R::TypeName)
            Decline();
        r.RequireLibrary(r._in.I32());
        const auto size = static_cast<uint32_t>(pending.size);
        if (length < size) Decline();
        out.reserve(size);
        R padding;
        for (uint32_t i = 0; i < length; ++i) {
            const RecordType item = r.NextRecord();
            if (item == RecordType::ObjectNull) continue;  // an older class-typed entry may be null: dropped
            r.ReadRecord(item, r._in.I32(), i < size ? out.emplace_back() : padding);
        }
    }

    Engine::Nrbf::StreamCursor _in;
    StraightIdTables& _ids;
    const Engine::Nrbf::ReaderLimits _limits;  // the graph reader's, so that both accept the same
    size_t _values = 0;
    size_t _unresolved = 0;
};

}  // namespace

bool ReadPlayerDataStraight(std::span<const uint8_t> bytes, PlayerData& out) {
    try {
        StraightReader(bytes, StraightIdTables::ForThisThread()).Read(out);
        return true;
    } catch (const Declined&) {
    } catch (const Engine::Nrbf::FormatError&) {  // damaged: the graph reader says how
    }
    return false;
}

}  // namespace Profile
