// Reading designer fields from data: every supported value form, defaults for missing fields, and
// the message each kind of mistake produces.

#include <gtest/gtest.h>

#include "engine/assets/DataReader.h"

using namespace Engine;
using namespace Engine::Assets;

namespace {

// Parses JSON text into plain structs and checks the values read and the messages produced. Effect
// and Record list their fields in Reflect, EnumInfo supplies the names an Element has in data, and
// Read() parses and fills a Record with one error collector, whose text it returns. The success
// test compares fields, the table of bad cases searches that text, and the last test writes a
// Record out with DumpFields and reads it back.
enum class Element { Water, Fire, Earth };

// No field is required, so {} is a valid effect with these defaults. The error table uses that to
// push the faulty effect to index 1.
struct Effect {
    Element element = Element::Water;
    float duration = 0;
    bool isImmobilizing = false;

    template <class V>
    void Reflect(V& v) {
        v("_element", element);
        v("_duration", duration, {.min = 0});
        // Read from "isImmobilizing": the "m_" goes and the first word is lowered.
        v("m_IsImmobilizing", isImmobilizing);
    }
};

// The member initializers are the defaults: a field missing from the data keeps the value set
// here.
struct Record {
    int32_t reward = 50;
    std::string sceneName;
    Vector3 offset;
    Color tint = Color::white();
    std::vector<Effect> effects;
    // Stays empty when the data has no "turn", which keeps "not given" apart from an identity
    // rotation.
    std::optional<Quaternion> turn;
    AnimationCurve fade;

    template <class V>
    void Reflect(V& v) {
        // The bound is inclusive: 0 passes, while -1 is reported as below "at least 0".
        v("_completionReward", reward, {.min = 0});
        // The two constraints catch different mistakes: required reports a missing key, nonEmpty
        // reports "sceneName": "".
        v("_sceneName", sceneName, {.required = true, .nonEmpty = true});
        v("_offset", offset);
        v("_tint", tint);
        v("m_Effects", effects);
        v("_turn", turn);
        v("m_FadeinCurve", fade);
    }
};

}  // namespace

// The anonymous namespace is closed around this because a specialization must stand in a namespace
// enclosing its template. It must also come before the first code that makes the reader use it for
// Element.
template <>
struct Engine::Assets::EnumInfo<Element> {
    // The word used in messages, as in: unknown element "Wter".
    static constexpr std::string_view What = "element";
    // Messages list the accepted names in this order, so the UnknownEnum case depends on it.
    static constexpr std::pair<Element, std::string_view> Names[] = {
        {Element::Water, "Water"}, {Element::Fire, "Fire"}, {Element::Earth, "Earth"}};
};

