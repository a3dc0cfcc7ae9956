// Hand configurations in the default pack and in broken files; the lightning blast's falloff.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/PackSource.h"
#include "game/content/GameContent.h"
#include "game/hands/AreaHandConfig.h"
#include "game/hands/BeamHandConfig.h"
#include "game/hands/HandsContent.h"
#include "game/hands/ThrowHandConfigs.h"

namespace {

using namespace Data::Hands;
using Engine::Assets::ContentErrors;

// Hand assets alone, without the rules a whole game pack must keep.
std::unique_ptr<Engine::Assets::AssetDatabase> LoadHandFiles(const Engine::Assets::IPackSource& source,
                                                             ContentErrors& errors) {
    static Content::GameContentTypes types;
    // The comma expression registers the types and then yields true. As the initialiser of a
    // static it runs on the first call alone, so later calls do not register the same types again.
    static bool filled = (Hands::RegisterHandsContent(types.assets, types.components), true);
    (void)filled;
    return Engine::Assets::AssetDatabase::Load(source, types.assets, errors);
}

// Reads the real files from the source tree and applies the rules for a whole game pack, unlike
// LoadHandFiles. The directory comes from a macro that the build has to define as a string.
std::unique_ptr<Engine::Assets::AssetDatabase> LoadDefaultPack(ContentErrors& errors) {
    Engine::Assets::DirectoryPackSource source(std::string(SPELLRAIL_SOURCE_DIR) + "/content");
    return Content::LoadPack(source, errors);
}

TEST(HandConfigs, TheDefaultPackHasEveryHandIdWithItsFamilyClass) {
    ContentErrors errors;
    auto pack = LoadDefaultPack(errors);
    // The streamed message is evaluated only when the assert fails, so front() is not called on an
    // empty list.
    ASSERT_FALSE(errors.HasErrors()) << errors.entries().front().ToString();
    const std::map<std::string, std::string> classOf = {{"LightHand", "BeamHandConfig"},
                                                        {"WaterHand", "BeamHandConfig"},
                                                        {"FireHand", "BeamHandConfig"},
                                                        {"KnifeHand", "KnifeHandConfig"},
                                                        {"EarthHand", "EarthHandConfig"},
                                                        {"AirHand", "AirHandConfig"},
                                                        {"LightEnergyHand", "LightningBlastHandConfig"},
                                                        {"DarkEnergyHand", "DarkHandConfig"},
                                                        {"MetalLiquidHand", "MetalLiquidHandConfig"},
                                                        {"GreenBeamHand", "BeamHandConfig"},
                                                        {"GlassHand", "GlassHandConfig"},
                                                        {"BlackHoleHand", "BlackHoleHandConfig"},
                                                        {"WhirlpoolHand", "AreaHandConfig"},
                                                        {"MeteorHand", "MeteorHandConfig"},
                                                        {"FlamerHand", "AreaHandConfig"},
                                                        {"PumpHand", "PumpHandConfig"},
                                                        {"IceHand", "IceHandConfig"},
                                                        {"MeltHand", "MeltHandConfig"}};
    // Comparing the sizes first catches an entry listed here that is no longer a hand id, which
    // the loop below would not notice. It also points out a new id before at() throws for it.
    ASSERT_EQ(classOf.size(), HandConfig::AllHandIds.size());
    for (std::string_view id : HandConfig::AllHandIds) {
        SCOPED_TRACE(std::string(id));
        // The lookup goes through the base class, so it finds a hand of any family; the concrete
        // class is then checked by its type name.
        const HandConfig* config = pack->Get<HandConfig>(id);
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->Id(), id);
        EXPECT_EQ(config->typeName(), classOf.at(std::string(id)));
        EXPECT_FALSE(config->Name().empty());
        EXPECT_FALSE(config->Icon().empty());
    }
    const auto* water = pack->Get<BeamHandConfig>("WaterHand");
    EXPECT_EQ(water->Effect().Element, Data::Elements::ElementType::Water);
    EXPECT_GT(water->Effect().Duration, 0);
    // The three target types are compared with the config's own accessors, not with numbers, so
    // the damages in the pack can be rebalanced without touching this test.
    EXPECT_EQ(water->GetDamageFor(Data::Contracts::TargetType::Creature), water->CreatureDamage());
    EXPECT_EQ(water->GetDamageFor(Data::Contracts::TargetType::ProtectiveElement), water->ProtectionDamage());
    EXPECT_EQ(water->GetDamageFor(Data::Contracts::TargetType::Other), water->ObstacleDamage());
    const auto* lightning = pack->Get<LightningBlastHandConfig>("LightEnergyHand");
    // The default is 0, so this holds only if the pack's file sets the field itself.
    EXPECT_GT(lightning->MaxObjects(), 0);
}

