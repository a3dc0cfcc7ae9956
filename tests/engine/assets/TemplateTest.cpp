// Templates from data: Instantiate builds a fresh tree each time with its node references pointing
// into that instance, applies per-instance overrides, and a broken template is reported at load.

#include <gtest/gtest.h>

#include "engine/assets/RemapFields.h"
#include "engine/assets/Template.h"
#include "engine/scene/World.h"

using namespace Engine;
using namespace Engine::Assets;

namespace {

// Stands in for an asset that templates refer to. The pack gives its volume as 0.5 while the
// default here is 1, so reading 0.5 through a reference proves the data was loaded.
class Sound : public Asset {
public:
    // The kind is the part before the colon in a reference such as "sound:hit" and the noun in "no
    // sound "miss" in the pack". It is separate from the "type" written in the asset's own JSON,
    // which is the name given to Register, "SimpleAudioEvent".
    static constexpr std::string_view AssetKind = "sound";
    float volume = 1;
    template <class V>
    void Reflect(V& v) {
        v("volume", volume);
    }
};

// A component with a required, range-checked number and an optional asset reference. The default
// of 0 lies below the allowed minimum, so a valid template has to supply maxHealth.
class Health final : public Behaviour {
public:
    std::string TypeName() const override { return "Health"; }
    SPELLRAIL_CLONABLE(Health)
    float maxHealth = 0;
    AssetRef<Sound> hitSound;
    template <class V>
    void Reflect(V& v) {
        // Data and error messages use the key without its leading underscore, "maxHealth".
        // Required applies when a component is declared; a "set" or an override that changes
        // another field need not repeat it. The minimum is inclusive: 1 passes and 0 is reported.
        v("_maxHealth", maxHealth, {.required = true, .min = 1});
        v("_hitSound", hitSound);
    }
};

// Holds the three kinds of reference into its own tree: a Transform, a component and a GameObject.
// All are written as "@path" strings in data and must end up pointing into the instance that owns
// this Body, not into the template or a sibling instance.
class Body final : public Behaviour {
public:
    std::string TypeName() const override { return "Body"; }
    SPELLRAIL_CLONABLE(Body)
    Ref<Transform> spine;
    // A component reference may name its type after "#". In "@#Health" the path is empty, which
    // means the root node; the load fails if that node has no Health.
    Ref<Health> health;
    Ref<GameObject> fx;
    template <class V>
    void Reflect(V& v) {
        v("_spine", spine);
        v("_health", health);
        v("_fx", fx);
    }
};

// Names a Health of another template's instance.
class Link final : public Behaviour {
public:
    std::string TypeName() const override { return "Link"; }
    // Unlike Ref, this is looked up at the time of Get, because the target belongs to a tree that
    // may be built later, rebuilt or destroyed. It gives null while there is no such instance.
    InstanceRef<Health> health;
    template <class V>
    void Reflect(V& v) {
        v("_health", health, {.required = true});
    }
};

// Gives each test a small in-memory pack with one sound and one prefab, enemy.grunt. A test may
// add files or component types first, then calls Load, checks errors and builds trees from the
// templates in the returned database.
class TemplateLoad : public ::testing::Test {
protected:
    // The world is reset first so that no object from an earlier test is found. Health is
    // registered before Body, and the unknown-type message lists them in that order.
    void SetUp() override {
        World::Reset();
        components.Register<Health>();
        components.Register<Body>();
        types.Register<Sound>("SimpleAudioEvent");
        // Makes "Prefab" loadable using the component registry. Types registered after this call
        // are still found by a later Load, which the Link tests rely on, so the registry must stay
        // alive as long as it is used for loading.
        Template::RegisterWith(types, components);
        pack.Add("pack.json", R"({"type": "ContentPack", "id": "test", "formatVersion": 1})");
        pack.Add("sounds.json", R"({"type": "SimpleAudioEvent", "id": "hit", "volume": 0.5})");
        // The components name nodes that appear only further down under "children", so references
        // can be settled only against the whole tree. Paths start below the root:
        // "@pelvis/spine_mid" is a grandchild, "@#Health" the root's own component. The fx node
        // differs from the defaults in both active state and layer, so the test can tell that
        // these were read.
        pack.Add("prefabs/grunt.json", R"({
            "type": "Prefab", "id": "enemy.grunt",
            "components": [
                {"type": "Health", "maxHealth": 100, "hitSound": "sound:hit"},
                {"type": "Body", "spine": "@pelvis/spine_mid", "health": "@#Health", "fx": "@fx"}
            ],
            "children": [
                {"name": "pelvis", "position": [0, 1, 0],
                 "children": [{"name": "spine_mid", "position": [0, 0.4, 0]}]},
                {"name": "fx", "active": false, "layer": 5}
            ]
        })");
    }
    // Leaves no instance behind for the next test. A reference to the last built instance would
    // otherwise have something to find before that test builds anything.
    void TearDown() override { World::Reset(); }

