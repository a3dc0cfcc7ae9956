// Loading a pack: assets by kind and id, references resolved across files, and the errors of a
// broken pack (each with its file, JSON path and expectation), all reported in one load.

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/PackManifest.h"

using namespace Engine;
using namespace Engine::Assets;

namespace {

// Builds small packs in memory, loads them through AssetDatabase::Load and checks either the
// resolved assets or the collected errors. The asset classes describe their own fields through
// Reflect, Types() ties the type names written in JSON to those classes, and GoodPack() supplies a
// valid set of files. Failure tests start from that valid pack and change one or two files, so
// what is reported traces back to the change. Load fills the ContentErrors it is handed, and the
// tests read it once the call returns.
class Level : public Asset {
public:
    static constexpr std::string_view AssetKind = "level";
    std::string sceneName;
    template <class V>
    void Reflect(V& v) {
        // The files spell this key "sceneName": the reader drops the leading underscore. Being
        // required, a level without it is an error, not a level with an empty name.
        v("_sceneName", sceneName, {.required = true});
    }
};
class Location : public Asset {
public:
    static constexpr std::string_view AssetKind = "location";
    std::vector<AssetRef<Level>> levels;
    AssetRef<Level> boss;
    template <class V>
    void Reflect(V& v) {
        // An empty array is an error here, which the EmptyList case relies on.
        v("_levels", levels, {.nonEmpty = true});
        // With no constraint on it, null is accepted and leaves the reference empty, so code that
        // follows it must test it first.
        v("_boss", boss);
    }
};
// Two classes of one kind: a reference may ask for the special one.
class Hand : public Asset {
public:
    // Both subclasses inherit this kind, so "hand:Water" and "hand:Knife" share one prefix
    // although their classes differ.
    static constexpr std::string_view AssetKind = "hand";
    float damage = 0;
    template <class V>
    void Reflect(V& v) {
        v("_damage", damage);
    }
};
// Neither subclass adds a field; only the class itself tells them apart when a reference is
// checked.
class BeamHand final : public Hand {};
class KnifeHand final : public Hand {};
class Rig : public Asset {
public:
    static constexpr std::string_view AssetKind = "rig";
    // Narrower than the kind: "hand:Knife" names an asset that exists, yet it is rejected here
    // because it is a KnifeHand.
    AssetRef<BeamHand> beam;
    template <class V>
    void Reflect(V& v) {
        v("_beam", beam);
    }
};

// The string is what a file puts in "type", and it need not match the class name: "BeamHandConfig"
// creates a BeamHand. Hand itself is not registered. ContentPack is accepted without being
// registered here, as the UnknownType message shows.
AssetTypes Types() {
    AssetTypes types;
    types.Register<Level>("Level");
    types.Register<Location>("Location");
    types.Register<BeamHand>("BeamHandConfig");
    types.Register<KnifeHand>("KnifeHandConfig");
    types.Register<Rig>("Rig");
    return types;
}

// Returned by value, so each test alters its own pack. Paths are relative to the pack, and
// messages show them with the pack's name in front, as in "content/rig.json".
MemoryPackSource GoodPack() {
    MemoryPackSource pack("content");
    pack.Add("pack.json", R"({"type": "ContentPack", "id": "default", "formatVersion": 1})");
    pack.Add("levels/a.json", R"({"type": "Level", "id": "A", "sceneName": "SceneA"})");
    // A file holds one asset or an array of them. In an array, the JSON path of an error begins
    // with the element's index, such as "/1".
    pack.Add("levels/more.json", R"([{"type": "Level", "id": "B", "sceneName": "SceneB"},
                                     {"type": "Level", "id": "C", "sceneName": "SceneC"}])");
    pack.Add("locations/one.json",
             R"({"type": "Location", "id": "one", "levels": ["level:A", "level:C"], "boss": null})");
    pack.Add("hands.json", R"([{"type": "BeamHandConfig", "id": "Water", "damage": 30},
                               {"type": "KnifeHandConfig", "id": "Knife"}])");
    pack.Add("rig.json", R"({"type": "Rig", "id": "rig", "beam": "hand:Water"})");
    // Ignored by the loader: of the seven entries only the six JSON files count in fileCount().
    pack.Add("README.md", "not data");
    return pack;
}

