/*
 * Checks the serializer for .NET BinaryFormatter (NRBF) streams from both sides: what the writer
 * emits must read back unchanged, and what the reader refuses must fail with the expected error.
 * Valid input comes from a graph built in memory and passed through WriteGraph, from a captured
 * hex stream, or from records assembled by hand. ReadGraph turns the bytes back into a graph, and
 * the tests look members up by name from the root down. Malformed streams are kept in a table that
 * pairs the bytes with a fragment of the message they must produce. The remaining tests cover
 * reader limits, reuse of a graph, repeated class records and graphs the writer must refuse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"

using namespace Engine;
using namespace Engine::Nrbf;

namespace {

using Bytes = std::vector<uint8_t>;

// Builds streams byte by byte, for inputs our writer would never produce.
struct StreamBuilder {
    // The stream so far. Each call appends here and returns the same builder, so the order of a
    // chain is the order of the bytes. Reading b at the end of a chain copies it, which is why a
    // chain on a temporary builder can be returned or stored.
    Bytes b;
    StreamBuilder& U8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    // Writes the low byte first, as the format requires on any host. The cast to unsigned makes
    // the shifts work on the plain bit pattern, so -1 becomes FF FF FF FF and 1 becomes 01 00 00
    // 00.
    StreamBuilder& I32(int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    StreamBuilder& Raw(std::string_view s) {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // Writes the byte length in groups of seven bits, lowest group first, with the high bit set
    // while more groups follow. A length of 300 gives 0xAC 0x02: 300 & 0x7F is 0x2C with the high
    // bit added, then 300 >> 7 is 2. The do loop runs once even for an empty string, which still
    // needs its single 0 length byte.
    StreamBuilder& Str(std::string_view s) {
        size_t n = s.size();
        do {
            uint8_t x = n & 0x7F;
            n >>= 7;
            b.push_back(n ? (x | 0x80) : x);
        } while (n);
        return Raw(s);
    }
    // Record 0 carries the root id, a header id of -1, then major version 1 and minor version 0.
    // The root defaults to 1, so a stream built on the default needs an object with id 1.
    StreamBuilder& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    // Record 12 binds an id to a library name. The class helpers below name library 2 without
    // defining it, so a valid stream calls this first.
    StreamBuilder& Library(int32_t id, std::string_view name = "Lib") { return U8(12).I32(id).Str(name); }
    // A class record of library 2 whose members are all Int32 or all of one non-primitive kind.
    StreamBuilder& ClassInt32(int32_t id, std::string_view name, std::vector<std::string> members) {
        // The order is fixed by record 5: id, class name, member count, the member names, the
        // kinds of all members, the extra type details of all members, and last the library id.
        // Kind 0 means primitive and detail 8 means Int32. The member values are not written here;
        // the caller appends them right after.
        U8(5).I32(id).Str(name).I32(static_cast<int32_t>(members.size()));
        for (auto& m : members) Str(m);
        for (size_t i = 0; i < members.size(); ++i) U8(0);
        for (size_t i = 0; i < members.size(); ++i) U8(8);
        return I32(2);
    }
    StreamBuilder& ClassOf(int32_t id, std::string_view name, std::vector<std::string> members,
                           uint8_t binaryType) {
        // Only kind 4, a class from a library, gets its details here: a class name and a library
        // id for each member. Kinds 1 (string) and 2 (object) have none. Kinds 0, 3 and 7 need
        // details this helper does not write, so a record made with them would be misread from
        // that point on.
        U8(5).I32(id).Str(name).I32(static_cast<int32_t>(members.size()));
        for (auto& m : members) Str(m);
        for (size_t i = 0; i < members.size(); ++i) U8(binaryType);
        if (binaryType == 4)
            for (size_t i = 0; i < members.size(); ++i) Str("Inner").I32(2);
        return I32(2);
    }
    // Record 11 ends the message; the reader treats any byte after it as an error.
    StreamBuilder& End() { return U8(11); }
};

// A graph with every kind of record the writer emits.
Graph SampleGraph() {
    Graph g;
    const std::string lib = "Sample, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    // A layout lists the class name, library, system flag, member names and member types. Names
    // and types are parallel lists, and the values given to AddClass follow the same order, so a
    // member must be added at the same position in all three.
    LayoutIndex point = g.AddLayout(
        {"Geo.Point",
         lib,
         false,
         {"x", "y"},
         {MemberType::Primitive(PrimitiveType::Single), MemberType::Primitive(PrimitiveType::Single)}});
    // A system class has no library of its own, hence the empty name together with the flag set to
    // true.
    LayoutIndex bag =
        g.AddLayout({"System.Bag", "", true, {"count"}, {MemberType::Primitive(PrimitiveType::Int32)}});
    LayoutIndex root =
        g.AddLayout({"Geo.Shape",
                     lib,
                     false,
                     {"b",      "u8",     "c",   "d",    "f",      "i16",   "i32",   "i64",   "s8",
                      "ts",     "dt",     "u16", "u32",  "u64",    "dec",   "name",  "alias", "none",
                      "origin", "corner", "bag", "tags", "points", "bytes", "things"},
                     {MemberType::Primitive(PrimitiveType::Boolean),
                      MemberType::Primitive(PrimitiveType::Byte),
                      MemberType::Primitive(PrimitiveType::Char),
                      MemberType::Primitive(PrimitiveType::Double),
                      MemberType::Primitive(PrimitiveType::Single),
                      MemberType::Primitive(PrimitiveType::Int16),
                      MemberType::Primitive(PrimitiveType::Int32),
                      MemberType::Primitive(PrimitiveType::Int64),
                      MemberType::Primitive(PrimitiveType::SByte),
                      MemberType::Primitive(PrimitiveType::TimeSpan),
                      MemberType::Primitive(PrimitiveType::DateTime),
                      MemberType::Primitive(PrimitiveType::UInt16),
                      MemberType::Primitive(PrimitiveType::UInt32),
                      MemberType::Primitive(PrimitiveType::UInt64),
                      MemberType::Primitive(PrimitiveType::Decimal),
                      MemberType::String(),
                      MemberType::String(),
                      MemberType::String(),
                      MemberType::Class("Geo.Point", lib),
                      MemberType::Class("Geo.Point", lib),
                      MemberType::SystemClass("System.Bag"),
                      MemberType::StringArray(),
                      MemberType::Class("Geo.Point[]", lib),
                      MemberType{BinaryType::PrimitiveArray, PrimitiveType::Byte, {}, {}},
                      MemberType{BinaryType::ObjectArray}}});
    // The last argument marks the object as a value type. The round-trip test checks that the mark
    // survives on "corner".
    auto pt = [&](float x, float y) { return g.AddClass(point, {Value::Single(x), Value::Single(y)}, true); };
    // Mixes two-byte characters with a four-byte one, so the length prefix has to count bytes and
    // not characters. The one index is used for "name", "alias", an element of tags and an element
    // of things, which gives the writer a shared object to refer back to.
    ObjectIndex name = g.InternString("Ünïcødé 😀");
    std::vector<Value> tags = {Value::Ref(g.InternString("a")), Value::Null(), Value::Ref(name)};
    // The tags hold null runs of length 1, 2 and 300, separated by strings. The format has a
    // record for one null, a run record with a one-byte count and another with a four-byte count,
    // and 300 does not fit in one byte. The total is 3 + 2 + 1 + 300 = 306 elements.
    for (int i = 0; i < 2; ++i) tags.push_back(Value::Null());
    tags.push_back(Value::Ref(g.InternString("b")));
    for (int i = 0; i < 300; ++i) tags.push_back(Value::Null());
    std::vector<Value> points = {Value::Ref(pt(1, 2)), Value::Ref(pt(3, 4)), Value::Ref(pt(0, 0))};
    // The values are evaluated before AddClass is entered, so the nested points, bag and arrays
    // are in the graph before the shape that refers to them. Signed values narrower than 64 bits
    // are passed sign-extended, and the decimal is stored as text behind an index, so "-12.50" can
    // keep its final zero.
    ObjectIndex shape = g.AddClass(
        root,
        {Value::Bool(true),
         Value::Bits(PrimitiveType::Byte, 200),
         Value::Bits(PrimitiveType::Char, 0x4E2D),
         Value::Double(-2.5),
         Value::Single(0.25f),
         Value::Bits(PrimitiveType::Int16, static_cast<uint64_t>(-3)),
         Value::Int32(-123456),
         Value::Int64(INT64_MIN),
         Value::Bits(PrimitiveType::SByte, static_cast<uint64_t>(-7)),
         Value::Bits(PrimitiveType::TimeSpan, 10000000),
         Value::Bits(PrimitiveType::DateTime, 0x48D0F1A2B3C4D5E6ull),
         Value::Bits(PrimitiveType::UInt16, 65535),
         Value::Bits(PrimitiveType::UInt32, 4000000000u),
         Value::Bits(PrimitiveType::UInt64, UINT64_MAX),
         Value::Bits(PrimitiveType::Decimal, g.AddDecimalText("-12.50")),
         Value::Ref(name),
         Value::Ref(name),
         Value::Null(),
         Value::Ref(pt(5, 6)),
         Value::Ref(pt(7, 8)),
         Value::Ref(g.AddClass(bag, {Value::Int32(9)})),
         Value::Ref(g.AddArray(MemberType::String(), tags)),
         Value::Ref(g.AddArray(MemberType::Class("Geo.Point", lib), points)),
         Value::Ref(g.AddArray(MemberType::Primitive(PrimitiveType::Byte),
                               {Value::Bits(PrimitiveType::Byte, 1), Value::Bits(PrimitiveType::Byte, 2)})),
         Value::Ref(g.AddArray(MemberType::Object(),
                               {Value::Int32(5), Value::Ref(name), Value::Null(), Value::Bool(false)}))});
    g.SetRoot(shape);
    return g;
}

// Finds the member's position in the object's layout and reads the value at that same position,
// since values are stored in layout order. The name has to be one that the layout declares.
const Value& Member(const Graph& g, ObjectIndex object, std::string_view name) {
    int i = g.LayoutOf(object).Find(name);
    EXPECT_GE(i, 0) << name;
    const auto values = g.Class(object).values;
    EXPECT_LT(static_cast<size_t>(i), values.size());
    return values[static_cast<size_t>(i)];
}

// Writes the sample graph, reads it back and compares it member by member, then writes the result
// again. Comparing against literals rather than against the first graph means the expected values
// stay visible here.
TEST(Nrbf, RoundTripKeepsEveryKindOfValue) {
    Graph original = SampleGraph();
    Bytes bytes = WriteGraph(original);
    Graph g = ReadGraph(bytes);
    ObjectIndex root = g.Root();
    EXPECT_EQ(g.LayoutOf(root).name, "Geo.Shape");
    EXPECT_EQ(g.LayoutOf(root).library, "Sample, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_TRUE(Member(g, root, "b").AsBool());
    EXPECT_EQ(Member(g, root, "u8").bits(), 200u);
    EXPECT_EQ(Member(g, root, "c").bits(), 0x4E2Du);
    EXPECT_EQ(Member(g, root, "d").AsDouble(), -2.5);
    EXPECT_EQ(Member(g, root, "f").AsSingle(), 0.25f);
    // The raw bits are compared as a signed 64-bit number, so this holds only if the reader
    // sign-extends the two bytes of an Int16. Zero-extending FD FF would give 65533 instead of -3.
    EXPECT_EQ(static_cast<int64_t>(Member(g, root, "i16").bits()), -3);
    EXPECT_EQ(Member(g, root, "i32").AsInt32(), -123456);
    EXPECT_EQ(Member(g, root, "i64").AsInt64(), INT64_MIN);
    EXPECT_EQ(Member(g, root, "u64").bits(), UINT64_MAX);
    // The bits of a decimal are a handle into the graph that holds it, not a number, so the text
    // has to be fetched from the graph that was read.
    EXPECT_EQ(g.DecimalText(Member(g, root, "dec").bits()), "-12.50");
    EXPECT_EQ(g.String(Member(g, root, "name").object()), "Ünïcødé 😀");
    // One string object, written once and referenced the second time.
    EXPECT_EQ(Member(g, root, "name").object(), Member(g, root, "alias").object());
    EXPECT_TRUE(Member(g, root, "none").IsNull());
    ObjectIndex corner = Member(g, root, "corner").object();
    EXPECT_TRUE(g.Class(corner).valueType);
    EXPECT_EQ(Member(g, corner, "y").AsSingle(), 8.0f);
    EXPECT_TRUE(g.LayoutOf(Member(g, root, "bag").object()).system);

    const auto& tags = g.Array(Member(g, root, "tags").object()).elements;
    // An assertion that stops the test, because the lines below index up to element 305.
    ASSERT_EQ(tags.size(), 306u);
    EXPECT_EQ(g.String(tags[0].object()), "a");
    EXPECT_TRUE(tags[1].IsNull());
    // Compares object identity, not text: the string inside the array must be the very object that
    // the "name" member refers to.
    EXPECT_EQ(tags[2].object(), Member(g, root, "name").object());
    EXPECT_TRUE(tags[3].IsNull() && tags[4].IsNull());
    EXPECT_EQ(g.String(tags[5].object()), "b");
    EXPECT_TRUE(tags[305].IsNull());
    const auto& points = g.Array(Member(g, root, "points").object()).elements;
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(Member(g, points[1].object(), "x").AsSingle(), 3.0f);
    const auto& things = g.Array(Member(g, root, "things").object()).elements;
    // The array only declares its elements as objects, so the Int32 and Boolean types have to be
    // stored with the elements themselves to come back as they were.
    EXPECT_EQ(things[0], Value::Int32(5));
    EXPECT_EQ(things[3], Value::Bool(false));
    EXPECT_EQ(g.Array(Member(g, root, "bytes").object()).elements[1].bits(), 2u);

    // Reading and writing again reproduces the stream byte for byte.
    EXPECT_EQ(WriteGraph(g), bytes);
}

// A stream written by a real BinaryFormatter: a class with primitives and strings, a nested struct,
// a HashSet<string> and a List<struct>. Struct objects carry negative ids; "KnifeHand" is both a field
// and an element of the set.
const char* const BinaryFormatterSampleHex =
    "0001000000ffffffff01000000000000000c02000000404e72626650726f62652c2056657273696f6e3d302e302e302e302c"
    "2043756c747572653d6e65757472616c2c205075626c69634b6579546f6b656e3d6e756c6c0c030000004e53797374656d2e"
    "436f72652c2056657273696f6e3d342e302e302e302c2043756c747572653d6e65757472616c2c205075626c69634b657954"
    "6f6b656e3d6237376135633536313933346530383905010000000c50726f62652e53616d706c65080000000756657273696f"
    "6e0c536f667443757272656e63790d536f756e6444697361626c65641353656c6563746564526967687448616e6449641253"
    "656c65637465644c65667448616e6449640a5261746555734461746110556e6c6f636b656448616e647349647309536b696e"
    "4461746173000000010104040308090116446174612e5261746555732e526174655573446174610200000082015379737465"
    "6d2e436f6c6c656374696f6e732e47656e657269632e4861736853657460315b5b53797374656d2e537472696e672c206d73"
    "636f726c69622c2056657273696f6e3d342e302e302e302c2043756c747572653d6e65757472616c2c205075626c69634b65"
    "79546f6b656e3d623737613563353631393334653038395d5d030000007a53797374656d2e436f6c6c656374696f6e732e47"
    "656e657269632e4c69737460315b5b446174612e536b696e732e536b696e446174612c204e72626650726f62652c20566572"
    "73696f6e3d302e302e302e302c2043756c747572653d6e65757472616c2c205075626c69634b6579546f6b656e3d6e756c6c"
    "5d5d0200000001000000cb04fb711f010000010604000000094b6e69666548616e640a05fbffffff16446174612e52617465"
    "55732e52617465557344617461060000001652617465557344656e696564436f6d706c6574656c7911526174655573466972"
    "737443616e63656c125261746555735365636f6e6443616e63656c0c5261746555734c6576656c7314526174655573536573"
    "73696f6e73506c617965640e4c61737443616e63656c54696d65000000000000010101080809020000000001000300000000"
    "00000000f1536500000000090600000009070000000506000000820153797374656d2e436f6c6c656374696f6e732e47656e"
    "657269632e4861736853657460315b5b53797374656d2e537472696e672c206d73636f726c69622c2056657273696f6e3d34"
    "2e302e302e302c2043756c747572653d6e65757472616c2c205075626c69634b6579546f6b656e3d62373761356335363139"
    "3334653038395d5d040000000756657273696f6e08436f6d706172657208436170616369747908456c656d656e7473000300"
    "0608920153797374656d2e436f6c6c656374696f6e732e47656e657269632e47656e65726963457175616c697479436f6d70"
    "6172657260315b5b53797374656d2e537472696e672c206d73636f726c69622c2056657273696f6e3d342e302e302e302c20"
    "43756c747572653d6e65757472616c2c205075626c69634b6579546f6b656e3d623737613563353631393334653038395d5d"
    "080300000002000000090800000003000000090900000004070000007a53797374656d2e436f6c6c656374696f6e732e4765"
    "6e657269632e4c69737460315b5b446174612e536b696e732e536b696e446174612c204e72626650726f62652c2056657273"
    "696f6e3d302e302e302e302c2043756c747572653d6e65757472616c2c205075626c69634b6579546f6b656e3d6e756c6c5d"
    "5d03000000065f6974656d73055f73697a65085f76657273696f6e04000015446174612e536b696e732e536b696e44617461"
    "5b5d020000000808090a00000001000000010000000408000000920153797374656d2e436f6c6c656374696f6e732e47656e"
    "657269632e47656e65726963457175616c697479436f6d706172657260315b5b53797374656d2e537472696e672c206d7363"
    "6f726c69622c2056657273696f6e3d342e302e302e302c2043756c747572653d6e65757472616c2c205075626c69634b6579"
    "546f6b656e3d623737613563353631393334653038395d5d00000000110900000002000000060b0000000945617274684861"
    "6e640904000000070a0000000001000000040000000413446174612e536b696e732e536b696e446174610200000005f3ffff"
    "ff13446174612e536b696e732e536b696e446174610300000002496408556e6c6f636b65640a416473576174636865640100"
    "00010802000000060e00000006736b696e5f61010200000001f1fffffff3ffffff0a000000000001f0fffffff3ffffff0a00"
    "0000000001effffffff3ffffff0a00000000000b";

// Turns each pair of digits into one byte, so "0c" becomes 12. The text must hold an even number
// of hex digits: a single last digit would be left out, and stoi throws on a pair that does not
// start with a hex digit.
Bytes FromHex(std::string_view hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// Checks the reader against bytes that did not come from our writer, so a mistake shared by our
// reader and writer cannot hide here.
TEST(Nrbf, ReadsARealBinaryFormatterStream) {
    Bytes bytes = FromHex(BinaryFormatterSampleHex);
    // 1720 bytes are 3440 digits. Checking the size first makes a damaged literal show up as such
    // and not as a puzzling reader error.
    ASSERT_EQ(bytes.size(), 1720u);
    Graph g = ReadGraph(bytes);
    ObjectIndex root = g.Root();
    EXPECT_EQ(g.LayoutOf(root).name, "Probe.Sample");
    EXPECT_EQ(Member(g, root, "SoftCurrency").AsInt64(), 1234567890123);
    EXPECT_TRUE(Member(g, root, "SoundDisabled").AsBool());
    EXPECT_TRUE(Member(g, root, "SelectedLeftHandId").IsNull());
    ObjectIndex rate = Member(g, root, "RateUsData").object();
    EXPECT_EQ(Member(g, rate, "LastCancelTime").AsInt64(), 1700000000);
    EXPECT_EQ(Member(g, rate, "RateUsLevels").AsInt32(), 3);

    // A set or a list is read as an ordinary class with the private members it was serialized
    // with; its contents are found through "Elements" or "_items", not as a collection type.
    ObjectIndex set = Member(g, root, "UnlockedHandsIds").object();
    EXPECT_EQ(g.LayoutOf(set).library,
              "System.Core, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089");
    const auto& elements = g.Array(Member(g, set, "Elements").object()).elements;
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(g.String(elements[0].object()), "EarthHand");
    EXPECT_EQ(elements[1].object(), Member(g, root, "SelectedRightHandId").object());  // shared "KnifeHand"

    ObjectIndex list = Member(g, root, "SkinDatas").object();
    EXPECT_EQ(Member(g, list, "_size").AsInt32(), 1);
    const auto& items = g.Array(Member(g, list, "_items").object()).elements;
    ASSERT_EQ(items.size(), 4u);  // the capacity; slots past _size hold default structs
    EXPECT_EQ(g.String(Member(g, items[0].object(), "Id").object()), "skin_a");
    EXPECT_EQ(Member(g, items[0].object(), "AdsWatched").AsInt32(), 2);
    EXPECT_TRUE(Member(g, items[3].object(), "Id").IsNull());
}

// Cuts the stream at each length from 0 to one byte short of complete. Every cut must raise
// FormatError: another exception type fails the check just as silent acceptance does. The work
// grows with the square of the stream size, so the sample graph should stay small.
TEST(Nrbf, EveryPrefixOfAStreamIsRejectedCleanly) {
    Bytes bytes = WriteGraph(SampleGraph());
    for (size_t n = 0; n < bytes.size(); ++n) {
        Bytes prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(ReadGraph(prefix), FormatError) << "prefix of " << n << " bytes";
    }
}

// One row of the rejection table. The name appears only in failure output; the message is searched
// for inside the error text, so it must be specific enough to tell this defect from others.
struct BadStream {
    const char* name;
    Bytes bytes;
    const char* message;  // a fragment of the error
};

// The smallest complete stream with an object in it: one class with a single Int32 member. Its
// ids, root 1 and library 2, must match what the writer chooses, because a later test expects
// WriteGraph to reproduce these bytes exactly.
Bytes Simple(std::string_view name, int32_t value) {
    return StreamBuilder().Header().Library(2).ClassInt32(1, name, {"v"}).I32(value).End().b;
}

// Builds the table of broken streams. The expected message matters as much as the rejection: a
// stream that fails for another reason than the one intended would leave its check untested.
std::vector<BadStream> BadStreams() {
    using S = StreamBuilder;
    std::vector<BadStream> cases;
    cases.push_back({"empty", {}, "Attempting to deserialize an empty stream."});
    cases.push_back(
        {"header only", S().Header().b, "End of Stream encountered before parsing was completed."});
    cases.push_back({"no header", S().U8(5).I32(1).b, "does not start with a serialization header"});
    cases.push_back(
        {"version 2", S().U8(0).I32(1).I32(-1).I32(2).I32(0).End().b, "unsupported format version"});
    // Starts from a valid stream and adds one byte after the end record, so the extra byte is the
    // only thing wrong.
    cases.push_back({"trailing bytes",
                     [] {
                         auto b = Simple("A", 1);
                         b.push_back(0);
                         return b;
                     }(),
                     "trailing bytes"});
    cases.push_back({"method call record", S().Header().U8(21).I32(0).End().b, "unexpected record 21"});
    cases.push_back({"untyped class record",
                     S().Header().Library(2).U8(3).I32(1).Str("A").I32(0).I32(2).End().b,
                     "unexpected record 3"});
    // The root takes id 1, and the string that fills its member claims id 1 again.
    cases.push_back({"duplicate object id",
                     S().Header().Library(2).ClassOf(1, "A", {"s"}, 1).U8(6).I32(1).Str("x").End().b,
                     "object id 1 is defined twice"});
    cases.push_back({"duplicate library id", S().Header().Library(2).Library(2).End().b,
                     "library id 2 is defined twice"});
    cases.push_back({"undefined library", S().Header().ClassInt32(1, "A", {"v"}).I32(0).End().b,
                     "library 2 is not defined"});
    // The format allows a reference to come before its target, so id 7 can only be declared
    // undefined once the stream has ended.
    cases.push_back({"dangling reference",
                     S().Header().Library(2).ClassOf(1, "A", {"s"}, 1).U8(9).I32(7).End().b,
                     "undefined object id 7"});
    cases.push_back({"self reference",
                     S().Header().Library(2).ClassOf(1, "A", {"me"}, 2).U8(9).I32(1).End().b,
                     "reference cycle"});
    // Object 1 refers forward to 3, which is defined afterwards and refers back to 1. When the
    // first reference is read there is no cycle yet; it appears only when both are known.
    cases.push_back({"two-object cycle",
                     S().Header()
                         .Library(2)
                         .ClassOf(1, "A", {"next"}, 2)
                         .U8(9)
                         .I32(3)
                         .ClassOf(3, "B", {"next"}, 2)
                         .U8(9)
                         .I32(1)
                         .End()
                         .b,
                     "reference cycle"});
    // The way back starts at a record nested inside the root, not at the root itself.
    cases.push_back({"cycle through an inline record",
                     S().Header()
                         .Library(2)
                         .ClassOf(1, "A", {"child"}, 2)
                         .ClassOf(3, "B", {"back"}, 2)
                         .U8(9)
                         .I32(1)
                         .End()
                         .b,
                     "reference cycle"});
    cases.push_back({"missing root", S().Header(5).Library(2).ClassInt32(1, "A", {"v"}).I32(1).End().b,
                     "root object 5 is missing"});
    // Four groups of seven set bits plus 7 << 28 give a length of 0x7FFFFFFF, the largest positive
    // 32-bit value, with one byte left in the stream. The length has to be compared with the
    // remaining bytes before anything is allocated or copied.
    cases.push_back({"huge string length",
                     S().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07).End().b,
                     "string length is larger than the stream"});
    // Five groups of seven bits already cover a 32-bit length. The fifth byte, 0x8F, still has its
    // high bit set and asks for a sixth, which must be refused.
    cases.push_back({"six-byte string length",
                     S().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x8F).U8(0).End().b,
                     "bad string length"});
    // A run of nulls lets a few bytes fill many string slots, so a large count is stopped by the
    // limit on values and not by the bytes left.
    cases.push_back(
        {"huge array length", S().Header().U8(17).I32(1).I32(0x7FFFFFFF).End().b, "too many values"});
    // Each Int32 element needs four bytes, so 0x10000000 elements would take 0x40000000 bytes, far
    // more than the single byte that follows. Primitive arrays can therefore be checked against
    // the rest of the stream up front.
    cases.push_back({"huge primitive array", S().Header().U8(15).I32(1).I32(0x10000000).U8(8).End().b,
                     "larger than the rest of the stream"});
    cases.push_back(
        {"negative array length", S().Header().U8(16).I32(1).I32(-1).End().b, "negative array length"});
    cases.push_back({"huge member count",
                     S().Header().Library(2).U8(5).I32(1).Str("A").I32(0x40000000).End().b, "member count"});
    // C0 AF is a two-byte spelling of 0x2F, the slash, which UTF-8 only allows as one byte.
    cases.push_back({"overlong UTF-8", S().Header().U8(6).I32(1).Str("\xC0\xAF").End().b, "invalid UTF-8"});
    // ED A0 80 decodes to U+D800, the first surrogate, which is not a character by itself.
    cases.push_back(
        {"UTF-8 surrogate", S().Header().U8(6).I32(1).Str("\xED\xA0\x80").End().b, "invalid UTF-8"});
    // E4 announces three bytes, but the string's length of 4 ends after the second. The decoder
    // must stop at that length and not take the end record for the third byte.
    cases.push_back(
        {"truncated UTF-8", S().Header().U8(6).I32(1).Str("ab\xE4\xB8").End().b, "invalid UTF-8"});
    // F4 90 80 80 decodes to 0x110000, exactly one past the last code point.
    cases.push_back(
        {"UTF-8 above U+10FFFF", S().Header().U8(6).I32(1).Str("\xF4\x90\x80\x80").End().b, "invalid UTF-8"});
    cases.push_back(
        {"boolean 2",
         S().Header().Library(2).U8(5).I32(1).Str("A").I32(1).Str("b").U8(0).U8(1).I32(2).U8(2).End().b,
         "bad boolean"});
    cases.push_back({"string where a class is declared",
                     S().Header().Library(2).ClassOf(1, "A", {"c"}, 4).U8(6).I32(3).Str("x").End().b,
                     "does not match its declared type"});
    // The same mismatch as the case before, but reached through a reference, so the type of the
    // target has to be checked as well as the type of inline records. The string comes first in
    // the stream and is not the root.
    cases.push_back(
        {"reference to a string from a class member",
         S().Header().U8(6).I32(3).Str("x").Library(2).ClassOf(1, "A", {"c"}, 4).U8(9).I32(3).End().b,
         "does not match its declared type"});
    cases.push_back({"boxed primitive in a string member",
                     S().Header().Library(2).ClassOf(1, "A", {"s"}, 1).U8(8).U8(8).I32(5).End().b,
                     "boxed primitive"});
    // The run covers exactly the two members, so its length is fine; it is refused because runs
    // are accepted only in arrays.
    cases.push_back({"null run in a class",
                     S().Header().Library(2).ClassOf(1, "A", {"s", "t"}, 1).U8(13).U8(2).End().b,
                     "run of nulls inside a class"});
    cases.push_back({"null run past the array", S().Header().U8(17).I32(1).I32(2).U8(13).U8(3).End().b,
                     "longer than its array"});
    cases.push_back({"class-with-id without metadata", S().Header().U8(1).I32(1).I32(9).End().b,
                     "class metadata 9 is not defined"});
    // The record stops after the library id, with no values and no end record. The repeated name
    // must be caught while the class is being described, or the error would be about the end of
    // the stream instead.
    cases.push_back({"member declared twice",
                     S().Header()
                         .Library(2)
                         .U8(5)
                         .I32(1)
                         .Str("A")
                         .I32(2)
                         .Str("v")
                         .Str("v")
                         .U8(0)
                         .U8(0)
                         .U8(8)
                         .U8(8)
                         .I32(2)
                         .b,
                     "declared twice"});
    // Record 7 holds the id, the array shape, the rank, one length per dimension and then the
    // element type. Shape 2 with rank 2 is rectangular here, and shape 1 in the next case is
    // jagged.
    cases.push_back({"rank-2 array", S().Header().U8(7).I32(1).U8(2).I32(2).I32(1).I32(1).U8(1).End().b,
                     "only single-dimension"});
    cases.push_back({"jagged array", S().Header().U8(7).I32(1).U8(1).I32(1).I32(1).U8(1).End().b,
                     "only single-dimension"});
    // Shape 3 adds a lower bound after the length. The three values of 1 are the rank, the length
    // and the bound, and only the bound is what gets this array refused.
    cases.push_back({"array based at 1", S().Header().U8(7).I32(1).U8(3).I32(1).I32(1).I32(1).U8(1).End().b,
                     "based at 0"});
    cases.push_back({"bad primitive type code", S().Header().U8(15).I32(1).I32(1).U8(18).U8(0).End().b,
                     "bad primitive type"});
    // Member kinds run from 0 to 7, so 9 names none and the reader cannot tell which details would
    // follow it.
    cases.push_back({"bad member type code",
                     S().Header().Library(2).U8(5).I32(1).Str("A").I32(1).Str("v").U8(9).I32(2).End().b,
                     "bad member type"});
    // Value-type members nested inside one another far deeper than any real record.
    {
        S s;
        s.Header().Library(2);
        // Each record is the value of the "inner" member of the one before. The ids are 1, then -2
        // down to -100, all different, so the duplicate-id check cannot fire before the depth
        // check.
        for (int i = 0; i < 100; ++i) s.ClassOf(i == 0 ? 1 : -(i + 1), "Nest", {"inner"}, 2);
        // Record 10, a null, fills the innermost member so that the nesting is complete and depth
        // is the only defect.
        s.U8(10).End();
        cases.push_back({"deep nesting", s.b, "nested too deeply"});
    }
    return cases;
}

// Runs the whole table in one test. An accepted stream or a wrong message is recorded and the loop
// goes on, so one run lists those failures together. An exception other than FormatError is not
// caught here and ends the test.
TEST(Nrbf, DamagedAndHostileStreamsAreRejectedWithAReason) {
    for (const auto& c : BadStreams()) {
        try {
            ReadGraph(c.bytes);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

// Each limit is tightened alone while the others keep their defaults, and the last line reads the
// same bytes with all defaults, which shows that the limits cause the rejections and not the
// stream.
TEST(Nrbf, LimitsAreEnforced) {
    Bytes bytes = WriteGraph(SampleGraph());
    ReaderLimits small;
    // One byte below the real size, the tightest value that must still fail.
    small.maxBytes = bytes.size() - 1;
    EXPECT_THROW(ReadGraph(bytes, small), FormatError);
    ReaderLimits fewValues;
    fewValues.maxValues = 100;  // the sample holds a 306-slot array
    EXPECT_THROW(ReadGraph(bytes, fewValues), FormatError);
    ReaderLimits shallow;
    shallow.maxDepth = 1;  // the root's inline structs need a second level
    EXPECT_THROW(ReadGraph(bytes, shallow), FormatError);
    EXPECT_NO_THROW(ReadGraph(bytes));
}

TEST(Nrbf, ToleratesLibrariesBeforeNestedRecordsAndSharedStrings) {
    // A library defined in the middle of a member list, right before the nested record that names it.
    using S = StreamBuilder;
    // The library record sits where the value of "inner" is expected. It must be registered
    // without using up that member, or the values that follow would all move one place.
    Bytes bytes = S().Header()
                      .Library(2)
                      .ClassOf(1, "Outer", {"inner", "text", "again"}, 2)
                      .Library(3, "Other")
                      .U8(5)
                      .I32(-4)
                      .Str("Inner")
                      .I32(1)
                      .Str("v")
                      .U8(0)
                      .U8(8)
                      .I32(3)
                      .I32(42)
                      .U8(6)
                      .I32(5)
                      .Str("shared")
                      .U8(9)
                      .I32(5)
                      .End()
                      .b;
    Graph g = ReadGraph(bytes);
    ObjectIndex inner = Member(g, g.Root(), "inner").object();
    EXPECT_EQ(g.LayoutOf(inner).library, "Other");
    EXPECT_EQ(Member(g, inner, "v").AsInt32(), 42);
    // "text" holds string 5 inline and "again" refers to it by id, so both must lead to one
    // object.
    EXPECT_EQ(Member(g, g.Root(), "text").object(), Member(g, g.Root(), "again").object());
}

TEST(Nrbf, AReferenceBackToAnEarlierObjectThatIsNoCycleLoads) {
    // The root's second member refers to the record nested as its first: shared, not circular.
    using S = StreamBuilder;
    // Leaf 3 is reached twice, directly from the root and through link 4, but no path leads from
    // it back to itself. A cycle check that merely refused objects seen before would reject this
    // stream.
    Bytes bytes = S().Header()
                      .Library(2)
                      .ClassOf(1, "Pair", {"first", "second"}, 2)
                      .ClassInt32(3, "Leaf", {"v"})
                      .I32(7)
                      .ClassOf(4, "Link", {"to"}, 2)
                      .U8(9)
                      .I32(3)
                      .End()
                      .b;
    Graph g = ReadGraph(bytes);
    ObjectIndex leaf = Member(g, g.Root(), "first").object();
    EXPECT_EQ(Member(g, Member(g, g.Root(), "second").object(), "to").object(), leaf);
    EXPECT_EQ(Member(g, leaf, "v").AsInt32(), 7);
}

// Reads two streams into the same graph, where the second read must replace the first and not add
// to it.
TEST(Nrbf, AGraphReadOrBuiltAgainHoldsOnlyTheNewObjects) {
    const Bytes sample = WriteGraph(SampleGraph());
    const Bytes simple = Simple("A", 1);
    Graph g;
    ReadGraph(sample, g);
    ReadGraph(simple, g);
    EXPECT_EQ(g.ObjectCount(), 1u);
    EXPECT_EQ(g.LayoutCount(), 1u);
    // Comparing bytes also catches leftovers that the two counts above do not show.
    EXPECT_EQ(WriteGraph(g), simple);

    // Interned strings are forgotten too: the object that held one before is a plain string now.
    g.Clear();
    const ObjectIndex interned = g.InternString("a");
    EXPECT_EQ(g.InternString("a"), interned);
    g.Clear();
    const ObjectIndex plain = g.AddString("a");
    // Indices start over after Clear, so the plain string gets the index the interned one had. If
    // the old intern entry were kept, the next InternString would return that index and the check
    // after it would fail.
    EXPECT_EQ(plain, interned);
    const ObjectIndex again = g.InternString("a");
    // AddString does not register its text for interning, so interning the same text makes a new
    // object, which later calls then return.
    EXPECT_NE(again, plain);
    EXPECT_EQ(g.InternString("a"), again);
}

TEST(Nrbf, ClassRecordsReadBeforeAreSharedOnlyWhenTheyMeanTheSame) {
    // The same class record bytes, whose library id 2 names another library in the second stream,
    // and whose member type names library 3 (missing in the third stream).
    using S = StreamBuilder;
    // Builds a stream whose class record has the same bytes each time, while the library records
    // before it vary. A reader that recognised class records by their bytes alone would give wrong
    // answers on these streams.
    auto stream = [](std::string_view library, bool withLibrary3) {
        S s;
        s.Header().Library(2, library);
        if (withLibrary3) s.Library(3, "Inner lib");
        s.U8(5)
            .I32(1)
            .Str("Shared.Type")
            .I32(2)
            .Str("n")
            .Str("inner")
            .U8(0)
            .U8(4)
            .U8(8)
            .Str("In")
            .I32(3)
            .I32(2);
        return s.I32(7).U8(10).End().b;
    };
    Graph first = ReadGraph(stream("First", true));
    EXPECT_EQ(first.LayoutOf(first.Root()).library, "First");
    // Changes the layout in this graph only. The reads below expect "n" again, so an edit must not
    // reach a layout that later reads would receive.
    first.MutableLayout(first.Class(first.Root()).layout).memberNames[0] = "edited";

    Graph second = ReadGraph(stream("Second", true));
    const ClassLayout& layout = second.LayoutOf(second.Root());
    EXPECT_EQ(layout.library, "Second");
    EXPECT_EQ(layout.memberNames[0], "n");
    // The inner type's library id is turned into a name through the library table of the stream
    // being read, just like the id of the class itself.
    EXPECT_EQ(layout.memberTypes[1].library, "Inner lib");
    EXPECT_EQ(Member(second, second.Root(), "n").AsInt32(), 7);
    EXPECT_EQ(ReadGraph(stream("First", true)).LayoutOf(0).memberNames[0], "n");

    // This class record has already been read successfully, but here library 3 was never defined.
    // Having seen the bytes before must not skip the library check.
    try {
        ReadGraph(stream("First", false));
        FAIL() << "a class record naming a missing library was accepted";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("library 3 is not defined"), std::string::npos) << e.what();
    }
}

// Mistakes in a graph made by the calling code are reported as ArgumentError, unlike bad input
// bytes, which raise FormatError. The first graph puts a Boolean in a member declared as Int32.
TEST(Nrbf, WriterRejectsGraphsTheFormatCannotHold) {
    Graph g;
    LayoutIndex l = g.AddLayout({"A", "L", false, {"v"}, {MemberType::Primitive(PrimitiveType::Int32)}});
    g.SetRoot(g.AddClass(l, {Value::Bool(true)}));
    EXPECT_THROW(WriteGraph(g), ArgumentError);

    Graph s;
    LayoutIndex ls = s.AddLayout({"A", "L", false, {"s"}, {MemberType::String()}});
    // The byte FF cannot occur anywhere in UTF-8. AddString takes it here, and the error is
    // expected when the graph is written.
    s.SetRoot(s.AddClass(ls, {Value::Ref(s.AddString("\xFF"))}));
    EXPECT_THROW(WriteGraph(s), ArgumentError);

    // Without a root there is no id to put in the header, so an empty graph is refused too.
    Graph none;
    EXPECT_THROW(WriteGraph(none), ArgumentError);
}

}  // namespace
