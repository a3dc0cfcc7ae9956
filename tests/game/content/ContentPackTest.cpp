// The game's content: the default pack loads clean and builds its level scenes; a table of broken
// files, each with the error it must produce (file, JSON path, expectation).

#include <gtest/gtest.h>

#include <functional>

#include <sstream>

#include "engine/assets/FieldDump.h"
#include "engine/assets/RemapFields.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/testing/Headless.h"
#include "game/content/ContentRules.h"
#include "game/content/GameContent.h"
#include "game/enemies/EnemiesContent.h"
#include "game/frame/DynamicObjectsHandler.h"
#include "game/frame/Hub.h"
#include "game/fx/AudioClipAsset.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelScene.h"
#include "game/levels/LevelSpawner.h"
#include "game/levels/LevelsContent.h"
#include "game/levels/LocationConfig.h"
#include "game/profile/GameSettings.h"
#include "game/profile/GameSettingsConfig.h"
#include "game/profile/PlayerProfile.h"

using namespace Engine;
using namespace Engine::Assets;
using namespace Content;
using namespace Levels;
using Data::Levels::LevelData;
using Data::Levels::LocationOrderConfig;
using Sounds::AudioClipAsset;

namespace {

// Stands for an enemy until the enemy types exist: any component tagged "enemy" counts.
class Foe final : public Behaviour {
public:
    std::string TypeName() const override { return "Foe"; }
    SPELLRAIL_CLONABLE(Foe)
    float health = 10;
    template <class V>
    void Reflect(V& v) {
        // The key a file uses for this field. A "set" override in a level file is checked against
        // it, so "health" is accepted and "helth" is reported as an unknown field of Foe.
        v("health", health);
    }
};

// An asset holding clips themselves, as sound events do.
class Jingle final : public Asset {
public:
    static constexpr std::string_view AssetKind = "jingle";
    // Holds the clips rather than the assets that wrap them. A null in the file's list stays in
    // its place as an empty pointer, so the list keeps its length.
    std::vector<std::shared_ptr<AudioClip>> clips;
    template <class V>
    void Reflect(V& v) {
        v("clips", clips);
    }
};

// Builds the text of a level file around a list of spline points. points is comma-separated JSON;
// extra is pasted in straight after sceneName, so it must begin with its own comma, as in `,
// "skybox": ...`. An empty scene takes the id as the scene name; passing another one lets a test
// make two levels share a scene.
std::string Level(const std::string& id, const std::string& points, const std::string& extra = "",
                  const std::string& scene = "") {
    return R"({"type": "LevelData", "id": ")" + id + R"(", "sceneName": ")" + (scene.empty() ? id : scene) +
           R"(")" + extra + R"(, "scene": {"levelManager": {"continueDelay": 0.5}, "spline": {"points": [)" +
           points + "]}}}";
}

// A valid place to fight: a named control point holding one enemy, placed 8 units ahead in the
// content's own frame. A control point before the finish needs at least one enemy. Using it twice
// in one level would repeat the name "a", which is refused.
const std::string kFight =
    R"({"position": [0, 1.7, 0], "controlPoint": {"name": "a", "content": [{"prefab": "prefab:foe", "at": [0, 0, 8]}]}})";
// A point that only shapes the path: no control point, so no content and no enemy rule. It cannot
// be the first or last point of a level.
const std::string kPlain = R"({"position": [0, 1.7, 6]})";
// The finish, a control point that must hold no enemies. The z values 0, 6 and 12 keep the three
// points apart, as two neighbouring points at one place are an error.
const std::string kFinish = R"({"position": [0, 1.7, 12], "controlPoint": {"name": "end"}})";

// A small sound pack: two locations of one level each, a settings asset, an enemy template.
MemoryPackSource SmallPack() {
    // The name given here becomes the first part of the paths in error messages, as in
    // "content/levels/B.json: ...". Adding a file under a path already in use replaces its text,
    // and the tests below use this to swap one file of a pack that loads without errors.
    MemoryPackSource pack("content");
    pack.Add(
        "pack.json",
        R"({"type": "ContentPack", "id": "p", "formatVersion": 1, "persistentScene": "prefab:persistent"})");
    pack.Add("persistent.json", R"({"type": "Prefab", "id": "persistent", "children": [
        {"name": "LevelSpawner", "components": [{"type": "LevelSpawner", "locationOrderConfig": "locationOrder:main"}]},
        {"name": "Cleanup", "components": [{"type": "DynamicObjectsHandler"}]}]})");
    pack.Add("settings.json", R"({"type": "GameSettingsConfig", "id": "game"})");
    pack.Add("sky.json", R"({"type": "Material", "id": "sky", "shader": "Skybox/Gradient"})");
    pack.Add("clip.json",
             R"({"type": "AudioClip", "id": "wind", "layers": [{"wave": "Noise", "duration": 0.5}]})");
    pack.Add("wind.json", R"({"type": "AmbientSFXData", "id": "wind", "sfx": "clip:wind", "cycles": 2})");
    pack.Add("foe.json", R"({"type": "Prefab", "id": "foe", "components": [{"type": "Foe"}]})");
    // Level A also has a plain point, a skybox and an ambient bed, while B has only the two
    // control points that a level must have.
    pack.Add("levels/A.json", Level("A", kFight + "," + kPlain + "," + kFinish,
                                    R"(, "skybox": "material:sky", "levelAmbientSFX": ["ambient:wind"])"));
    pack.Add("levels/B.json", Level("B", kFight + "," + kFinish));
    // Both levels are placed in a location, because one that is in none draws a warning.
    pack.Add("one.json", R"({"type": "LocationConfig", "id": "one", "levels": ["level:A"]})");
    pack.Add("two.json", R"({"type": "LocationConfig", "id": "two", "levels": ["level:B"]})");
    pack.Add(
        "order.json",
        R"({"type": "LocationOrderConfig", "id": "main", "locations": ["location:one", "location:two"]})");
    return pack;
}