TEST(AssetDatabase, LoadsAssetsAndResolvesReferencesAcrossFiles) {
    ContentErrors errors;
    auto db = AssetDatabase::Load(GoodPack(), Types(), errors);
    ASSERT_FALSE(errors.HasErrors()) << errors.ToString();
    EXPECT_EQ(db->fileCount(), 6u);
    ASSERT_NE(db->manifest(), nullptr);
    auto* one = db->Get<Location>("one");
    ASSERT_NE(one, nullptr);
    ASSERT_EQ(one->levels.size(), 2u);
    // Index 1 is "level:C", the second element of levels/more.json, so this follows a reference
    // into an array in another file.
    EXPECT_EQ(one->levels[1]->sceneName, "SceneC");
    EXPECT_EQ(one->levels[1]->file(), "content/levels/more.json");
    EXPECT_FALSE(one->boss);
    EXPECT_EQ(db->Get<Rig>("rig")->beam->damage, 30);
    // Load order is path order, then order within a file.
    std::vector<std::string> ids;
    // levels/a.json sorts before levels/more.json, so A comes first, then B and C as the array
    // lists them.
    for (auto* level : db->All<Level>()) ids.push_back(level->id());
    EXPECT_EQ(ids, (std::vector<std::string>{"A", "B", "C"}));
    // Find takes the kind as text, and typeName() gives the registered name, not the C++ class
    // name.
    EXPECT_EQ(db->Find("hand", "Knife")->typeName(), "KnifeHandConfig");
}

// One row of the table: a single change to GoodPack() and a piece of the message it must cause.
struct BrokenPack {
    const char* name;
    const char* file;  // replaced or added
    const char* json;  // nullptr removes the file
    const char* error;
};

class AssetDatabaseErrors : public testing::TestWithParam<BrokenPack> {};

TEST_P(AssetDatabaseErrors, ReportsFilePathAndExpectation) {
    auto pack = GoodPack();
    if (GetParam().json)
        pack.Add(GetParam().file, GetParam().json);
    else
        pack.Remove(GetParam().file);
    ContentErrors errors;
    auto db = AssetDatabase::Load(pack, Types(), errors);
    // Only a part of the text has to match, so rows may leave out the file or the end of a
    // message. Further errors do not fail the test: a row that spoils level A also leaves the
    // location's "level:A" without a sound target.
    EXPECT_TRUE(errors.Contains(GetParam().error)) << "got:\n" << errors.ToString();
}

