/*
 * Checks the two numbers that damage is worked out from, and how they are read from JSON.
 * GetDamageFor picks one of three base damages by the kind of target, and DamageSettings looks up
 * a multiplier by element, falling back to its default. Both are tested on plain values first. The
 * Read helper then fills settings from JSON text and returns the collected errors, so one string
 * shows whether the content was accepted.
 */
#include <gtest/gtest.h>

#include "engine/assets/DataReader.h"
#include "game/enemies/DamageSettings.h"
#include "game/enemies/ElementEffect.h"
#include "game/enemies/TargetType.h"

using namespace Data::Elements;
using Data::Contracts::GetDamageFor;
using Data::Contracts::TargetType;
using Engine::Assets::ContentErrors;
using Engine::Assets::DataValue;
using Engine::Assets::ReadContext;

namespace {

TEST(DamageSettings, MultiplierTableRules) {
    struct Case {
        const char* name;
        float defaultMultiplier;
        std::vector<DamageMultiplier> table;
        ElementType asked;
        float expected;
    };
    // The table is searched from the front: with Fire listed as 2 and then 0.5, asking for Fire
    // gives 2. A listed 0 is a real answer and must not be mistaken for a missing entry, which
    // would give the default of 1.
    const Case cases[] = {
        {"empty table gives the default", 1, {}, ElementType::Fire, 1},
        {"a designer's default", 0.25f, {}, ElementType::Water, 0.25f},
        {"first entry for the element wins",
         1,
         {{ElementType::Fire, 2}, {ElementType::Fire, 0.5f}},
         ElementType::Fire,
         2},
        {"other elements fall back to the default", 0.5f, {{ElementType::Fire, 2}}, ElementType::Ice, 0.5f},
        {"zero makes immune",
         1,
         {{ElementType::Water, 3}, {ElementType::Electricity, 0}},
         ElementType::Electricity,
         0},
        {"stored as is, no clamping",
         1,
         {{ElementType::Other, -2}, {ElementType::Dark, 7.5f}},
         ElementType::Dark,
         7.5f},
        {"negative values pass", 1, {{ElementType::Other, -2}}, ElementType::Other, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DamageSettings s;
        s.DefaultMultiplier = c.defaultMultiplier;
        s.DamageMultipliers = c.table;
        // Exact comparison is fine here, since the multiplier comes back as stored with no
        // arithmetic on it.
        EXPECT_EQ(s.GetMultiplier(c.asked), c.expected);
    }
}

TEST(DamageSettings, BaseDamageByTargetType) {
    EXPECT_EQ(GetDamageFor(TargetType::Creature, 10, 20, 30), 10);
    EXPECT_EQ(GetDamageFor(TargetType::ProtectiveElement, 10, 20, 30), 20);
    EXPECT_EQ(GetDamageFor(TargetType::Obstacle, 10, 20, 30), 30);
    EXPECT_EQ(GetDamageFor(TargetType::Other, 10, 20, 30), 30);     // treated like an obstacle
    EXPECT_EQ(GetDamageFor(TargetType::Creature, -4, 20, 30), -4);  // never clamped
}

// Parsing and record reading report into the same `errors`, so the returned text covers both
// stages and is empty when neither complains. The path is a label for the source; the content
// comes from `json`.
std::string Read(const std::string& json, DamageSettings& out) {
    ContentErrors errors;
    DataValue root = DataValue::Parse(json, "pack/bone.json", errors);
    ReadContext ctx(errors);
    Engine::Assets::ReadRecord(root, out, ctx);
    return errors.ToString();
}

TEST(DamageSettings, DesignersWriteElementsByName) {
    DamageSettings s;
    EXPECT_EQ(Read(R"({"defaultMultiplier": 0.5, "damageMultipliers": [
                   {"element": "Fire", "value": 2}, {"element": "Whirlpool", "value": 0}]})",
                   s),
              "");
    EXPECT_EQ(s.DefaultMultiplier, 0.5f);
    EXPECT_EQ(s.GetMultiplier(ElementType::Fire), 2);
    EXPECT_EQ(s.GetMultiplier(ElementType::Whirlpool), 0);
    // Steel is not in the table, so it gets the default that was read from the same JSON.
    EXPECT_EQ(s.GetMultiplier(ElementType::Steel), 0.5f);
    // A misspelt name must be reported, not turned into some element. The message has to give both
    // the entry's position, index 0 here, and the word that was not understood.
    std::string errors = Read(R"({"damageMultipliers": [{"element": "Wter", "value": 2}]})", s);
    EXPECT_NE(errors.find("/damageMultipliers/0/element"), std::string::npos) << errors;
    EXPECT_NE(errors.find("unknown element \"Wter\""), std::string::npos) << errors;

    // Every element's name, in the order of its value.
    const char* names[] = {"Other",  "Water",  "Electricity", "Fire",        "Steel", "Earth",
                           "Air",    "Light",  "Dark",        "MetalLiquid", "Green", "Glass",
                           "Meteor", "Flamer", "Ice",         "Whirlpool"};
    // The index serves as both the place in `names` and the expected enum value, so reordering the
    // enum fails here. A new element needs a name at the end of the list and a higher bound.
    for (int i = 0; i < 16; ++i) {
        ElementEffect e;
        // Fresh errors for each name, so one bad name does not make the later ones fail too.
        ContentErrors errs;
        ReadContext ctx(errs);
        std::string json =
            std::string(R"({"element": ")") + names[i] + R"(", "duration": 2.5, "damagePerSecond": 4,
                             "isImmobilizing": true})";
        Engine::Assets::ReadRecord(DataValue::Parse(json, "pack/e.json", errs), e, ctx);
        EXPECT_FALSE(errs.HasErrors()) << errs.ToString();
        EXPECT_EQ(static_cast<int>(e.Element), i) << names[i];
        EXPECT_EQ(e.Duration, 2.5f);
        EXPECT_TRUE(e.IsImmobilizing);
    }
}

}  // namespace