class GameContent : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        RegisterGameContent(types);
        // Foe is registered under the enemy tag because the content rules count enemies by tag:
        // without it, the points made from kFight would be reported as having no enemy.
        types.components.Register<Foe>({Enemies::kEnemyTag});
    }
    void TearDown() override { World::Reset(); }
    // Loads with this fixture's types, so Foe and the types a test registers itself are known.
    // LoadPack, used for the real pack, is given none of them.
    std::unique_ptr<AssetDatabase> Load(const IPackSource& source) {
        return AssetDatabase::Load(source, types.assets, errors);
    }
    GameContentTypes types;
    // Shared by the loads of one test. A test that must show a second load to be free of errors
    // needs a list of its own.
    ContentErrors errors;
};

TEST_F(GameContent, TheDefaultPackLoadsCleanAndBuildsEveryLevel) {
    DirectoryPackSource source(SPELLRAIL_SOURCE_DIR "/content");
    auto pack = LoadPack(source, errors);
    // A load with errors ends the test here, before the pack is used. Warnings are not errors, so
    // they are checked on their own in the next line.
    ASSERT_FALSE(errors.HasErrors()) << errors.ToString();
    EXPECT_EQ(errors.warningCount(), 0u) << errors.ToString();

    auto orders = pack->All<LocationOrderConfig>();
    ASSERT_EQ(orders.size(), 1u);
    const LocationOrderConfig& order = *orders[0];
    ASSERT_GE(order.LocationsCount(), 2);
    int levels = 0, thirteen = 0;
    for (int l = 0; l < order.LocationsCount(); ++l)
        for (int i = 0; i < order.GetLocation(l).LevelsCount(); ++i) {
            // The catalogue hands out the LevelData base, while the scene description is in
            // LevelFile. Casting a pointer gives null for another type, which the ASSERT turns
            // into a failure instead of a crash.
            auto* level = dynamic_cast<const LevelFile*>(&order.GetLocation(l).GetLevel(i));
            ASSERT_NE(level, nullptr);
            ++levels;
            EXPECT_NE(level->Skybox(), nullptr) << level->id();
            EXPECT_FALSE(level->AmbientSFX().empty()) << level->id();
            BuiltLevel built = BuildLevelScene(*level);
            // The built path must match the file point for point, and its first and last points
            // must be the first and last control points, where the run starts and finishes.
            EXPECT_EQ(built.spline->pointCount(), static_cast<int>(level->scene().spline.points.size()));
            EXPECT_GE(built.controlPoints.size(), 2u);
            EXPECT_EQ(built.controlPoints.front().point, built.spline->FirstPoint());
            EXPECT_EQ(built.controlPoints.back().point,
                      built.spline->GetPoint(built.spline->pointCount() - 1));
            if (built.controlPoints.size() == 13) ++thirteen;
            Destroy(built.root);
        }
    EXPECT_GE(levels, 6);
    EXPECT_EQ(thirteen, 1);
    ASSERT_EQ(pack->All<Data::GameSettingsConfig>().size(), 1u);
    EXPECT_EQ(pack->All<Data::GameSettingsConfig>()[0]->PassiveLevelsCount, 2);
}

TEST_F(GameContent, ValidateContentPrintsASummaryOrEveryError) {
    std::ostringstream out, err;
    // Success returns 0 and writes one line to out; a failure returns 1 and writes to err. The
    // streams are passed in, so both texts can be read here without touching the console.
    EXPECT_EQ(ValidateContent(SPELLRAIL_SOURCE_DIR "/content", out, err), 0) << err.str();
    std::string summary = out.str();
    EXPECT_EQ(summary.find(SPELLRAIL_SOURCE_DIR "/content: ok, "), 0u) << summary;
    EXPECT_EQ(std::count(summary.begin(), summary.end(), '\n'), 1);

    std::ostringstream out2, err2;
    // An existing directory that is no pack: the missing manifest is reported at "/", the root of
    // the file that should be there.
    EXPECT_EQ(ValidateContent(SPELLRAIL_SOURCE_DIR "/tests", out2, err2), 1);
    EXPECT_NE(err2.str().find("/pack.json: /: missing the pack manifest"), std::string::npos) << err2.str();
    std::ostringstream out3, err3;
    EXPECT_EQ(ValidateContent("/no/such/dir", out3, err3), 1);
    EXPECT_EQ(err3.str(), "/no/such/dir: not a directory\n");
}