    // Reads the pack as it stands at the call, so files must be added before it. The caller must
    // keep the returned database while it uses template pointers obtained from it. This helper
    // does not clear errors; a test that loads several times has to do so itself.
    std::unique_ptr<AssetDatabase> Load() { return AssetDatabase::Load(pack, types, errors); }

    ComponentTypes components;
    AssetTypes types;
    MemoryPackSource pack;
    ContentErrors errors;
};

// Both instances are built before either is checked, so a reference that wrongly pointed into the
// other tree would fail the pointer comparisons.
TEST_F(TemplateLoad, EachInstanceIsAFreshTreeWithItsOwnReferences) {
    auto db = Load();
    ASSERT_FALSE(errors.HasErrors()) << errors.ToString();
    const Template* grunt = db->Get<Template>("enemy.grunt");
    ASSERT_NE(grunt, nullptr);

    GameObject* a = Instantiate(*grunt);
    GameObject* b = Instantiate(*grunt);
    ASSERT_NE(a, b);
    // The prefab gives no "name", so the root takes the template's id.
    EXPECT_EQ(a->name(), "enemy.grunt");
    for (GameObject* go : {a, b}) {
        auto* body = go->GetComponent<Body>();
        ASSERT_NE(body, nullptr);
        // Compares addresses with a lookup that starts at this instance's own root; an
        // equal-looking node of the other instance would not pass.
        EXPECT_EQ(body->spine.get(), go->transform()->Find("pelvis/spine_mid"));
        EXPECT_EQ(body->health.get(), go->GetComponent<Health>());
        EXPECT_EQ(body->fx.get(), go->transform()->Find("fx")->gameObject());
        EXPECT_FALSE(body->fx->activeSelf());
        EXPECT_EQ(body->fx->layer(), 5);
        // This is the world height: pelvis at 1 plus spine_mid at 0.4 gives 1.4. The tolerance
        // allows for float rounding in the sum.
        EXPECT_NEAR(body->spine->position().y, 1.4f, 1e-6);
        EXPECT_EQ(go->GetComponent<Health>()->maxHealth, 100);
        EXPECT_EQ(go->GetComponent<Health>()->hitSound->volume, 0.5f);
    }
}

// Overrides are keyed by component type, then by field. They are checked against the template
// first and applied to a single build, leaving the template unchanged.
TEST_F(TemplateLoad, OverridesChangeOneInstanceOnly) {
    auto db = Load();
    ASSERT_FALSE(errors.HasErrors()) << errors.ToString();
    const Template* grunt = db->Get<Template>("enemy.grunt");
    ContentErrors parseErrors;
    // The file name is only a label for messages about this data; nothing with that name is in the
    // pack.
    DataValue set = DataValue::Parse(R"({"Health": {"maxHealth": 140}})", "level.json", parseErrors);
    // The context sends problems to parseErrors, apart from the fixture's errors, and gives the
    // check the database for asset references.
    ReadContext check(parseErrors, db.get());
    EXPECT_TRUE(CheckOverrides(set, grunt->root(), check)) << parseErrors.ToString();

    GameObject* strong = nullptr;
    {
        // Build is called directly because Instantiate as used here takes no overrides. The
        // ObjectTreeBuild lives just around that call, and the tree is read only after it has
        // ended, which is why strong is declared outside the block.
        ObjectTreeBuild build;
        strong = grunt->Build(nullptr, set);
    }
    // Built after the overridden instance, so a change that had leaked into the template would
    // show up here as 140 instead of 100.
    GameObject* plain = Instantiate(*grunt);
    EXPECT_EQ(strong->GetComponent<Health>()->maxHealth, 140);
    EXPECT_TRUE(strong->GetComponent<Health>()->hitSound);  // untouched fields keep the template's
    EXPECT_EQ(plain->GetComponent<Health>()->maxHealth, 100);
}

