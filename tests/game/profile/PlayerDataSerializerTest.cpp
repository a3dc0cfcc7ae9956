// The record's layout in the stream, and what the reader tolerates and rejects beyond the stream
// format itself. The peer tests show the layout is what a .NET runtime writes and reads.

#include <gtest/gtest.h>

#include <functional>

#include "PlayerDataFixtures.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "game/profile/PlayerDataSerializer.h"

using namespace Profile;
using namespace Engine::Nrbf;

namespace {

// Names sit in the layout and values in the object, matched by position, so the index found in one
// is used in the other.
const Value& Member(const Graph& g, ObjectIndex object, std::string_view name) {
    int i = g.LayoutOf(object).Find(name);
    EXPECT_GE(i, 0) << name;
    const auto values = g.Class(object).values;
    EXPECT_LT(static_cast<size_t>(i), values.size());
    return values[static_cast<size_t>(i)];
}

// Edits for graphs as older or other builds might have written them.
void DropMember(Graph& g, ObjectIndex object, std::string_view name) {
    // Names, types and values are parallel lists, so all three lose the same index. The layout may
    // be shared but only this object's values shrink, so use this on a class with a single object,
    // such as the root.
    ClassLayout& layout = g.MutableLayout(g.Class(object).layout);
    int i = layout.Find(name);
    // The assertion leaves only this helper, before anything is changed; the calling test goes on.
    ASSERT_GE(i, 0) << name;
    layout.memberNames.erase(layout.memberNames.begin() + i);
    layout.memberTypes.erase(layout.memberTypes.begin() + i);
    auto span = g.Values(object);
    // A span cannot change its length, so the values are copied, edited and set again.
    std::vector<Value> values(span.begin(), span.end());
    values.erase(values.begin() + i);
    g.SetValues(object, values);
}
void AddMember(Graph& g, ObjectIndex object, std::string name, MemberType type, Value value) {
    // Appends to the end of all three parallel lists. As with DropMember, other objects sharing
    // the layout would not get the extra value. A reference passed as the value must point to an
    // object already in this graph.
    ClassLayout& layout = g.MutableLayout(g.Class(object).layout);
    layout.memberNames.push_back(std::move(name));
    layout.memberTypes.push_back(std::move(type));
    auto span = g.Values(object);
    std::vector<Value> values(span.begin(), span.end());
    values.push_back(value);
    g.SetValues(object, values);
}
// Gives member `name` another type and value, in every object that shares the layout of `object`.
void Retype(Graph& g, ObjectIndex object, std::string_view name, MemberType type, Value value) {
    const LayoutIndex l = g.Class(object).layout;
    ClassLayout& layout = g.MutableLayout(l);
    int i = layout.Find(name);
    ASSERT_GE(i, 0) << name;
    layout.memberTypes[static_cast<size_t>(i)] = std::move(type);
    // The declared type belongs to the layout, so an object left with its old value would no
    // longer match it. Also used with an unchanged type, just to set a value.
    for (ObjectIndex o = 0; o < g.ObjectCount(); ++o)
        if (g.IsClass(o) && g.Class(o).layout == l) g.MutableValues(o)[static_cast<size_t>(i)] = value;
}

// Through bytes, so the stream reader checks every edit too.
PlayerData Reload(const Graph& g) {
    return PlayerDataSerializer().Deserialize(WriteGraph(g));
}

TEST(PlayerDataSerializer, WritesTheRecordLayout) {
    PlayerDataSerializer serializer;
    PlayerData data = Fixtures::Full(5);
    // Checked after a trip through bytes, so the layout seen here is the one in the stream, not
    // just the one in memory.
    Graph g = ReadGraph(serializer.Serialize(data));
    const ObjectIndex root = g.Root();
    const ClassLayout& layout = g.LayoutOf(root);
    EXPECT_EQ(layout.name, "Profile.PlayerData");
    EXPECT_EQ(layout.library, PlayerDataSerializer::LibraryName);

    const auto I32 = MemberType::Primitive(PrimitiveType::Int32);
    const auto I64 = MemberType::Primitive(PrimitiveType::Int64);
    const auto Bool = MemberType::Primitive(PrimitiveType::Boolean);
    const auto Str = MemberType::String();
    const std::string lib = PlayerDataSerializer::LibraryName;
    const std::string core = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    // HashSet belongs to System.Core, so its type names a library. List belongs to mscorlib and is
    // a system class, which carries no library of its own.
    const auto Set =
        MemberType::Class("System.Collections.Generic.HashSet`1[[System.String, " + core + "]]",
                          "System.Core, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089");
    // The element type's library is part of the list's class name, inside the brackets, so a
    // change to LibraryName changes these names too.
    auto List = [&](const std::string& t) {
        return MemberType::SystemClass("System.Collections.Generic.List`1[[" + t + ", " + lib + "]]");
    };
    // The order counts as well as the names and types, because the loop below compares position by
    // position. A new field of the record needs its entry here at the same place.
    const std::vector<std::pair<std::string, MemberType>> expected = {
        {"Version", I32},
        {"VisualLevelIndex", I32},
        {"ActualLevelIndex", I32},
        {"MaxActualLevelIndex", I32},
        {"VisualLocationIndex", I32},
        {"ActualLocationIndex", I32},
        {"LocationLevelIndex", I32},
        {"SoftCurrency", I64},
        {"PlaceInLeaderboard", I32},
        {"Killings", I32},
        {"VibroDisabled", Bool},
        {"SoundDisabled", Bool},
        {"RateUsData", MemberType::Class("Data.RateUs.RateUsData", lib)},
        {"TotalSessionsPlayed", I32},
        {"UnlockedHandsIds", Set},
        {"SelectedRightHandId", Str},
        {"SelectedLeftHandId", Str},
        {"UnlockingFeatureData", MemberType::Class("Data.Features.FeatureData", lib)},
        {"LevelTrackDatas", List("Data.Levels.LevelTrackData")},
        {"KnifeTutorialPassed", Bool},
        {"SkinDatas", List("Data.Skins.SkinData")},
        {"SkinSelectionDatas", List("Data.Skins.SkinSelectionData")},
        {"SkinShopDatas", List("Data.Skins.SkinShopData")},
        {"NewHandsIds", Set},
        {"LabTutorialPassed", Bool},
        {"FreeCombinationUsed", Bool},
        {"UnlockedSpells", Set},
        {"SpellTutorialPassed", Set},
        {"RealLevelIndex", I32},
        {"RealLocationIndex", I32},
    };
    // Stops the test on a different count, since the loop indexes both lists by the expected size.
    ASSERT_EQ(layout.memberNames.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(layout.memberNames[i], expected[i].first);
        EXPECT_EQ(layout.memberTypes[i], expected[i].second) << expected[i].first;
    }

    // RateUsData is a struct, so the graph must mark the object as a value type.
    ObjectIndex rate = Member(g, root, "RateUsData").object();
    EXPECT_TRUE(g.Class(rate).valueType);
    EXPECT_EQ(g.LayoutOf(rate).memberNames,
              (std::vector<std::string>{"RateUsDeniedCompletely", "RateUsFirstCancel", "RateUsSecondCancel",
                                        "RateUsLevels", "RateUsSessionsPlayed", "LastCancelTime"}));
    // The last member, LastCancelTime, is the one wide number in this record.
    EXPECT_EQ(g.LayoutOf(rate).memberTypes.back(), I64);

    // A set: Version, Comparer, Capacity (the runtime's bucket count) and exactly Count elements.
    ObjectIndex hands = Member(g, root, "UnlockedHandsIds").object();
    EXPECT_EQ(g.LayoutOf(hands).memberNames,
              (std::vector<std::string>{"Version", "Comparer", "Capacity", "Elements"}));
    // The bucket count grows through primes, from 3 to 7 when the fourth entry arrives, so five
    // entries give 7 while Elements holds just five.
    EXPECT_EQ(Member(g, hands, "Capacity").AsInt32(), 7);
    EXPECT_EQ(g.Array(Member(g, hands, "Elements").object()).elements.size(), 5u);
    // All sets share one comparer object.
    EXPECT_EQ(Member(g, hands, "Comparer").object(),
              Member(g, Member(g, root, "NewHandsIds").object(), "Comparer").object());

    // A list: the items array has the capacity (8 for 5 entries), padded with default structs.
    ObjectIndex skins = Member(g, root, "SkinDatas").object();
    // The private field names of the runtime's List are part of the format, so they must match
    // exactly.
    EXPECT_EQ(g.LayoutOf(skins).memberNames, (std::vector<std::string>{"_items", "_size", "_version"}));
    EXPECT_TRUE(g.LayoutOf(skins).system);
    EXPECT_EQ(Member(g, skins, "_size").AsInt32(), 5);
    const auto& items = g.Array(Member(g, skins, "_items").object()).elements;
    // Capacity starts at 4 and doubles, so five entries leave three padding slots. Stops here on
    // another size, because slot 7 is read next.
    ASSERT_EQ(items.size(), 8u);
    // A slot past _size still holds a whole SkinData object with a null Id, as an array of structs
    // has no null slots.
    EXPECT_EQ(g.LayoutOf(items[7].object()).name, "Data.Skins.SkinData");
    EXPECT_TRUE(Member(g, items[7].object(), "Id").IsNull());
    EXPECT_EQ(g.LayoutOf(items[0].object()).memberNames,
              (std::vector<std::string>{"Id", "Unlocked", "AdsWatched"}));

    // An empty set has no Elements member; an empty list an empty items array.
    Graph empty = serializer.ToGraph(Fixtures::Empty());
    // The emptiness shows in the member list itself, so a set's layout depends on whether it has
    // entries.
    ObjectIndex spells = Member(empty, empty.Root(), "UnlockedSpells").object();
    EXPECT_EQ(empty.LayoutOf(spells).memberNames,
              (std::vector<std::string>{"Version", "Comparer", "Capacity"}));
    EXPECT_EQ(Member(empty, spells, "Capacity").AsInt32(), 0);
    EXPECT_TRUE(Member(empty, empty.Root(), "NewHandsIds").IsObject());
    EXPECT_TRUE(Member(g, g.Root(), "SelectedRightHandId").IsObject());
    // A default record has no UnlockedHandsIds, which is written as null and not as an empty set.
    Graph fresh = serializer.ToGraph(PlayerData{});
    EXPECT_TRUE(Member(fresh, fresh.Root(), "UnlockedHandsIds").IsNull());

    // Ends with the full round trip: the checks above cover the layout, this one the values.
    EXPECT_EQ(serializer.Deserialize(serializer.Serialize(data)), data);
}

TEST(PlayerDataSerializer, LoadsAndSavesInTurnLeaveNothingBehind) {
    // Loads and saves reuse one graph per thread: a small record after a large one, and a save
    // after a load that failed halfway, come out as they would alone.
    const PlayerDataSerializer serializer;
    const PlayerData large = Fixtures::Full(40), small = Fixtures::Full(2);
    // The bytes to compare with are made by ToGraph and WriteGraph, not by Serialize, which is the
    // call under test.
    const std::vector<uint8_t> smallBytes = WriteGraph(serializer.ToGraph(small));
    std::vector<uint8_t> damaged = serializer.Serialize(large);
    // Cutting the file in half makes the load fail after part of it has been read.
    damaged.resize(damaged.size() / 2);

    // The order of these steps is the test: the large record comes first, the failed load next,
    // and the small save right after it, so leftovers of either would change the small record's
    // bytes.
    EXPECT_EQ(serializer.Deserialize(serializer.Serialize(large)), large);
    EXPECT_THROW(serializer.Deserialize(damaged), FormatError);
    EXPECT_EQ(serializer.Serialize(small), smallBytes);
    EXPECT_EQ(serializer.Deserialize(smallBytes), small);
    // A default record after fuller ones shows that absent fields come back absent and do not keep
    // earlier values.
    EXPECT_EQ(serializer.Deserialize(serializer.Serialize(PlayerData{})), PlayerData{});
}

TEST(PlayerDataSerializer, ToleratesWhatOlderFilesMayDifferIn) {
    PlayerDataSerializer serializer;
    // Each case edits a graph made from this record and states how the loaded record should differ
    // from it. An empty expect means the edit must not change the result.
    const PlayerData full = Fixtures::Full(3);

    struct Case {
        const char* name;
        std::function<void(Graph&)> edit;
        std::function<void(PlayerData&)> expect;  // applied to the full fixture
    };
    const std::vector<Case> cases = {
        {"any library name",
         [](Graph& g) {
             // The name is changed both in the layouts and in the member types that refer to them,
             // so the stream stays consistent. Layouts with an empty library are system classes
             // and are left alone; the sets do name a library, so theirs changes too.
             for (LayoutIndex l = 0; l < g.LayoutCount(); ++l) {
                 ClassLayout& layout = g.MutableLayout(l);
                 if (!layout.library.empty()) layout.library = "OldGame, Version=1.2.3.4, Culture=neutral";
                 for (auto& t : layout.memberTypes)
                     if (t.binary == BinaryType::Class)
                         t.library = "OldGame, Version=1.2.3.4, Culture=neutral";
             }
         },
         [](PlayerData&) {}},
        {"known members missing take the new-record default",
         [](Graph& g) {
             // Covers a number, a set, a list and a member of a nested record, as their defaults
             // differ.
             DropMember(g, g.Root(), "SoftCurrency");
             DropMember(g, g.Root(), "UnlockedSpells");
             DropMember(g, g.Root(), "SkinDatas");
             DropMember(g, Member(g, g.Root(), "RateUsData").object(), "RateUsLevels");
         },
         [](PlayerData& d) {
             d.SoftCurrency = 0;
             // A missing set of spells comes back present and empty, while the missing list of
             // skins comes back absent, just as in a new record.
             d.UnlockedSpells = StringSet{};
             d.SkinDatas.reset();
             d.RateUsData.RateUsLevels = 0;
         }},
        {"unknown members are skipped",
         [](Graph& g) {
             // A number, a string and a null object take different forms in the stream, and the
             // reader has to get past each to reach what follows.
             AddMember(g, g.Root(), "FutureCounter", MemberType::Primitive(PrimitiveType::Int64),
                       Value::Int64(5));
             AddMember(g, g.Root(), "FutureName", MemberType::String(), Value::Ref(g.AddString("x")));
             AddMember(g, Member(g, g.Root(), "UnlockingFeatureData").object(), "Extra", MemberType::Object(),
                       Value::Null());
         },
         [](PlayerData&) {}},
        {"null and repeated set entries, null list entries",
         [](Graph& g) {
             ObjectIndex set = Member(g, g.Root(), "UnlockedHandsIds").object();
             const ObjectIndex array = Member(g, set, "Elements").object();
             // The array becomes first, null, second, third, first. The null is skipped and the
             // repeat adds nothing, so the same three entries are expected.
             std::vector<Value> elements(g.Values(array).begin(), g.Values(array).end());
             elements.insert(elements.begin() + 1, Value::Null());
             elements.push_back(elements[0]);
             g.SetValues(array, elements);
             ObjectIndex list = Member(g, g.Root(), "SkinShopDatas").object();
             // Unlike a null record member, a null list entry is dropped: the list with values
             // 500, 750 and 1000 keeps 500 and 1000.
             g.MutableValues(Member(g, list, "_items").object())[1] = Value::Null();
         },
         [](PlayerData& d) { d.SkinShopDatas->erase(d.SkinShopDatas->begin() + 1); }},
        {"a list is read up to its _size",
         [](Graph& g) {
             ObjectIndex list = Member(g, g.Root(), "LevelTrackDatas").object();
             // The items array keeps its length of 4, so only _size can tell the reader to stop
             // after the first entry.
             Retype(g, list, "_size", MemberType::Primitive(PrimitiveType::Int32), Value::Int32(1));
         },
         [](PlayerData& d) { d.LevelTrackDatas->resize(1); }},
        {"a null value record is a default one",
         [](Graph& g) {
             // The member still names the right class, with yet another library, but holds null
             // where a struct is expected.
             Retype(g, g.Root(), "UnlockingFeatureData", MemberType::Class("Data.Features.FeatureData", "X"),
                    Value::Null());
         },
         [](PlayerData& d) { d.UnlockingFeatureData = {}; }},
    };
    for (const auto& c : cases) {
        // A new graph for each case, so edits do not add up.
        Graph g = serializer.ToGraph(full);
        c.edit(g);
        PlayerData expected = full;
        c.expect(expected);
        try {
            // Compares dumps and not records, so a failure prints the fields that differ.
            EXPECT_EQ(Fixtures::Dump(Reload(g)), Fixtures::Dump(expected)) << c.name;
        } catch (const std::exception& e) {
            // An exception is reported under the case's name and the remaining cases still run.
            ADD_FAILURE() << c.name << ": " << e.what();
        }
    }
}

TEST(PlayerDataSerializer, RejectsWhatDoesNotFitTheRecord) {
    PlayerDataSerializer serializer;
    // The message is a part of the error text that must appear, so a case cannot pass by failing
    // for some other reason. Rewording an error in the reader means changing it here.
    struct Case {
        const char* name;
        std::function<void(Graph&)> edit;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"another root class",
         [](Graph& g) { g.MutableLayout(g.Class(g.Root()).layout).name = "Profile.PlayerDataV2"; },
         "holds Profile.PlayerDataV2, not Profile.PlayerData"},
        {"a string root", [](Graph& g) { g.SetRoot(g.AddString("PlayerData")); }, "holds a string"},
        {"an Int32 where an Int64 is declared",
         [](Graph& g) {
             // There is no widening: the value 1 would fit an Int64, but the declared type has to
             // match exactly.
             Retype(g, g.Root(), "SoftCurrency", MemberType::Primitive(PrimitiveType::Int32),
                    Value::Int32(1));
         },
         "member SoftCurrency of Profile.PlayerData is Int32, expected Int64"},
        {"a string where an Int32 is declared",
         [](Graph& g) {
             // The text "12" is not parsed as a number.
             Retype(g, g.Root(), "Killings", MemberType::String(), Value::Ref(g.AddString("12")));
         },
         "member Killings of Profile.PlayerData is String, expected Int32"},
        {"a boolean member as a byte",
         [](Graph& g) {
             // Boolean and Byte both take one byte in the stream, so only the declared type tells
             // them apart.
             Retype(g, g.Root(), "VibroDisabled", MemberType::Primitive(PrimitiveType::Byte),
                    Value::Bits(PrimitiveType::Byte, 1));
         },
         "expected Boolean"},
        {"a value record of another class",
         [](Graph& g) {
             ObjectIndex rate = Member(g, g.Root(), "RateUsData").object();
             // Renames the class of the object itself; the root's member goes on declaring the old
             // name.
             g.MutableLayout(g.Class(rate).layout).name = "Data.RateUs.RateUsDataOld";
         },
         "holds Data.RateUs.RateUsDataOld, not Data.RateUs.RateUsData"},
        {"a list of the wrong element type",
         [](Graph& g) {
             ObjectIndex list = Member(g, g.Root(), "SkinDatas").object();
             // The items are still SkinData records, so the list's class name alone must cause the
             // rejection. The library inside the brackets plays no part in the expected message.
             g.MutableLayout(g.Class(list).layout).name =
                 "System.Collections.Generic.List`1[[Data.Skins.SkinShopData, Spellrail]]";
         },
         "not a List<Data.Skins.SkinData>"},
        {"a set of ints",
         [](Graph& g) {
             ObjectIndex set = Member(g, g.Root(), "NewHandsIds").object();
             // The elements stay strings here too, and only the class name speaks of ints.
             g.MutableLayout(g.Class(set).layout).name =
                 "System.Collections.Generic.HashSet`1[[System.Int32, mscorlib]]";
         },
         "not a HashSet<string>"},
        {"a list _size beyond its items",
         [](Graph& g) {
             ObjectIndex list = Member(g, g.Root(), "SkinDatas").object();
             // Three entries sit in an array of 4, so 5 is the first size that runs past its end.
             Retype(g, list, "_size", MemberType::Primitive(PrimitiveType::Int32), Value::Int32(5));
         },
         "has _size 5 but 4 items"},
        {"a negative list _size",
         [](Graph& g) {
             ObjectIndex list = Member(g, g.Root(), "SkinDatas").object();
             Retype(g, list, "_size", MemberType::Primitive(PrimitiveType::Int32), Value::Int32(-1));
         },
         "negative _size"},
        {"a set Capacity of another type",
         [](Graph& g) {
             ObjectIndex set = Member(g, g.Root(), "UnlockedSpells").object();
             // Small enough for an Int32, so the type is at fault and not the value.
             Retype(g, set, "Capacity", MemberType::Primitive(PrimitiveType::Int64), Value::Int64(3));
         },
         "member Capacity"},
    };
    for (const auto& c : cases) {
        Graph g = serializer.ToGraph(Fixtures::Full(3));
        c.edit(g);
        try {
            // Has to throw a FormatError: coming back normally is a failure, and an exception of
            // another kind is not caught here and fails the test.
            Reload(g);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(ColorSerializationSurrogate, WritesFourSinglesAndReadsThemByName) {
    ColorSerializationSurrogate surrogate;
    Graph g;
    // Four different values, so swapped channels show, and each is exact in binary, so plain
    // equality works.
    ObjectIndex color = surrogate.GetObjectData(Engine::Color(0.25f, 0.5f, 0.75f, 1.0f), g);
    // The surrogate only adds the object to the graph; it has to be made the root before the graph
    // can be written.
    g.SetRoot(color);
    Graph back = ReadGraph(WriteGraph(g));
    const ClassLayout& layout = back.LayoutOf(back.Root());
    EXPECT_EQ(layout.memberNames, (std::vector<std::string>{"r", "g", "b", "a"}));
    for (const auto& t : layout.memberTypes) EXPECT_EQ(t, MemberType::Primitive(PrimitiveType::Single));
    Engine::Color c = surrogate.SetObjectData(back, back.Root());
    EXPECT_EQ(c.r, 0.25f);
    EXPECT_EQ(c.b, 0.75f);

    // Read by name: another order is fine, a missing or mistyped channel is not.
    ClassLayout& edited = back.MutableLayout(back.Class(back.Root()).layout);
    // Only the names change places, not the values. The first value, 0.25, is now called g, so
    // that is what g must read as.
    std::swap(edited.memberNames[0], edited.memberNames[1]);
    EXPECT_EQ(surrogate.SetObjectData(back, back.Root()).g, 0.25f);
    // The names are now x, r, b, a, which leaves no g to find.
    edited.memberNames[0] = "x";
    EXPECT_THROW(surrogate.SetObjectData(back, back.Root()), FormatError);
    // Puts the name back first, so that the type of b is the only thing wrong in the last check.
    edited.memberNames[0] = "g";
    edited.memberTypes[2] = MemberType::Primitive(PrimitiveType::Double);
    EXPECT_THROW(surrogate.SetObjectData(back, back.Root()), FormatError);
}

}  // namespace