namespace {

// Reads `json` into a Record; returns the errors as text ("" when clean).
std::string Read(const std::string& json, Record& out) {
    ContentErrors errors;
    // The path is only a label for messages; the text itself comes from the argument.
    DataValue root = DataValue::Parse(json, "pack/r.json", errors);
    // After a syntax error there may be no value to read. The parser has already put the error in
    // the collector, so the text returned still reports it.
    if (root.present()) {
        ReadContext ctx(errors);
        ReadRecord(root, out, ctx);
    }
    return errors.ToString();
}

TEST(DataKey, StripsPrefixesAndLowersTheFirstWord) {
    EXPECT_EQ(DataKey("_completionReward"), "completionReward");
    EXPECT_EQ(DataKey("m_LevelAmbientSFX"), "levelAmbientSFX");
    EXPECT_EQ(DataKey("LevelsToUnlock"), "levelsToUnlock");
    // A name that is one run of capitals is lowered whole. In the next case the run stops before
    // the capital that starts the following word, so "SFXData" keeps its D.
    EXPECT_EQ(DataKey("m_SFX"), "sfx");
    EXPECT_EQ(DataKey("SFXData"), "sfxData");
    // Spelling is left alone, so data must use the field's name exactly as the code spells it.
    EXPECT_EQ(DataKey("rayOirign"), "rayOirign");
}

TEST(DataReader, ReadsEveryValueFormAndKeepsDefaultsOfMissingFields) {
    Record r;
    // The "#" key is skipped, where another unlisted key would be an error. The curve rises from 0
    // at time 0 to 1 at time 0.5, so halfway, at 0.25, it should give 0.5.
    std::string errors = Read(R"({
        "#": "comment keys are ignored",
        "sceneName": "L1-1",
        "offset": [1, 2.5, -3],
        "tint": "#FF000080",
        "effects": [{"element": "Fire", "duration": 4}, {"element": "Earth", "isImmobilizing": true}],
        "turn": [0, 90, 0],
        "fadeinCurve": {"keys": [[0, 0], [0.5, 1]]}
    })",
                              r);
    ASSERT_EQ(errors, "");
    EXPECT_EQ(r.reward, 50);  // default kept
    EXPECT_EQ(r.sceneName, "L1-1");
    EXPECT_TRUE(r.offset.ExactlyEquals({1, 2.5f, -3}));
    EXPECT_FLOAT_EQ(r.tint.r, 1.0f);
    // The last two hex digits are alpha: 80 is 128, and 128/255 is about 0.502.
    EXPECT_NEAR(r.tint.a, 128.0f / 255.0f, 1e-6);
    ASSERT_EQ(r.effects.size(), 2u);
    EXPECT_EQ(r.effects[0].element, Element::Fire);
    EXPECT_FLOAT_EQ(r.effects[0].duration, 4);
    EXPECT_TRUE(r.effects[1].isImmobilizing);
    ASSERT_TRUE(r.turn.has_value());
    // The three numbers in the data are Euler angles, in the order Quaternion::Euler takes them.
    EXPECT_NEAR(Quaternion::Angle(*r.turn, Quaternion::Euler(0, 90, 0)), 0, 1e-3);
    // Keys without tangents make straight lines.
    EXPECT_NEAR(r.fade.Evaluate(0.25f), 0.5f, 1e-5);
}

struct BadCase {
    const char* name;
    const char* json;
    const char* error;  // the whole line that must be reported
};

class DataReaderErrors : public testing::TestWithParam<BadCase> {};

TEST_P(DataReaderErrors, NamesFilePathAndExpectation) {
    Record r;
    std::string errors = Read(GetParam().json, r);
    // Searches for a part of the text, so an entry may leave out the file or the end of a long
    // message.
    EXPECT_NE(errors.find(GetParam().error), std::string::npos) << "got:\n" << errors;
}