// One row of the table below: a faulty prefab file and the message its load must produce.
struct BrokenTemplate {
    // Becomes the test's suffix, so it must be unique in the table and hold only letters, digits
    // and underscores, as GoogleTest requires.
    const char* name;
    // Either a single prefab or an array of them. With an array the error path starts with the
    // element's index, as in "/0/base".
    const char* json;
    // Part of a message is enough. Some rows begin at the JSON path and leave out the file, and
    // some stop before the trailing "got" part.
    const char* error;
};

// Inherits the fixture's pack, so that a row can use enemy.grunt as the base of a variant.
class TemplateErrors : public TemplateLoad, public testing::WithParamInterface<BrokenTemplate> {};

TEST_P(TemplateErrors, AreReportedAtLoad) {
    pack.Add("prefabs/bad.json", GetParam().json);
    // The database is dropped at once: broken templates must be reported by loading alone, before
    // anything is built.
    Load();
    EXPECT_TRUE(errors.Contains(GetParam().error)) << "got:\n" << errors.ToString();
}

// Paths in the messages are JSON Pointers, where a slash inside a key is written "~1": the key
// "@pelvis/spin" under "set" becomes "/set/@pelvis~1spin". SetOnRemovedComponent pins the order of
// a variant's steps: "remove" has already taken Body away when "set" is checked, so the message
// lists only Health. In VariantBadField two fields are wrong, and the row looks for the one about
// maxHealth, where 0 is below the minimum of 1.
INSTANTIATE_TEST_SUITE_P(
    Table, TemplateErrors,
    testing::Values(
        BrokenTemplate{
            "UnknownComponent", R"({"type": "Prefab", "id": "x", "components": [{"type": "Helth"}]})",
            "content/prefabs/bad.json: /components/0/type: unknown component type \"Helth\"; expected one "
            "of Health, Body"},
        BrokenTemplate{
            "MissingRequired", R"({"type": "Prefab", "id": "x", "components": [{"type": "Health"}]})",
            "content/prefabs/bad.json: /components/0: missing required field \"maxHealth\" of Health"},
        BrokenTemplate{
            "MissingNode",
            R"({"type": "Prefab", "id": "x", "components": [{"type": "Body", "spine": "@pelvis/spin"}]})",
            "/components/0/spine: no node \"pelvis/spin\" in this template"},
        BrokenTemplate{
            "MissingComponentOnNode",
            R"({"type": "Prefab", "id": "x", "components": [{"type": "Body", "health": "@#Health"}]})",
            "/components/0/health: the root node has no Health component"},
        BrokenTemplate{"NotANodeRef",
                       R"({"type": "Prefab", "id": "x", "components": [{"type": "Body", "fx": "fx"}]})",
                       "/components/0/fx: expected a node reference \"@path/of/node\""},
        BrokenTemplate{
            "DanglingAsset",
            R"({"type": "Prefab", "id": "x", "components": [{"type": "Health", "maxHealth": 5, "hitSound": "sound:miss"}]})",
            "content/prefabs/bad.json: /components/0/hitSound: no sound \"miss\" in the pack"},
        BrokenTemplate{"BadChild",
                       R"({"type": "Prefab", "id": "x", "children": [{"name": "a", "layer": 40}]})",
                       "/children/0/layer: expected a layer from 0 to 31 or a layer name, got number 40"},
        BrokenTemplate{"UnknownLayerName", R"({"type": "Prefab", "id": "x", "layer": "Grund"})",
                       "content/prefabs/bad.json: /layer: unknown layer \"Grund\""},
        BrokenTemplate{"UnknownNodeKey", R"({"type": "Prefab", "id": "x", "child": []})",
                       "content/prefabs/bad.json: /child: unknown field \"child\" of a template node"},
        BrokenTemplate{"UnknownBase", R"({"type": "Prefab", "id": "x", "base": "prefab:enemy.grnt"})",
                       "content/prefabs/bad.json: /base: no prefab \"enemy.grnt\" in the pack"},
        BrokenTemplate{"BaseCycle",
                       R"([{"type": "Prefab", "id": "x", "base": "prefab:y"},
                           {"type": "Prefab", "id": "y", "base": "prefab:x"}])",
                       "content/prefabs/bad.json: /0/base: the template's bases form a cycle: prefab:x -> "
                       "prefab:y -> prefab:x"},
        BrokenTemplate{
            "VariantNodeMissing",
            R"({"type": "Prefab", "id": "x", "base": "prefab:enemy.grunt",
                           "set": {"@pelvis/spin": {"Health": {"maxHealth": 5}}}})",
            "content/prefabs/bad.json: /set/@pelvis~1spin: no node \"pelvis/spin\" in the base template"},
        BrokenTemplate{"VariantComponentMissing",
                       R"({"type": "Prefab", "id": "x", "base": "prefab:enemy.grunt",
                           "set": {"@pelvis": {"Health": {"maxHealth": 5}}}})",
                       "/set/@pelvis/Health: node \"pelvis\" of the base has no Health component"},
        BrokenTemplate{"VariantBadField",
                       R"({"type": "Prefab", "id": "x", "base": "prefab:enemy.grunt",
                           "set": {"Health": {"maxHealth": 0}, "Body": {"spine": "@pelvis/spin"}}})",
                       "/set/Health/maxHealth: expected a value of at least 1"},
        BrokenTemplate{"VariantGivesChildren",
                       R"({"type": "Prefab", "id": "x", "base": "prefab:enemy.grunt", "children": []})",
                       "content/prefabs/bad.json: /children: a variant adds children under \"add\""},
        BrokenTemplate{
            "RemoveNotAComponent",
            R"({"type": "Prefab", "id": "x", "base": "prefab:enemy.grunt", "remove": ["@pelvis"]})",
            "/remove/0: expected a component to remove \"@node/path#ComponentType\""},
        BrokenTemplate{
            "RemoveMissingComponent",
            R"({"type": "Prefab", "id": "x", "base": "prefab:enemy.grunt", "remove": ["@fx#Body"]})",
            "/remove/0: node \"fx\" of the base has no Body component"},
        BrokenTemplate{
            "RemoveFromMissingNode",
            R"({"type": "Prefab", "id": "x", "base": "prefab:enemy.grunt", "remove": ["@pelvs#Body"]})",
            "/remove/0: no node \"pelvs\" in the base template"},
        BrokenTemplate{"AddToMissingNode",
                       R"({"type": "Prefab", "id": "x", "base": "prefab:enemy.grunt",
                           "add": {"@pelvs": {"children": [{"name": "a"}]}}})",
                       "/add/@pelvs: no node \"pelvs\" in the base template"},
        BrokenTemplate{"AddUnknownKey",
                       R"({"type": "Prefab", "id": "x", "base": "prefab:enemy.grunt",
                           "add": {"@": {"name": "a"}}})",
                       "/add/@/name: unknown field \"name\" of a variant's additions"},
        BrokenTemplate{"AddNotANode",
                       R"({"type": "Prefab", "id": "x", "base": "prefab:enemy.grunt",
                           "add": {"pelvis": {"children": []}}})",
                       "/add/pelvis: expected a node \"@node/path\" (\"@\" for the root)"},
        BrokenTemplate{"AddedComponentUnknown",
                       R"({"type": "Prefab", "id": "x", "base": "prefab:enemy.grunt",
                           "add": {"@fx": {"components": [{"type": "Shield"}]}}})",
                       "/add/@fx/components/0/type: unknown component type \"Shield\""},
        BrokenTemplate{"AddedComponentMissingRequired",
                       R"({"type": "Prefab", "id": "x", "base": "prefab:enemy.grunt",
                           "add": {"@fx": {"components": [{"type": "Health"}]}}})",
                       "/add/@fx/components/0: missing required field \"maxHealth\" of Health"},
        BrokenTemplate{"AddedChildBadReference",
                       R"({"type": "Prefab", "id": "x", "base": "prefab:enemy.grunt",
                           "add": {"@": {"children": [{"name": "a", "components": [{"type": "Body", "spine": "@b"}]}]}}})",
                       "/add/@/children/0/components/0/spine: no node \"b\" in this template"},
        BrokenTemplate{"SetOnRemovedComponent",
                       R"({"type": "Prefab", "id": "x", "base": "prefab:enemy.grunt", "remove": ["@#Body"],
                           "set": {"Body": {"spine": "@pelvis"}}})",
                       "/set/Body: the root node of the base has no Body component; it has Health"}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows a chain of two variants, grunt to brute to boss, to see which values each step replaces