TEST(HandConfigs, LeftOutFieldsTakeTheirDefaults) {
    Engine::Assets::MemoryPackSource source;
    source.Add("pack.json", R"({"type": "ContentPack", "id": "t", "formatVersion": 1})");
    // One file can hold several assets as an array. Each entry gives just its type, id and name,
    // so the values read below are the defaults.
    source.Add("hands.json", R"([{"type": "DarkHandConfig", "id": "D", "name": "Dark"},
                                 {"type": "PumpHandConfig", "id": "P", "name": "Pump"},
                                 {"type": "EarthHandConfig", "id": "E", "name": "Earth"},
                                 {"type": "LightningBlastHandConfig", "id": "L", "name": "L"}])");
    ContentErrors errors;
    auto pack = LoadHandFiles(source, errors);
    ASSERT_FALSE(errors.HasErrors()) << errors.entries().front().ToString();
    const auto* dark = pack->Get<DarkHandConfig>("D");
    // The dark beam test in the enemy tests sets no threshold and relies on this quarter.
    EXPECT_EQ(dark->HealthToDissolve(), 0.25f);
    EXPECT_EQ(dark->PushForce(), 25);
    EXPECT_EQ(dark->PuppetPushForce(), 1500);
    EXPECT_EQ(dark->CreatureDamage(), 0);
    const auto* pump = pack->Get<PumpHandConfig>("P");
    EXPECT_EQ(pump->InflationPerSecond(), 0.3f);
    EXPECT_EQ(pump->KillDelay(), 2);
    EXPECT_EQ(pack->Get<EarthHandConfig>("E")->Mass(), 60);
    EXPECT_EQ(pack->Get<LightningBlastHandConfig>("L")->MaxObjects(), 0);
}

TEST(HandConfigs, BrokenFilesNameTheFilePathAndWhatWasExpected) {
    struct Case {
        const char* json;
        // A part of the expected error text; the rest of the wording may change without failing
        // the case.
        const char* message;
    };
    // The first case is a bad value in a nested object, reported with the file and the path to the
    // field. The second leaves out a required field. The third gives a glass hand a field that it
    // does not have, which must be reported and not silently skipped.
    for (Case c :
         {Case{R"({"type": "BeamHandConfig", "id": "W", "name": "W", "effect": {"element": "Wter"}})",
               "content/hands/W.json: /effect/element: unknown element \"Wter\""},
          Case{R"({"type": "BeamHandConfig", "id": "W"})", "missing required field \"name\""},
          Case{R"({"type": "GlassHandConfig", "id": "W", "name": "W", "icePerSecond": 1})",
               "icePerSecond"}}) {
        SCOPED_TRACE(c.json);
        Engine::Assets::MemoryPackSource source;
        source.Add("pack.json", R"({"type": "ContentPack", "id": "t", "formatVersion": 1})");
        // The source's paths are relative to the pack, while the reported path starts with
        // content/.
        source.Add("hands/W.json", c.json);
        ContentErrors errors;
        auto pack = LoadHandFiles(source, errors);
        // An assert and not an expectation, because the next line reads the first entry and needs
        // one to exist.
        ASSERT_TRUE(errors.HasErrors());
        EXPECT_NE(errors.entries().front().ToString().find(c.message), std::string::npos)
            << errors.entries().front().ToString();
    }
}