// Apart from MissingRequired and EmptyString, every case gives a valid sceneName, so the required
// field adds no error of its own. Indices in paths count from 0. In the Syntax case the second
// line has two spaces, "x" in columns 3 to 5 and a space, so the 1 standing where a colon belongs
// is at column 7.
INSTANTIATE_TEST_SUITE_P(
    Table, DataReaderErrors,
    testing::Values(
        BadCase{"MissingRequired", R"({"completionReward": 5})",
                "pack/r.json: /: missing required field \"sceneName\" of Record"},
        BadCase{"WrongType", R"({"sceneName": "a", "completionReward": "fifty"})",
                "pack/r.json: /completionReward: expected an integer, got string \"fifty\""},
        BadCase{"Fraction", R"({"sceneName": "a", "completionReward": 2.5})",
                "pack/r.json: /completionReward: expected an integer, got number 2.5"},
        BadCase{
            "TooBig", R"({"sceneName": "a", "completionReward": 3000000000})",
            "/completionReward: expected an integer from -2147483648 to 2147483647, got number 3000000000"},
        BadCase{"BelowMin", R"({"sceneName": "a", "completionReward": -1})",
                "/completionReward: expected a value of at least 0, got number -1"},
        BadCase{"EmptyString", R"({"sceneName": ""})", "/sceneName: expected a non-empty string"},
        BadCase{
            "UnknownEnum", R"({"sceneName": "a", "effects": [{}, {"element": "Wter"}]})",
            "pack/r.json: /effects/1/element: unknown element \"Wter\"; expected one of Water, Fire, Earth"},
        BadCase{"Misspelt", R"({"sceneName": "a", "compltionReward": 5})",
                "/compltionReward: unknown field \"compltionReward\" of Record; expected one of "
                "completionReward"},
        BadCase{"ShortVector", R"({"sceneName": "a", "offset": [1, 2]})",
                "/offset: expected [x, y, z], got an array of 2 elements"},
        BadCase{"VectorPart", R"({"sceneName": "a", "offset": [1, "2", 3]})",
                "/offset/1: expected a number (part of [x, y, z]), got string \"2\""},
        BadCase{"BadColour", R"({"sceneName": "a", "tint": "#GG0000"})", "/tint: expected a colour"},
        BadCase{"ColourRange", R"({"sceneName": "a", "tint": [1, 2, 0]})",
                "/tint/1: expected a colour component in 0..1, got number 2"},
        BadCase{"NotAList", R"({"sceneName": "a", "effects": {"element": "Fire"}})",
                "/effects: expected an array, got an object"},
        BadCase{"NestedUnknown", R"({"sceneName": "a", "effects": [{"elemnt": "Fire"}]})",
                "/effects/0/elemnt: unknown field \"elemnt\" of Effect"},
        BadCase{"CurveOrder", R"({"sceneName": "a", "fadeinCurve": {"keys": [[1, 0], [0.5, 1]]}})",
                "/fadeinCurve/keys/1/0: expected key times in increasing order"},
        BadCase{"DuplicateKey",
                R"({"sceneName": "a", "effects": [{}, {"duration": 1, "duration": 2}], "sceneName": "b"})",
                "pack/r.json: /effects/1/duration: duplicate key \"duration\"; a key may appear once"},
        BadCase{"DuplicateTopKey", R"({"sceneName": "a", "effects": [], "sceneName": "b"})",
                "pack/r.json: /sceneName: duplicate key \"sceneName\""},
        BadCase{"Syntax", "{\"sceneName\": \"a\",\n  \"x\" 1}",
                "pack/r.json: /: invalid JSON at line 2, column 7"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#include "engine/assets/FieldDump.h"

namespace {

TEST(FieldDump, WritesWhatTheReaderReadsBack) {
    Record r;
    // The values are picked to strain the writer: quotes inside a string, 0.1, which has no exact
    // binary form, a very small number, and curve keys both with and without tangents.
    ASSERT_EQ(Read(R"({"sceneName": "L \"1\"", "completionReward": 7, "offset": [0.1, -2, 3e-5],
                       "tint": [0.2, 0.4, 0.6, 1], "effects": [{"element": "Earth", "duration": 1.5}],
                       "fadeinCurve": {"keys": [[0, 0], [0.5, 1, 2, 0]]}})",
                   r),
              "");
    std::string dump = DumpFields(r);
    // The first 56 characters end just after the "offset" key. Fields come out in the order
    // Reflect lists them, so completionReward leads although the input began with sceneName.
    EXPECT_EQ(dump.substr(0, 56), R"({"completionReward": 7, "sceneName": "L \"1\"", "offset")");
    // An empty optional is written as null, and the read below must accept that null without an
    // error.
    EXPECT_NE(dump.find(R"("turn": null)"), std::string::npos) << dump;
    Record again;
    ASSERT_EQ(Read(dump, again), "") << dump;
    // Comparing the two dumps covers the colour, curve and optional without checking each one.
    EXPECT_EQ(DumpFields(again), dump);
    // Exact equality holds only if the dump writes enough digits to restore the same floats.
    EXPECT_TRUE(again.offset.ExactlyEquals(r.offset));
    EXPECT_EQ(again.effects[0].element, Element::Earth);
}

}  // namespace