// and which it inherits.
TEST_F(TemplateLoad, AVariantIsItsBaseWithItsOwnRootKeysAndFields) {
    // One file may hold several prefabs in an array. The empty set for "@pelvis/spine_mid" changes
    // nothing and must still be accepted, since the node exists.
    pack.Add("prefabs/variants.json", R"([
        {"type": "Prefab", "id": "enemy.brute", "base": "prefab:enemy.grunt", "scale": [2, 2, 2],
         "set": {"Health": {"maxHealth": 300}, "@pelvis/spine_mid": {}}},
        {"type": "Prefab", "id": "enemy.boss", "base": "prefab:enemy.brute", "name": "Boss",
         "set": {"Body": {"spine": "@pelvis"}}}])");
    auto db = Load();
    ASSERT_FALSE(errors.HasErrors()) << errors.ToString();
    GameObject* grunt = Instantiate(*db->Get<Template>("enemy.grunt"));
    GameObject* brute = Instantiate(*db->Get<Template>("enemy.brute"));
    GameObject* boss = Instantiate(*db->Get<Template>("enemy.boss"));
    EXPECT_EQ(grunt->GetComponent<Health>()->maxHealth, 100);
    // The base keeps its own scale and health although variants were loaded from it.
    EXPECT_EQ(grunt->transform()->localScale(), Vector3::one());
    // Without a "name" of its own, a variant is called by its own id, not by that of its base.
    EXPECT_EQ(brute->name(), "enemy.brute");
    EXPECT_EQ(brute->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(brute->GetComponent<Health>()->maxHealth, 300);
    EXPECT_EQ(brute->GetComponent<Health>()->hitSound->volume, 0.5f);  // the base's, kept
    EXPECT_EQ(brute->GetComponent<Body>()->spine.get(), brute->transform()->Find("pelvis/spine_mid"));
    // A variant of a variant: the references it sets point into its own instance.
    EXPECT_EQ(boss->name(), "Boss");
    // Boss sets neither health nor scale, so 300 and (2, 2, 2) come from brute, not the 100 and
    // unit scale of grunt.
    EXPECT_EQ(boss->GetComponent<Health>()->maxHealth, 300);
    EXPECT_EQ(boss->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(boss->GetComponent<Body>()->spine.get(), boss->transform()->Find("pelvis"));
    EXPECT_EQ(boss->GetComponent<Body>()->health.get(), boss->GetComponent<Health>());
}

// Checks that a variant's edits apply in the order remove, add, set, and that a further variant
// can build on the result.
TEST_F(TemplateLoad, AVariantRemovesAndAddsComponentsAndChildren) {
    // The new Body points at "plate", a child added by the same entry, so added references are
    // resolved after all additions are in place. The "set" likewise reaches the added plate and
    // raises its health from 5 to 7. The root ends up with two Health components, and both
    // "Health" in "set" and "@#Health" mean the first, which is the base's.
    pack.Add("prefabs/variants.json", R"([
        {"type": "Prefab", "id": "enemy.armoured", "base": "prefab:enemy.grunt",
         "remove": ["@#Body"],
         "add": {"@pelvis": {"components": [{"type": "Body", "spine": "@pelvis/plate", "health": "@#Health"}],
                             "children": [{"name": "plate", "position": [0, 0, 0.2],
                                           "components": [{"type": "Health", "maxHealth": 5}]}]},
                 "@": {"components": [{"type": "Health", "maxHealth": 1}]}},
         "set": {"Health": {"hitSound": null}, "@pelvis/plate": {"Health": {"maxHealth": 7}}}},
        {"type": "Prefab", "id": "enemy.knight", "base": "prefab:enemy.armoured",
         "add": {"@pelvis/plate": {"children": [{"name": "rivet"}]}},
         "set": {"@pelvis": {"Body": {"fx": "@pelvis/plate/rivet"}}}}])");
    auto db = Load();
    ASSERT_FALSE(errors.HasErrors()) << errors.ToString();
    // The knight goes through the same checks because it must inherit all the edits of armoured;
    // its own additions touch only what these checks leave out.
    for (const char* id : {"enemy.armoured", "enemy.knight"}) {
        SCOPED_TRACE(id);
        GameObject* go = Instantiate(*db->Get<Template>(id));
        // The base's Body is gone; the added Health comes after the base's own, which the set changed
        // without repeating its required field.
        ASSERT_EQ(go->componentCount(), 3u);  // with the transform
        // The count alone proves little: the base also has three components, and one was removed
        // and one added. Looking at the slots shows the order: transform at 0, the base's Health
        // at 1, the added one at 2.
        auto* health = dynamic_cast<Health*>(go->GetComponentAt(1));
        ASSERT_NE(health, nullptr);
        EXPECT_EQ(health->maxHealth, 100);
        // A null in "set" clears the asset reference that the base had filled.
        EXPECT_FALSE(health->hitSound);
        // Still 1 with its own data, since the "set" reached only the first Health.
        EXPECT_EQ(dynamic_cast<Health*>(go->GetComponentAt(2))->maxHealth, 1);
        EXPECT_EQ(go->GetComponent<Body>(), nullptr);
        Transform* pelvis = go->transform()->Find("pelvis");
        // Two also holds for the knight, whose rivet hangs below plate and not below pelvis. Added
        // children follow those of the base.
        ASSERT_EQ(pelvis->childCount(), 2);
        EXPECT_EQ(pelvis->GetChild(0)->gameObject()->name(), "spine_mid");
        Transform* plate = pelvis->GetChild(1);
        EXPECT_EQ(plate->gameObject()->name(), "plate");
        EXPECT_EQ(plate->localPosition(), Vector3(0, 0, 0.2f));
        EXPECT_EQ(plate->gameObject()->GetComponent<Health>()->maxHealth, 7);
        auto* body = pelvis->gameObject()->GetComponent<Body>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->spine.get(), plate);
        EXPECT_EQ(body->health.get(), health);
    }
    // The knight sets a field of a Body that its base variant added and points it at a node the
    // knight itself added, so both must be present before "set" is applied.
    GameObject* knight = Instantiate(*db->Get<Template>("enemy.knight"));
    EXPECT_EQ(knight->transform()->Find("pelvis")->gameObject()->GetComponent<Body>()->fx.get(),
              knight->transform()->Find("pelvis/plate/rivet")->gameObject());
}

