#pragma once
// The bytes of an MS-NRBF stream, read in order: record kinds and a cursor whose every read is
// checked against the end of the input. The graph reader is built on it, and so is any reader that
// fills its own types straight from a stream.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/serialization/NrbfGraph.h"

namespace Engine::Nrbf {

enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class BinaryArrayType : uint8_t { Single = 0, Jagged = 1, Rectangular = 2, SingleOffset = 3 };

// True when `text` is well-formed UTF-8: no overlong forms, no surrogate code points, nothing above
// U+10FFFF, no truncated sequence.
bool IsValidUtf8(std::string_view text);

// .NET's own messages for an empty input and for one that ends early.
inline constexpr const char* EmptyStreamMessage = "Attempting to deserialize an empty stream.";
inline constexpr const char* EndOfStreamMessage = "End of Stream encountered before parsing was completed.";

class StreamCursor {
public:
    explicit StreamCursor(std::span<const uint8_t> bytes)
        : _begin(bytes.data()), _p(bytes.data()), _end(bytes.data() + bytes.size()), _recordStart(_p) {}

    // Notes where the record being read starts; failures name that byte.
    void BeginRecord() { _recordStart = _p; }
    // A FormatError: `what`, at the start of the current record.
    [[noreturn]] void Fail(const std::string& what) const {
        throw FormatError(what + " at byte " + std::to_string(_recordStart - _begin));
    }
    [[noreturn]] static void EndOfStream() { throw FormatError(EndOfStreamMessage); }

    size_t Size() const { return static_cast<size_t>(_end - _begin); }
    size_t Remaining() const { return static_cast<size_t>(_end - _p); }
    size_t RecordOffset() const { return static_cast<size_t>(_recordStart - _begin); }
    const uint8_t* Position() const { return _p; }
    // Back to or past a place this cursor has been given; `p` must lie within the input.
    void Seek(const uint8_t* p) { _p = p; }

    void Need(size_t n) const {
        if (Remaining() < n) EndOfStream();
    }
    uint8_t U8() {
        Need(1);
        return *_p++;
    }
    RecordType Record() { return static_cast<RecordType>(U8()); }
    // A little-endian unsigned integer of `size` bytes (at most eight).
    uint64_t Unsigned(int size) {
        Need(static_cast<size_t>(size));
        uint64_t v = 0;
        for (int i = 0; i < size; ++i) v |= uint64_t{_p[i]} << (8 * i);
        _p += size;
        return v;
    }
    int32_t I32() {
        Need(4);
        const uint32_t v =
            uint32_t{_p[0]} | uint32_t{_p[1]} << 8 | uint32_t{_p[2]} << 16 | uint32_t{_p[3]} << 24;
        _p += 4;
        return static_cast<int32_t>(v);
    }
    int64_t I64() {
        const uint32_t low = static_cast<uint32_t>(I32());
        return static_cast<int64_t>(uint64_t{static_cast<uint32_t>(I32())} << 32 | low);
    }

    // A length-prefixed UTF-8 string (a 7-bit encoded length of at most five bytes) as a view into
    // the input. Unchecked, the text may be any bytes: for a caller that compares it to a known name.
    std::string_view LengthPrefixedView(bool checkUtf8 = true) {
        Need(1);
        uint32_t length = *_p;
        if (length < 0x80) {  // most strings are shorter than 128 bytes
            ++_p;
        } else {
            length = LongLength();
        }
        if (length > Remaining()) {
            // A length running past the end is a truncated stream, unless the claim is absurd.
            if (Size() < length) Fail("string length is larger than the stream");
            EndOfStream();
        }
        std::string_view text(reinterpret_cast<const char*>(_p), length);
        _p += length;
        if (checkUtf8 && !IsAscii(text) && !IsValidUtf8(text)) Fail("invalid UTF-8 in a string");
        return text;
    }

private:
    // Most of a save's text is short and plain; this saves those a call.
    static bool IsAscii(std::string_view text) {
        uint8_t bits = 0;
        for (char c : text) bits |= static_cast<uint8_t>(c);
        return bits < 0x80;
    }
    uint32_t LongLength() {
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            uint8_t b = U8();
            if (i == 4 && b > 0x07) Fail("bad string length");
            length |= uint32_t{b & 0x7Fu} << (7 * i);
            if (!(b & 0x80)) break;
            if (i == 4) Fail("bad string length");
        }
        return length;
    }

    const uint8_t* _begin;
    const uint8_t* _p;
    const uint8_t* _end;
    const uint8_t* _recordStart;
};

}  // namespace Engine::Nrbf