// The last argument names each case after its row. GoogleTest needs these names to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, AssetDatabaseErrors,
    testing::Values(
        BrokenPack{"DanglingReference", "locations/one.json",
                   R"({"type": "Location", "id": "one", "levels": ["level:Z"]})",
                   "content/locations/one.json: /levels/0: no level \"Z\" in the pack"},
        BrokenPack{
            "WrongKind", "locations/one.json",
            R"({"type": "Location", "id": "one", "levels": ["location:one"]})",
            "/levels/0: \"location:one\" refers to a location; expected a Level reference \"level:<id>\""},
        BrokenPack{"WrongClass", "rig.json", R"({"type": "Rig", "id": "rig", "beam": "hand:Knife"})",
                   "content/rig.json: /beam: \"hand:Knife\" is a KnifeHandConfig; expected a BeamHand"},
        BrokenPack{"NotAReference", "rig.json", R"({"type": "Rig", "id": "rig", "beam": "Water"})",
                   "/beam: expected a reference \"hand:<id>\", got string \"Water\""},
        BrokenPack{"EmptyList", "locations/one.json", R"({"type": "Location", "id": "one", "levels": []})",
                   "content/locations/one.json: /levels: expected at least one element"},
        BrokenPack{
            "UnknownType", "levels/a.json", R"({"type": "Levl", "id": "A"})",
            "content/levels/a.json: /type: unknown asset type \"Levl\"; expected one of ContentPack, Level"},
        BrokenPack{"MissingType", "levels/a.json", R"({"id": "A"})",
                   "content/levels/a.json: /: missing \"type\""},
        BrokenPack{"MissingId", "levels/a.json", R"({"type": "Level", "sceneName": "S"})",
                   "content/levels/a.json: /: missing \"id\""},
        BrokenPack{"BadId", "levels/a.json", R"({"type": "Level", "id": "a:b"})",
                   "/id: expected an id (a non-empty string without ':' or spaces)"},
        BrokenPack{
            "DuplicateId", "levels/z.json", R"({"type": "Level", "id": "B", "sceneName": "S"})",
            "content/levels/z.json: /id: duplicate level \"B\"; the first is in content/levels/more.json"},
        BrokenPack{"NotAnObject", "levels/z.json", R"([{"type": "Level", "id": "Q", "sceneName": "S"}, 7])",
                   "content/levels/z.json: /1: expected an asset"},
        BrokenPack{"NoManifest", "pack.json", nullptr, "content/pack.json: /: missing the pack manifest"},
        BrokenPack{"WrongManifest", "pack.json", R"({"type": "Level", "id": "M", "sceneName": "S"})",
                   "content/pack.json: /: expected the pack manifest"},
        BrokenPack{"FutureFormat", "pack.json",
                   R"({"type": "ContentPack", "id": "default", "formatVersion": 2})",
                   "content/pack.json: /formatVersion: expected a value of at most 1, got number 2"},
        BrokenPack{"BrokenSyntax", "levels/a.json", "{\"type\": \"Level\",",
                   "content/levels/a.json: /: invalid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AssetDatabase, ReportsEveryProblemOfOnePackInOneLoad) {
    auto pack = GoodPack();
    pack.Add("levels/a.json", R"({"type": "Level", "id": "A", "sceneName": 3})");
    pack.Add("locations/one.json",
             R"({"type": "Location", "id": "one", "levels": ["level:A", "level:Y"], "bos": 1})");
    ContentErrors errors;
    AssetDatabase::Load(pack, Types(), errors);
    // The exact count matters: a wrong value, an unknown field and a dangling reference make
    // three. "level:A" adds no fourth, so an asset with a bad field can still be referred to.
    EXPECT_EQ(errors.errorCount(), 3u) << errors.ToString();
    EXPECT_TRUE(errors.Contains("content/levels/a.json: /sceneName: expected a string, got number 3"));
    EXPECT_TRUE(errors.Contains("content/locations/one.json: /bos: unknown field \"bos\" of Location"));
    EXPECT_TRUE(errors.Contains("content/locations/one.json: /levels/1: no level \"Y\" in the pack"));
}

TEST(AssetDatabase, RulesSeeTheWholeResolvedPack) {
    auto types = Types();
    // The rule runs on resolved references, so it can read a level's sceneName through the
    // location. It tests each reference before following it, since one may be empty.
    types.AddRule([](const AssetDatabase& pack, ContentErrors& errors) {
        for (auto* location : pack.All<Location>())
            for (size_t i = 0; i < location->levels.size(); ++i)
                if (location->levels[i] && location->levels[i]->sceneName == "SceneC")
                    errors.Error(location->file(), "/levels/" + std::to_string(i),
                                 "scene C is not allowed here");
    });
    ContentErrors errors;
    AssetDatabase::Load(GoodPack(), types, errors);
    // Compares the whole text, so any extra error would fail it. The location lists A and C, and
    // only C, at index 1, matches the rule.
    EXPECT_EQ(errors.ToString(), "content/locations/one.json: /levels/1: scene C is not allowed here\n");
}

}  // namespace