TEST_F(GameContent, ALevelSceneHasItsPathPointsAndGroundFramedContent) {
    auto pack = Load(SmallPack());
    ASSERT_FALSE(errors.HasErrors()) << errors.ToString();
    auto* a = dynamic_cast<const LevelFile*>(pack->Get<LevelData>("A"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->SceneName(), "A");
    // The file gives no reward, so this is the default of the field.
    EXPECT_EQ(a->CompletionReward(), 50);
    EXPECT_EQ(a->Skybox()->shader(), "Skybox/Gradient");
    EXPECT_EQ(a->AmbientSFX()[0]->Cycles(), 2);
    ASSERT_NE(a->AmbientSFX()[0]->Clip(), nullptr);
    // wind.json refers to clip.json, whose one layer lasts 0.5 seconds, so the reference has been
    // followed through to a synthesised clip.
    EXPECT_NEAR(a->AmbientSFX()[0]->Clip()->length(), 0.5f, 1e-3);
    BuiltLevel built = BuildLevelScene(*a);
    EXPECT_EQ(built.root->name(), "Level");
    // kFight, kPlain and kFinish give three path points but two control points, since kPlain has
    // none. The point with a named control point takes that name, and the plain one is named after
    // its index, "Point1".
    ASSERT_EQ(built.spline->pointCount(), 3);
    EXPECT_EQ(built.spline->GetPoint(0)->name(), "a");
    EXPECT_EQ(built.spline->GetPoint(1)->name(), "Point1");
    ASSERT_EQ(built.controlPoints.size(), 2u);
    GameObject* content = built.controlPoints[0].content;
    // The content hangs under its path point but stands on the ground: the point is at height 1.7,
    // and the content's world height is 0.
    EXPECT_EQ(content->transform()->parent(), built.spline->GetPoint(0)->transform());
    // The ground frame: height 0 below the point, +z along the path.
    EXPECT_TRUE(content->transform()->position() == Vector3(0, 0, 0));
    ASSERT_EQ(content->transform()->childCount(), 1);
    GameObject* foe = content->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(foe->name(), "foe");
    EXPECT_NE(foe->GetComponent<Foe>(), nullptr);
    // The file's "at" of [0, 0, 8] counts from the ground frame. As that frame lies at the origin
    // and looks along +z, the world position has the same numbers; the small tolerance allows for
    // rounding in the transforms.
    EXPECT_LT(Vector3::Distance(foe->transform()->position(), {0, 0, 8}), 1e-4f);
}

TEST_F(GameContent, LevelScenesLoadByTheirSceneName) {
    auto pack = Load(SmallPack());
    ASSERT_FALSE(errors.HasErrors()) << errors.ToString();
    // Declared after pack, so it is destroyed first: the pack outlives the scenes that are built
    // from its level files.
    Engine::Testing::Headless engine;
    std::vector<std::string> hooked;
    // The callback runs when a scene is built and gets both the built level and its file. It notes
    // each call, so the last check can tell that level A, registered as well but never loaded, was
    // not built.
    RegisterLevelScenes(engine.scenes(), *pack, [&](const BuiltLevel& built, const LevelFile& file) {
        hooked.push_back(file.id() + ":" + std::to_string(built.controlPoints.size()));
    });
    engine.scenes().LoadScene("B");
    engine.Frames(2);
    Scene* scene = engine.scenes().GetSceneByName("B");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->rootCount(), 1);
    GameObject* level = scene->GetRootGameObject(0);
    EXPECT_EQ(level->name(), "Level");
    auto* spline = level->GetComponentInChildren<Spline>();
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->pointCount(), 2);
    EXPECT_NE(level->GetComponentInChildren<Foe>(), nullptr);
    EXPECT_EQ(hooked, std::vector<std::string>{"B:2"});
}

TEST_F(GameContent, TheLevelRunComponentsTakeTheirFieldsFromTheLevelFile) {
    auto source = SmallPack();
    // C is in no location, which is only a warning, so the error check below still passes. The
    // second control point sets allowToDisableContent and the first leaves it out, to show both
    // the given value and the default.
    source.Add("levels/C.json",
               R"({"type": "LevelData", "id": "C", "sceneName": "C", "scene": {
                   "levelManager": {"continueDelay": 0.25, "startLevelDelay": 0.5},
                   "spline": {"points": [)" +
                   kFight + "," +
                   R"({"position": [0, 1.7, 12], "controlPoint": {"allowToDisableContent": true}}]}}})");
    auto pack = Load(source);
    ASSERT_FALSE(errors.HasErrors()) << errors.ToString();
    Engine::Testing::Headless engine;
    RegisterLevelScenes(engine.scenes(), *pack, &AttachLevelRun);
    engine.scenes().LoadScene("C");
    engine.Frames(1);
    GameObject* level = engine.scenes().GetSceneByName("C")->GetRootGameObject(0);
    auto* manager = level->GetComponent<LevelManager>();
    ASSERT_NE(manager, nullptr);
    // The dump is compared as text, so the order of the fields counts too. The two delays come
    // from the file; spline is not in the file's levelManager object and is filled in by the
    // build, shown as a path inside the level.
    EXPECT_EQ(Engine::Assets::DumpFields(*manager),
              R"({"continueDelay": 0.25, "startLevelDelay": 0.5, "spline": "@Path"})");
    // contentRoot is likewise set by the build: a level file may not name nodes itself, since "@"
    // references are allowed only in templates.
    std::vector<std::string> points;
    for (auto& point : manager->ControlPoints()) points.push_back(Engine::Assets::DumpFields(*point));
    EXPECT_EQ(points,
              (std::vector<std::string>{R"({"contentRoot": "@Content", "allowToDisableContent": false})",
                                        R"({"contentRoot": "@Content", "allowToDisableContent": true})"}));
}

TEST_F(GameContent, ThePersistentSceneLoadsTheFirstLevelOfTheCatalogue) {
    DirectoryPackSource source(SPELLRAIL_SOURCE_DIR "/content");
    auto pack = LoadPack(source, errors);
    ASSERT_FALSE(errors.HasErrors()) << errors.ToString();
    Engine::Testing::Headless engine;
    RegisterLevelScenes(engine.scenes(), *pack);
    std::vector<Data::Levels::LevelMetaData> completed;
    // Subscribed before the persistent scene exists, so the first level's signal cannot be missed.
    // The subscription ends with d, which is destroyed before completed.
    Disposable d = Data::Hub::LevelGenerationCompleted.Subscribe(
        [&](const Data::Levels::LevelMetaData& meta) { completed.push_back(meta); });
    GameObject* root = BuildPersistentScene(*pack);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->scene(), &engine.persistentScene());
    ASSERT_NE(Levels::LevelSpawner::Instance(), nullptr);
    ASSERT_NE(Levels::DynamicObjectsHandler::Instance(), nullptr);
    ASSERT_NE(GameSettings::Instance(), nullptr);
    EXPECT_EQ(GameSettings::Instance()->PassiveLevelsCount(), 2);
    // Reset before the first frames, as the level that is loaded depends on the profile: progress
    // left by an earlier test could pick another level.
    Profile::PlayerProfile::Reset();  // a new player
    engine.Frames(2);
    ASSERT_EQ(completed.size(), 1u);
    // Indexes count from zero and the names from one, so the first level has index 0 in
    // "Location_1" and is called "Level_1".
    EXPECT_EQ(completed[0], (Data::Levels::LevelMetaData{0, "Location_1", 0, 0, "Level_1", 50}));
    // The scene is found by the level's scene name, "L1-1", not by the name "Level_1" that the
    // signal carries.
    Scene* level = engine.scenes().GetSceneByName("L1-1");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetRootGameObject(0)->GetComponentInChildren<Spline>()->pointCount(), 5);
}