// Goes round the full circle: build a tree, dump it, load the dump as a new prefab, build that and
// dump again.
TEST_F(TemplateLoad, ATreeDumpIsTemplateDataThatBuildsTheSameTree) {
    auto db = Load();
    ASSERT_FALSE(errors.HasErrors()) << errors.ToString();
    GameObject* a = Instantiate(*db->Get<Template>("enemy.grunt"));
    std::string dump = DumpTree(*a, components);
    // The text is matched exactly, so this fixes the key names without underscores, the order of
    // fields as in Reflect, and assets written back as "kind:id".
    EXPECT_NE(dump.find(R"({"type": "Health", "maxHealth": 100, "hitSound": "sound:hit"})"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find(R"("spine": "@pelvis/spine_mid", "health": "@#Health", "fx": "@fx")"),
              std::string::npos)
        << dump;
    // The dump is a JSON object without type and id. Dropping its first character, the opening
    // brace, lets the new beginning supply the brace and those two keys; the dump must therefore
    // start with "{" and have at least one field after it.
    pack.Add("prefabs/copy.json", R"({"type": "Prefab", "id": "copy", )" + dump.substr(1));
    ContentErrors loadErrors;
    // Loads the whole pack again into a second database with its own error list, while the first
    // database stays alive for the tree a.
    auto again = AssetDatabase::Load(pack, types, loadErrors);
    ASSERT_FALSE(loadErrors.HasErrors()) << loadErrors.ToString() << dump;
    GameObject* b = Instantiate(*again->Get<Template>("copy"));
    EXPECT_EQ(DumpTree(*b, components), dump);
    // Equal text would not show where the pointers lead, so the address is checked within the new
    // tree as well.
    EXPECT_EQ(b->GetComponent<Body>()->spine.get(), b->transform()->Find("pelvis/spine_mid"));
}

// Both mistakes must come out of a single check: an unknown component does not stop the fields of
// the next one from being examined.
TEST_F(TemplateLoad, OverridesOfAComponentTheTemplateLacksAreRejected) {
    auto db = Load();
    ContentErrors e;
    DataValue set =
        DataValue::Parse(R"({"Shield": {"maxHealth": 1}, "Health": {"maxHealth": 0}})", "l.json", e);
    ReadContext check(e, db.get());
    // Overrides without a node path are matched against the root node, hence the root passed here
    // and the wording of the first message.
    EXPECT_FALSE(CheckOverrides(set, db->Get<Template>("enemy.grunt")->root(), check));
    EXPECT_TRUE(
        e.Contains("l.json: /Shield: the template's root has no Shield component; it has Health, Body"));
    EXPECT_TRUE(e.Contains("l.json: /Health/maxHealth: expected a value of at least 1, got number 0"));
}

}  // namespace

namespace {

TEST_F(TemplateLoad, AReferenceIntoAnotherTemplateFindsItsLastBuiltInstance) {
    // Must come before Load, which would otherwise reject "Link" as an unknown component type.
    components.Register<Link>();
    // Nothing follows the "@", which means the root of enemy.grunt. The component needs no
    // "#Health", as the field's type already says which one is wanted.
    pack.Add("prefabs/link.json", R"({"type": "Prefab", "id": "link",
        "components": [{"type": "Link", "health": "prefab:enemy.grunt@"}]})");
    auto db = Load();
    ASSERT_FALSE(errors.HasErrors()) << errors.ToString();
    GameObject* link = Instantiate(*db->Get<Template>("link"));
    // Bound by reference to the field in the live component. The same ref is asked again after
    // each step, and its answer changes without it being assigned.
    auto& ref = link->GetComponent<Link>()->health;
    EXPECT_EQ(ref.Get(), nullptr);  // nothing built yet
    // An earlier instance is built as well, to show that the newest one wins.
    Instantiate(*db->Get<Template>("enemy.grunt"));
    GameObject* last = Instantiate(*db->Get<Template>("enemy.grunt"));
    EXPECT_EQ(ref.Get(), last->GetComponent<Health>());
    // The first grunt still exists, yet the reference gives null afterwards: it does not fall back
    // to an older instance.
    Destroy(last);
    EXPECT_EQ(ref.Get(), nullptr);  // a destroyed instance reads as gone at once
    // The dump writes the reference as it stood in the data, even though it has no live target at
    // this point.
    EXPECT_NE(DumpTree(*link, components).find(R"("health": "prefab:enemy.grunt@")"), std::string::npos);
}

// The target need not be built for these faults to be found; the node and component are looked up
// in the other template while loading.
TEST_F(TemplateLoad, AReferenceIntoAnotherTemplateIsCheckedAtLoad) {
    components.Register<Link>();
    // The health text is a raw JSON value with its quotes, pasted into the prefab below. The
    // "#Body" case is refused because this kind of reference takes its component from the field's
    // type.
    struct Case {
        const char* health;
        const char* error;
    } cases[] = {
        {R"("prefab:enemy.grunt@pelvis/spine")",
         "/components/0/health: no node \"pelvis/spine\" in prefab:enemy.grunt"},
        {R"("prefab:enemy.grunt@pelvis")",
         "/components/0/health: node \"pelvis\" of prefab:enemy.grunt has no Health component"},
        {R"("prefab:enemy.grunt@pelvis#Body")", "/components/0/health: expected a node of another template"},
        {R"("prefab:enemy.grnt@")", "/components/0/health: no prefab \"enemy.grnt\" in the pack"},
        {R"("enemy.grunt")",
         "/components/0/health: expected a node of another template \"prefab:<id>@node/path\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        pack.Add(
            "prefabs/link.json",
            std::string(R"({"type": "Prefab", "id": "link", "components": [{"type": "Link", "health": )") +
                c.health + "}]}");
        // Starts each case with an empty list, so a message left by an earlier case cannot satisfy
        // this one.
        errors = ContentErrors();
        Load();
        EXPECT_TRUE(errors.Contains(c.error)) << errors.ToString();
    }
}

}  // namespace