TEST(HandConfigs, AThrowingHandsAnimatorWithoutTheReleaseOrTheAttackIsALoadErrorOnItsFile) {
    Engine::Assets::MemoryPackSource source;
    source.Add("pack.json", R"({"type": "ContentPack", "id": "t", "formatVersion": 1})");
    // Two mistakes are built in: Attack is declared as a Bool and not a trigger, and the clip's
    // event calls "Thrw" instead of "Throw".
    source.Add("art/animators/throw.json", R"({"type": "AnimatorController", "id": "throw",
        "parameters": [{"name": "Attack", "type": "Bool"}],
        "states": [{"name": "Attack", "clip": {"name": "throw", "events": [{"time": 0.1, "function": "Thrw"}]}}]})");
    source.Add("rig/hand.json",
               R"({"type": "Prefab", "id": "hand", "name": "Hand", "children": [{"name": "Model",
        "components": [{"type": "Animator", "controller": "animator:throw"},
                       {"type": "ThrowingHandModel", "animator": "@Model#Animator"}]}]})");
    ContentErrors errors;
    // The whole-pack loader is needed here, since the check links a hand prefab to the animator it
    // uses in another file.
    auto pack = Content::LoadPack(source, errors);
    std::vector<std::string> throwing;
    // This tiny pack may break other rules of a game pack as well, so just the errors about
    // throwing hands are kept.
    for (const auto& e : errors.entries())
        if (e.ToString().find("throwing hand") != std::string::npos) throwing.push_back(e.ToString());
    // Exactly two are required before they are read by index: the release event comes first, the
    // trigger second.
    ASSERT_EQ(throwing.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the animator's file. The prefab that uses it is named later in the same
    // message.
    EXPECT_EQ(throwing[0].rfind("content/art/animators/throw.json", 0), 0u) << throwing[0];
    EXPECT_NE(throwing[0].find("content/rig/hand.json"), std::string::npos) << throwing[0];
    EXPECT_NE(throwing[0].find("\"Throw\" event"), std::string::npos) << throwing[0];
    EXPECT_NE(throwing[1].find("\"Attack\" trigger"), std::string::npos) << throwing[1];
}

TEST(LightningBlastConfig, ScalesByTheCurveAtTheDistanceOverTheRadius) {
    LightningBlastHandConfig config;
    // The curve falls from 1 at the centre to 0.2 at the edge. With a radius of 4, a distance of 2
    // reads it at 0.5 and gets 0.6, so 1000 becomes 600 and 50 becomes 30.
    config.SetBlast(8, 1000, 4, {0, 0, 0}, 50, 20, Engine::AnimationCurve::Linear(0, 1, 1, 0.2f));
    EXPECT_FLOAT_EQ(config.EvaluateForce(0), 1000);
    EXPECT_FLOAT_EQ(config.EvaluateForce(2), 600);
    EXPECT_FLOAT_EQ(config.EvaluateEnemyDamage(2), 30);
    // At the full radius the curve gives 0.2, and 20 * 0.2 = 4.
    EXPECT_FLOAT_EQ(config.EvaluateObstacleDamage(4), 4);
    EXPECT_FLOAT_EQ(config.EvaluateEnemyDamage(-2), 30);  // the curve reads |distance| / radius
    // The two flags at the end choose separately whether the curve scales the force and the enemy
    // damage. Left out, as in the first call, both are scaled. Here the force stays at 1000 while
    // the damage still falls to 30.
    config.SetBlast(8, 1000, 4, {0, 0, 0}, 50, 20, Engine::AnimationCurve::Linear(0, 1, 1, 0.2f), false,
                    true);
    EXPECT_FLOAT_EQ(config.EvaluateForce(2), 1000);
    EXPECT_FLOAT_EQ(config.EvaluateEnemyDamage(2), 30);
    config.SetBlast(8, 1000, 4, {0, 0, 0}, 50, 20, Engine::AnimationCurve::Linear(0, 1, 1, 0.2f), true,
                    false);
    // With the flags swapped the enemy damage keeps its full 50 at half the radius.
    EXPECT_FLOAT_EQ(config.EvaluateEnemyDamage(2), 50);
    // Without a radius every distance reads as the centre, never as a division by zero.
    config.SetBlast(8, 1000, 0, {0, 0, 0}, 50, 20, Engine::AnimationCurve::Linear(0, 1, 1, 0.2f));
    EXPECT_FLOAT_EQ(config.EvaluateForce(0), 1000);
    // With a radius of 0 even a distance of 3 reads the curve at 0, where it is 1, so the full 50
    // remains.
    EXPECT_FLOAT_EQ(config.EvaluateEnemyDamage(3), 50);
}

}  // namespace