TEST_F(GameContent, ClipFieldsHoldTheClipTheirReferenceNames) {
    types.assets.Register<Jingle>("Jingle");
    auto pack = SmallPack();
    pack.Add("jingle.json", R"({"type": "Jingle", "id": "j", "clips": ["clip:wind", null]})");
    auto db = Load(pack);
    ASSERT_FALSE(errors.HasErrors()) << errors.ToString();
    const Jingle* j = db->Get<Jingle>("j");
    ASSERT_EQ(j->clips.size(), 2u);
    // The same pointer as in the clip's own asset: the field shares the clip and does not hold a
    // copy.
    EXPECT_EQ(j->clips[0], db->Get<AudioClipAsset>("wind")->clip());
    EXPECT_EQ(j->clips[1], nullptr);
    // Replaces the first jingle.json with one that names a missing clip. The error path ends in
    // /clips/0, the element at fault, not just the list.
    pack.Add("jingle.json", R"({"type": "Jingle", "id": "j", "clips": ["clip:rain"]})");
    Load(pack);
    EXPECT_TRUE(errors.Contains("content/jingle.json: /clips/0: no clip \"rain\" in the pack"))
        << errors.ToString();
}

TEST_F(GameContent, EveryControlPointOfTheDefaultPackStandsOnFlatGround) {
    DirectoryPackSource source(SPELLRAIL_SOURCE_DIR "/content");
    auto pack = LoadPack(source, errors);
    ASSERT_FALSE(errors.HasErrors()) << errors.ToString();
    int ground = Engine::Layers::NameToLayer("Ground");
    ASSERT_EQ(ground, 8);
    Engine::Testing::Headless engine;
    for (auto* level : pack->All<LevelFile>()) {
        BuiltLevel built = BuildLevelScene(*level);
        for (auto& cp : built.controlPoints) {
            Engine::RaycastHit hit;
            Vector3 from = cp.point->transform()->position();
            // Looks straight down from the path point, at most 5 units, and only at the ground
            // layer, so an enemy or a prop under the point cannot stand in for the ground.
            ASSERT_TRUE(Engine::Physics::Raycast(from, Vector3::down(), hit, 5.0f, LayerMask::Of(ground)))
                << level->id() << " " << cp.point->name();
            // The content's ground frame sits on that ground, which is flat.
            EXPECT_NEAR(hit.point.y, cp.content->transform()->position().y, 1e-4f) << level->id();
            // The normal must point straight up: the content's offsets are measured from one
            // height, so on a slope things placed at that height would float or sink.
            EXPECT_TRUE(hit.normal == Vector3::up()) << level->id();
        }
        Destroy(built.root);
        // Runs a frame between Destroy and the next level, so that the old level's ground is gone
        // before rays are cast at the next one.
        engine.Frame();
    }
}

TEST_F(GameContent, TheLayerTableNamesLayersBeforeTheRestIsRead) {
    auto pack = SmallPack();
    // Replaces the manifest with one that names layer 20 "Lava". The template below gives its
    // layer by that name and ends up with the number.
    pack.Add("pack.json",
             R"({"type": "ContentPack", "id": "p", "formatVersion": 1, "persistentScene": "prefab:persistent",
                              "layers": [{"layer": 20, "name": "Lava"}]})");
    pack.Add("a-lava.json",
             R"({"type": "Prefab", "id": "lava", "layer": "Lava"})");  // read before pack.json by name
    auto db = Load(pack);
    ASSERT_FALSE(errors.HasErrors()) << errors.ToString();
    EXPECT_EQ(db->Get<Template>("lava")->root().layer, 20);
    // Each clash is reported at the entry that comes second: entry 1 uses the name "Lava" again
    // for layer 21, and entry 2 gives layer 20 another name. Both show up in a single load.
    pack.Add("pack.json",
             R"({"type": "ContentPack", "id": "p", "formatVersion": 1, "persistentScene": "prefab:persistent",
                              "layers": [{"layer": 20, "name": "Lava"}, {"layer": 21, "name": "Lava"}, {"layer": 20, "name": "Mud"}]})");
    Load(pack);
    EXPECT_TRUE(
        errors.Contains("content/pack.json: /layers/1/name: layer name \"Lava\" is already layer 20"));
    EXPECT_TRUE(errors.Contains("content/pack.json: /layers/2/layer: layer 20 is already named \"Lava\""));
}

// The default pack read into memory, with `file`'s text changed by `edit`.
MemoryPackSource DefaultPackWith(const std::string& file, const std::function<void(std::string&)>& edit) {
    DirectoryPackSource disk(SPELLRAIL_SOURCE_DIR "/content");
    MemoryPackSource copy("content");
    for (const std::string& path : disk.Files()) {
        std::string text, error;
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and cannot
        // be used in a function that returns one.
        EXPECT_TRUE(disk.Read(path, text, error)) << path << ": " << error;
        // The path must be written exactly as the source lists it. With a wrong path no file is
        // edited and the pack stays whole, so a test that waits for an error then fails.
        if (path == file) edit(text);
        copy.Add(path, text);
    }
    return copy;
}

// Changes the first occurrence only. The ASSERT catches a content file whose text has changed,
// down to spaces and quotes; it returns from this helper with the text untouched and marks the
// test as failed.
void Replace(std::string& text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

TEST_F(GameContent, AnUnknownSoundEventIsALoadErrorAndAnEmptySoundFieldIsSilence) {
    auto broken = DefaultPackWith("prefabs/enemies/base.json", [](std::string& text) {
        Replace(text, R"("hitSound": "audio:enemy.hit")", R"("hitSound": "audio:enemy.ouch")");
    });
    auto pack = LoadPack(broken, errors);
    EXPECT_TRUE(errors.Contains(
        "content/prefabs/enemies/base.json: /components/0/hitSound: no audio \"enemy.ouch\" in the pack"))
        << errors.ToString();

    // A fresh list, as the first load has left its error in the fixture's.
    ContentErrors quiet;
    auto silent = DefaultPackWith("prefabs/enemies/base.json", [](std::string& text) {
        Replace(text, R"("hitSound": "audio:enemy.hit")", R"("hitSound": null)");
    });
    LoadPack(silent, quiet);
    EXPECT_FALSE(quiet.HasErrors()) << quiet.ToString();
}

TEST_F(GameContent, AnEnemyTemplateMustFillEveryVisualSlot) {
    auto broken = DefaultPackWith("prefabs/enemies/base.json", [](std::string& text) {
        // Two ways to leave a slot empty. Here the whole entry goes, with its trailing comma so
        // that the JSON stays valid; the next line keeps the key and sets it to null. The first is
        // reported at the component, which lacks the field, the second at the field itself.
        Replace(text, R"("iceFX": "@Body/FX/Ice#IceEnemyFX",)", "");
        Replace(text, R"("glassFX": "@Body/FX/Glass#GlassEnemyFX")", R"("glassFX": null)");
    });
    auto pack = LoadPack(broken, errors);
    EXPECT_TRUE(
        errors.Contains("content/prefabs/enemies/base.json: /children/0/components/0: missing required field "
                        "\"iceFX\" of EnemyBody"))
        << errors.ToString();
    EXPECT_TRUE(
        errors.Contains("content/prefabs/enemies/base.json: /children/0/components/0/glassFX: expected a "
                        "reference, got null"))
        << errors.ToString();
}

TEST_F(GameContent, AHandNoRecipeChainMakesFromTheDefaultsIsALoadError) {
    // Without its last recipe the black hole can never be crafted.
    auto broken = DefaultPackWith("craft/recipes.json", [](std::string& text) {
        Replace(text, R"(,
    {"firstHand": "hand:DarkEnergyHand", "secondHand": "hand:WhirlpoolHand", "resultHand": "hand:BlackHoleHand"})",
                "");
        // The second change makes recipe 2 ask for the same hand twice. Both errors must come from
        // one load: the path is /recipes for the missing chain, which belongs to no single recipe,
        // and /recipes/2 for the bad one.
        Replace(text, R"("firstHand": "hand:WaterHand", "secondHand": "hand:EarthHand")",
                R"("firstHand": "hand:EarthHand", "secondHand": "hand:EarthHand")");
    });
    auto pack = LoadPack(broken, errors);
    EXPECT_TRUE(
        errors.Contains("content/craft/recipes.json: /recipes: no chain of recipes from the default hands "
                        "(KnifeHand, WaterHand) crafts BlackHoleHand"))
        << errors.ToString();
    EXPECT_TRUE(
        errors.Contains("content/craft/recipes.json: /recipes/2: a recipe needs two different hands; "
                        "hand:EarthHand twice can never be picked"))
        << errors.ToString();
}

TEST_F(GameContent, AnEnemyWithNoGroundWithinAHolesReachIsAWarning) {
    auto far = DefaultPackWith("world/levels/L1-1.json", [](std::string& text) {
        // Moves the enemy from 8 to 80 units ahead, off the ground of the level. Its height is
        // unchanged; what is missing is ground beneath it.
        Replace(text, R"("at": [-1.5, 0, 8])", R"("at": [-1.5, 0, 80])");
    });
    auto pack = LoadPack(far, errors);
    // A warning does not make the load fail, so there are no errors and the count of warnings is
    // exactly one.
    EXPECT_FALSE(errors.HasErrors()) << errors.ToString();
    EXPECT_EQ(errors.warningCount(), 1u) << errors.ToString();
    EXPECT_TRUE(
        errors.Contains("content/world/levels/L1-1.json: /scene/spline/points/0/controlPoint/content/0/at: "
                        "warning: no ground within 5 units below this enemy"))
        << errors.ToString();
}

struct BrokenFile {
    // Becomes the end of the test's name, so it must be unique in the table and use only
    // characters allowed in a test name.
    const char* name;
    // Path inside the pack. One that SmallPack already has, such as "levels/B.json", replaces that
    // file; a new one, such as "skins.json", adds a file.
    const char* file;
    // A string of its own, not a pointer, because many entries build their text with Level() and
    // the temporary would be gone before the test runs.
    std::string json;
    // A part of the message is enough, as the check is a search; some entries leave out the file
    // or the end of the message.
    const char* error;
};

// Found by gtest through its name and argument type. Without it, a parameter with no printer is
// shown as raw bytes.
void PrintTo(const BrokenFile& f, std::ostream* os) {
    *os << f.name;
}

class BrokenContent : public GameContent, public testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenContent, ReportsTheError) {
    auto pack = SmallPack();
    // SmallPack loads without errors, as other tests here assert, so the expected error can only
    // stem from this one file. It may be reported against another: an inactive foe.json shows up
    // in levels/A.json, which places it.
    pack.Add(GetParam().file, GetParam().json);
    Load(pack);
    // Looks for the one message and lets others pass, since a single broken file can cause
    // several. On failure the whole list is printed next to the expected text, which shows a
    // changed wording at once.
    EXPECT_TRUE(errors.Contains(GetParam().error)) << "expected: " << GetParam().error << "\ngot:\n"
                                                   << errors.ToString();
}

// Numbers in an error path count from zero: /scene/spline/points/1 is the second point. When a
// file holds an array of assets, the path starts with the asset's place in it, so /3/entityId in
// skins.json is the fourth asset. A missing "sceneName" is reported at "/", the object that lacks
// it, and a negative reward at its own field. A cycle of templates is reported at the reference
// that closes it. The lambda at the end takes each test's name from its entry.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenContent,
    testing::Values(
        BrokenFile{
            "NoContinueDelay", "levels/B.json",
            R"({"type": "LevelData", "id": "B", "sceneName": "B", "scene": {"levelManager": {}, "spline": {"points": []}}})",
            "content/levels/B.json: /scene/levelManager: missing required field \"continueDelay\" of "
            "LevelManager"},
        BrokenFile{
            "MisspeltControlPointField", "levels/B.json",
            Level("B",
                  R"({"position": [0, 1.7, 0], "controlPoint": {"name": "a", "allowToDisable": true}},)" +
                      kFinish),
            "content/levels/B.json: /scene/spline/points/0/controlPoint/allowToDisable: unknown field "
            "\"allowToDisable\""},
        BrokenFile{
            "NodeReferenceInALevelFile", "levels/B.json",
            Level("B", R"({"position": [0, 1.7, 0], "controlPoint": {"contentRoot": "@x"}},)" + kFinish),
            "/scene/spline/points/0/controlPoint/contentRoot: node references (\"@...\") can only be "
            "used inside a template"},
        BrokenFile{
            "NoSceneName", "levels/B.json",
            R"({"type": "LevelData", "id": "B", "scene": {"levelManager": {"continueDelay": 1}, "spline": {"points": []}}})",
            "content/levels/B.json: /: missing required field \"sceneName\" of LevelFile"},
        BrokenFile{"NegativeReward", "levels/B.json",
                   Level("B", kFight + "," + kFinish, R"(, "completionReward": -5)"),
                   "content/levels/B.json: /completionReward: expected a value of at least 0, got number -5"},
        BrokenFile{
            "WrongSkyKind", "levels/B.json",
            Level("B", kFight + "," + kFinish, R"(, "skybox": "ambient:wind")"),
            "/skybox: \"ambient:wind\" refers to a ambient; expected a Material reference \"material:<id>\""},
        BrokenFile{"DanglingAmbient", "levels/B.json",
                   Level("B", kFight + "," + kFinish, R"(, "levelAmbientSFX": ["ambient:rain"])"),
                   "content/levels/B.json: /levelAmbientSFX/0: no ambient \"rain\" in the pack"},
        BrokenFile{
            "UnknownInterpolation", "levels/B.json",
            R"({"type": "LevelData", "id": "B", "sceneName": "B", "scene": {"levelManager": {"continueDelay": 1},
                      "spline": {"interpolation": "bezier", "points": []}}})",
            "/scene/spline/interpolation: unknown interpolation \"bezier\"; expected one of catmullRom, "
            "linear"},
        BrokenFile{"OneControlPoint", "levels/B.json", Level("B", kFight + "," + kPlain),
                   "content/levels/B.json: /scene/spline/points: expected at least two control points (the "
                   "start and the finish), got 1"},
        BrokenFile{
            "StartIsNotAControlPoint", "levels/B.json",
            Level("B", R"({"position": [0, 1.7, -6]},)" + kFight + "," + kFinish),
            "content/levels/B.json: /scene/spline/points/0: the first spline point must be a control point"},
        BrokenFile{
            "EndIsNotAControlPoint", "levels/B.json",
            Level("B", kFight + "," + kFinish + R"(, {"position": [0, 1.7, 20]})"),
            "content/levels/B.json: /scene/spline/points/2: the last spline point must be a control point"},
        BrokenFile{"RepeatedPoint", "levels/B.json",
                   Level("B", kFight + R"(, {"position": [0, 1.7, 0]},)" + kFinish),
                   "/scene/spline/points/1/position: the same place as the point before"},
        BrokenFile{"FightWithoutEnemy", "levels/B.json",
                   Level("B", R"({"position": [0, 1.7, 0], "controlPoint": {"name": "a"}},)" + kPlain + "," +
                                  kFinish),
                   "content/levels/B.json: /scene/spline/points/0/controlPoint: a control point before the "
                   "finish needs at least one enemy"},
        BrokenFile{
            "EnemyAtTheFinish", "levels/B.json",
            Level(
                "B",
                kFight +
                    R"(, {"position": [0, 1.7, 12], "controlPoint": {"content": [{"prefab": "prefab:foe"}]}})"),
            "/scene/spline/points/1/controlPoint: the finish control point must hold no enemies"},
        BrokenFile{"InactiveContent", "foe.json",
                   R"({"type": "Prefab", "id": "foe", "active": false, "components": [{"type": "Foe"}]})",
                   "content/levels/A.json: /scene/spline/points/0/controlPoint/content/0/prefab: "
                   "\"prefab:foe\" is inactive in its template"},
        BrokenFile{
            "BadOverride", "levels/B.json",
            Level(
                "B",
                R"({"position": [0, 1.7, 0], "controlPoint": {"content": [{"prefab": "prefab:foe", "set": {"Foe": {"helth": 1}}}]}},)" +
                    kFinish),
            "content/levels/B.json: /scene/spline/points/0/controlPoint/content/0/set/Foe/helth: unknown "
            "field \"helth\" of Foe"},
        BrokenFile{
            "DuplicateName", "levels/B.json",
            Level(
                "B",
                kFight +
                    R"(, {"position": [0, 1.7, 6], "controlPoint": {"name": "a", "content": [{"prefab": "prefab:foe"}]}},)" +
                    kFinish),
            "/scene/spline/points/1/controlPoint/name: duplicate control point name \"a\""},
        BrokenFile{"UnplacedLevel", "levels/C.json", Level("C", kFight + "," + kFinish),
                   "content/levels/C.json: /: warning: level:C is in no location of the location order"},
        BrokenFile{"SharedScene", "levels/B.json", Level("B", kFight + "," + kFinish, "", "A"),
                   "content/levels/B.json: /sceneName: scene name \"A\" is also used by level:A"},
        BrokenFile{"EmptyLocation", "two.json", R"({"type": "LocationConfig", "id": "two", "levels": []})",
                   "content/two.json: /levels: expected at least one element"},
        BrokenFile{"NoLocations", "order.json",
                   R"({"type": "LocationOrderConfig", "id": "main", "locations": []})",
                   "content/order.json: /locations: expected at least one element"},
        BrokenFile{"SecondOrder", "order2.json",
                   R"({"type": "LocationOrderConfig", "id": "other", "locations": ["location:one"]})",
                   "content/order2.json: /id: a second location order (LocationOrderConfig) (the first is "
                   "locationOrder:main)"},
        BrokenFile{"LevelAsLocation", "two.json",
                   R"({"type": "LocationConfig", "id": "two", "levels": ["location:one"]})",
                   "content/two.json: /levels/0: \"location:one\" refers to a location; expected a LevelData "
                   "reference"},
        BrokenFile{"AmbientWithoutSound", "wind.json",
                   R"({"type": "AmbientSFXData", "id": "wind", "cycles": 2})",
                   "content/wind.json: /: missing required field \"sfx\" of AmbientSFXData"},
        BrokenFile{"UnknownWave", "clip.json",
                   R"({"type": "AudioClip", "id": "wind", "layers": [{"wave": "Pink"}]})",
                   "content/clip.json: /layers/0/wave: unknown wave \"Pink\"; expected one of Sine, Square, "
                   "Triangle, Saw, Noise"},
        BrokenFile{"UnplayableClip", "clip.json",
                   R"({"type": "AudioClip", "id": "wind", "layers": [{"duration": -1}]})",
                   "content/clip.json: /: cannot synthesise the clip: "},
        BrokenFile{"NoPersistentScene", "pack.json",
                   R"({"type": "ContentPack", "id": "p", "formatVersion": 1})",
                   "content/pack.json: /persistentScene: missing: the game needs its persistent scene"},
        BrokenFile{
            "SpawnerWithoutOrder", "persistent.json",
            R"({"type": "Prefab", "id": "persistent", "components": [{"type": "LevelSpawner", "locationOrderConfig": null}]})",
            "content/persistent.json: /components/0/locationOrderConfig: expected a reference, got null"},
        BrokenFile{"SoundOfAnUnknownClip", "hit.json",
                   R"({"type": "SimpleAudioEvent", "id": "hit", "clips": ["clip:thud"]})",
                   "content/hit.json: /clips/0: "},
        BrokenFile{"SoundWithAMixerGroup", "hit.json",
                   R"({"type": "SimpleAudioEvent", "id": "hit", "audioMixerGroup": "Music"})",
                   "content/hit.json: /audioMixerGroup: expected null: the pack has no mixer groups"},
        BrokenFile{"BadNote", "clip.json",
                   R"({"type": "AudioClip", "id": "wind", "patterns": [{"notes": "C4 H4", "voice": {}}]})",
                   "content/clip.json: /: cannot synthesise the clip: AudioClip 'wind' pattern 0: unknown "
                   "note \"H4\""},
        BrokenFile{"NegativePassive", "settings.json",
                   R"({"type": "GameSettingsConfig", "id": "game", "passiveLevelsCount": -1})",
                   "content/settings.json: /passiveLevelsCount: expected a value of at least 0"},
        // Templates that reach themselves would be built inside their own building for ever.
        BrokenFile{"TemplatePreWarmsItself", "foe.json",
                   R"({"type": "Prefab", "id": "foe", "components": [{"type": "Foe"},
                {"type": "PoolingPreWarmer", "cookObjects": [{"template": "prefab:foe", "numberOfObjects": 1}]}]})",
                   "content/foe.json: /components/1/cookObjects/0/template: this reference closes a cycle of "
                   "templates "
                   "(prefab:foe -> prefab:foe)"},
        BrokenFile{"TemplatesPreWarmEachOther", "shards.json",
                   R"([{"type": "Prefab", "id": "shard", "components": [
                  {"type": "PoolingPreWarmer", "cookObjects": [{"template": "prefab:splinter", "numberOfObjects": 1}]}]},
                {"type": "Prefab", "id": "splinter", "children": [{"name": "P", "components": [
                  {"type": "PoolingPreWarmer", "cookObjects": [{"template": "prefab:shard", "numberOfObjects": 1}]}]}]}])",
                   "content/shards.json: /1/children/0/components/0/cookObjects/0/template: this reference "
                   "closes a cycle "
                   "of templates (prefab:shard -> prefab:splinter -> prefab:shard)"},
        BrokenFile{
            "PersistentSceneListedAgain", "pack.json",
            R"({"type": "ContentPack", "id": "p", "formatVersion": 1, "persistentScene": "prefab:persistent",
                "persistentTemplates": ["prefab:foe", "prefab:persistent", "prefab:foe"]})",
            "content/pack.json: /persistentTemplates/1: \"prefab:persistent\" is the persistent scene: it "
            "would "
            "be built twice"},
        // Numbers out of range, in a few field kinds.
        BrokenFile{"NumberTooLargeForAnyType", "settings.json",
                   R"({"type": "GameSettingsConfig", "id": "game", "passiveLevelsCount": 1e400})",
                   "content/settings.json: /: invalid JSON: number overflow parsing '1e400'"},
        BrokenFile{"IntegerPastItsType", "settings.json",
                   R"({"type": "GameSettingsConfig", "id": "game", "passiveLevelsCount": 3000000000})",
                   "content/settings.json: /passiveLevelsCount: expected an integer from -2147483648 to "
                   "2147483647"},
        BrokenFile{
            "PositionOutOfTheWorld", "levels/B.json",
            Level("B", R"({"position": [0, 1.7, 9e12], "controlPoint": {"name": "s"}},)" + kFinish),
            "content/levels/B.json: /scene/spline/points/0/position/2: expected a number from -1000000 "
            "to 1000000"},
        BrokenFile{"AbsurdPoolCount", "foe.json",
                   R"({"type": "Prefab", "id": "foe", "components": [{"type": "Foe"},
                {"type": "PoolingPreWarmer", "cookObjects": [{"template": "prefab:persistent", "numberOfObjects": 50000000}]}]})",
                   "content/foe.json: /components/1/cookObjects/0/numberOfObjects: expected a value of at "
                   "most 1000"},
        BrokenFile{"NestedTooDeep", "clip.json", std::string(200, '[') + std::string(200, ']'),
                   "content/clip.json: /: invalid JSON: nested deeper than 128 levels"},
        // Every error names its file, also about a part that is missing altogether.
        BrokenFile{"LevelWithoutItsScene", "levels/B.json",
                   R"({"type": "LevelData", "id": "B", "sceneName": "B"})",
                   "content/levels/B.json: /scene/spline/points: expected at least two spline points"},
        // Passing the tutorial gives the spell its book holds for the rune.
        BrokenFile{
            "TutorialBookWithoutItsRune", "tutor.json",
            R"([{"type": "GesturePattern", "id": "gust", "templates": [[[[0, 0], [1, 1]]]]},
                       {"type": "SpellDataBase", "id": "spark", "duration": 1},
                       {"type": "SpellBookData", "id": "sparks", "spells": [{"gestureId": "spark", "spell": "spell:spark"}]},
                       {"type": "Prefab", "id": "tutor", "components": [{"type": "FirstKillTutorial",
                        "gesture": "gesture:gust", "spells": "spellBook:sparks"}]}])",
            "content/tutor.json: /3/components/0/spells: the book \"spellBook:sparks\" has no spell for the "
            "tutorial's rune \"gust\""},
        BrokenFile{"DefaultSkinOutsideItsList", "skins.json", R"([
            {"type": "HandSkinConfig", "id": "W.base"}, {"type": "HandSkinConfig", "id": "W.gold"},
            {"type": "SkinConfigList", "id": "W", "entityId": "WaterHand", "defaultSkin": "skin:W.base",
             "allSkins": ["skin:W.gold"]}])",
                   "content/skins.json: /2/defaultSkin: skin:W.base is not in allSkins"},
        BrokenFile{
            "SkinInTwoLists", "skins.json", R"([
            {"type": "HandSkinConfig", "id": "W.base"}, {"type": "HandSkinConfig", "id": "I.base"},
            {"type": "SkinConfigList", "id": "W", "entityId": "WaterHand", "defaultSkin": "skin:W.base",
             "allSkins": ["skin:W.base"]},
            {"type": "SkinConfigList", "id": "I", "entityId": "IceHand", "defaultSkin": "skin:I.base",
             "allSkins": ["skin:I.base", "skin:W.base"]}])",
            "content/skins.json: /3/allSkins/1: skin:W.base is also in skins:W; a skin belongs to one list"},
        BrokenFile{"TwoSkinListsForOneHand", "skins.json", R"([
            {"type": "HandSkinConfig", "id": "W.base"}, {"type": "HandSkinConfig", "id": "V.base"},
            {"type": "SkinConfigList", "id": "W", "entityId": "WaterHand", "defaultSkin": "skin:W.base",
             "allSkins": ["skin:W.base"]},
            {"type": "SkinConfigList", "id": "V", "entityId": "WaterHand", "defaultSkin": "skin:V.base",
             "allSkins": ["skin:V.base"]}])",
                   "content/skins.json: /3/entityId: \"WaterHand\" already has a skin list (skins:W)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
