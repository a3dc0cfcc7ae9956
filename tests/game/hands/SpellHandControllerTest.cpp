// The spell hand controller in the beam fixture's scene: casts run on the linked hand powers through
// their cast and active phases, one further cast waits (a later one replaces it), targets are found
// along the cast's ray or around the hand, and the casting hand follows strokes only while no spell
// runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BeamFixture.h"
#include "engine/core/Log.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/hands/Detection/RaySphereDetector.h"
#include "game/hands/Detection/SphereOverlapDetector.h"
#include "game/hands/ProjectileBase.h"
#include "game/hands/SpellHand.h"
#include "game/hands/SpellHandController.h"
#include "game/spells/RepeaterControllers.h"
#include "support/ExpectMath.h"

namespace {

using BeamTest::Prop;
using Data::Hub;
using Data::Contracts::TargetType;
using Engine::Vector3;
using SignalsFramework::SignalExt::Fire;
using TestSupport::SetField;
using State = SpellHandController::ActiveSpellController::ESpellState;

// A hand power that writes down the calls it gets, one letter each: s(tart), a(im), e(nd).
class RecordingHand final : public Hands::AimHand {
public:
    std::string Id() const override { return "Recording"; }
    void StartAiming(Hands::Aim*) override { calls += 's'; }
    void TakeAim(Hands::Aim*, float) override { calls += 'a'; }
    void EndAiming(Hands::Aim*) override { calls += 'e'; }
    // The letters in the order the calls came, so a test can compare a whole sequence as one
    // string.
    std::string calls;
};

// Builds a SpellHandController by hand with two spell books, a ray detector, an overlap detector,
// a wand that follows gestures and four linked powers. Spells a, b and c go to recording hands, so
// their phases can be read as strings; spark goes to a real SparkleHand that launches projectiles.
// Tests cast through the hub signal and turn control on themselves, because a spell does not get
// past its cast phase without it.
class SpellHands : public BeamTest::BeamFixture {
protected:
    void SetUp() override {
        BeamFixture::SetUp();
        for (auto [id, castTime, duration] : {std::tuple{"a", 0.1f, 0.2f},
                                              {"b", 0.1f, 0.2f},
                                              {"c", 0.1f, 0.2f},
                                              {"spark", 0.1f, 1.0f},
                                              {"orphan", 0.1f, 0.2f}}) {
            // Held through unique_ptr so that the data keeps its address while the vector grows;
            // the books, the config and the hand links refer to it. Note that Set takes the
            // duration before the cast time, the reverse of the list above.
            auto& spell = spells.emplace_back(std::make_unique<SpellDataBase>());
            spell->Set(id, duration, castTime);
        }
        // The first book knows a and b, the second c, spark and the orphan (which no hand performs).
        first.SetSpells({{"a", Spell("a")}, {"b", Spell("b")}});
        second.SetSpells({{"c", Spell("c")}, {"spark", Spell("spark")}, {"orphan", Spell("orphan")}});
        sparkConfig.SetIdentityAndName("SpellSpark", "Spark");
        // Index 3 is spark, by its place in the list above.
        SetField(sparkConfig, "m_SpellData", Engine::Assets::AssetRef<SpellDataBase>(spells[3].get()));
        SetField(sparkConfig, "m_CreatureDamage", 60.0f);
        SetField(sparkConfig, "m_ProjectileSpeed", 20.0f);

        // Lives until SetUp returns, so it spans the making and wiring of the whole tree below.
        Engine::ObjectTreeBuild build;
        Engine::GameObject* root = Engine::GameObject::Create("SpellHand");
        // The height of the default cast point, so a default cast runs level along z.
        root->transform()->SetPosition({0, 1.5f, 0});
        auto* aimed = Engine::GameObject::Create("Aimed", root->transform())
                          ->AddComponent<Hands::Detection::RaySphereDetector>();
        // The ray has a thickness: a prop centred 0.3 to the side of it is still hit.
        aimed->SetRadius(0.5f);
        aimed->SetMaxDistance(40);
        aimed->SetLayers(Engine::LayerMask::All());
        auto* around = Engine::GameObject::Create("Around", root->transform())
                           ->AddComponent<Hands::Detection::SphereOverlapDetector>();
        around->SetOverlapRadius(30);
        around->SetLayers(Engine::LayerMask::All());
        Engine::GameObject* wand = Engine::GameObject::Create("Wand", root->transform());
        Engine::GameObject* model = Engine::GameObject::Create("Model", wand->transform());
        Engine::GameObject* follow = Engine::GameObject::Create("Follow", wand->transform());
        auto* tilt = follow->AddComponent<TiltRepeaterController>();
        // Both roots are the wand's model, so a turn made by the tilt shows in the model's forward
        // direction.
        SetField(*tilt, "m_Root", Engine::Ref<Engine::Transform>(model->transform()));
        SetField(*tilt, "m_TiltRoot", Engine::Ref<Engine::Transform>(model->transform()));
        repeater = wand->AddComponent<GestureRepeater>();
        repeater->Set(ERepeaterType::MoveWand, {tilt}, tilt);
        for (const char* id : {"a", "b", "c"})
            hands.push_back(Engine::GameObject::Create(id, root->transform())->AddComponent<RecordingHand>());
        Engine::GameObject* sparkHand = Engine::GameObject::Create("Spark", root->transform());
        Engine::GameObject* sparkModel = Engine::GameObject::Create("SparkModel");
        sparkModel->SetActive(false);
        auto* projectile = sparkModel->AddComponent<Hands::HomingProjectile>();
        SetField(*projectile, "m_ProjectileSize", 0.2f);
        SetField(*projectile, "m_CheckDistance", 0.6f);
        sparkle = sparkHand->AddComponent<Hands::SparkleHand>();
        sparkle->SetUp(&sparkConfig, Pooling::PoolTemplate(sparkModel), sparkHand->transform());
        // At speed 20 a life of 3 s reaches 60 units, far more than the 10 to the target in the
        // spark test.
        sparkle->SetSparkLifeTime(3);
        controller = root->AddComponent<SpellHandController>();
        // The orphan is left out of the hand links on purpose: it is a known spell without a
        // power.
        controller->Set({.validSpells = {&first, &second},
                         .aim = aim,
                         .aimingDetector = aimed,
                         .aimlessDetector = around,
                         .handConfig = &sparkConfig,
                         .handCast = repeater,
                         .hands = {{Spell("a"), hands[0]},
                                   {Spell("b"), hands[1]},
                                   {Spell("c"), hands[2]},
                                   {Spell("spark"), sparkle}}});
        wandModel = model->transform();
    }

    // An id that is not in the list gives an empty reference.
    Engine::Assets::AssetRef<SpellDataBase> Spell(const std::string& id) const {
        for (auto& s : spells)
            if (s->Id() == id) return Engine::Assets::AssetRef<SpellDataBase>(s.get());
        return {};
    }
    // Goes through the hub as a cast in play does; the default point lies 10 units straight ahead
    // of the hand.
    static void Cast(const std::string& id, Vector3 at = {0, 1.5f, 10}) { Hub::CastSpell.OnNext({id, at}); }
    State Phase() const { return controller->Spells().State(); }

    // Owns the spell data; the order is that of the list in SetUp.
    std::vector<std::unique_ptr<SpellDataBase>> spells;
    SpellBookData first, second;
    Data::Hands::ProjectileHandConfig sparkConfig;
    // The recording hands for a, b and c at indices 0, 1 and 2.
    std::vector<RecordingHand*> hands;
    Hands::SparkleHand* sparkle = nullptr;
    SpellHandController* controller = nullptr;
    GestureRepeater* repeater = nullptr;
    Engine::Transform* wandModel = nullptr;
};

TEST_F(SpellHands, ASecondCastWaitsForTheRunningSpellAndAThirdReplacesIt) {
    controller->ToggleControl(true);
    Cast("a");
    Cast("b");
    Cast("c");  // known by the second book only
    // Two spells of 0.1 s cast time and 0.2 s duration take about 0.6 s, so both are over by then.
    harness.Seconds(1);
    // Every step of the active phase aims; the queued spell's start ends the first hand once more.
    size_t aims = static_cast<size_t>(std::count(hands[0]->calls.begin(), hands[0]->calls.end(), 'a'));
    EXPECT_GT(aims, 5u);
    // Letters before the first s are cut off, since a power can be told to end before it has
    // started.
    EXPECT_EQ(hands[0]->calls.substr(hands[0]->calls.find('s')), "s" + std::string(aims, 'a') + "ee");
    EXPECT_EQ(hands[1]->calls.find('s'), std::string::npos);
    // Spell c has the same times as a, so it aims equally often. It gets a single e because no
    // spell follows it.
    EXPECT_EQ(hands[2]->calls.substr(hands[2]->calls.find('s')), "s" + std::string(aims, 'a') + "e");
    EXPECT_EQ(Phase(), State::None);
}

TEST_F(SpellHands, APlainPowerAimsOnEveryStepOfTheActivePhaseAfterTheCastTime) {
    controller->ToggleControl(true);
    Cast("a");
    // Drops what was written down on the way to the cast, leaving only the steps below.
    hands[0]->calls.clear();
    // Steps of 0.0625 s add up exactly in binary floating point. One step is short of the 0.1 s
    // cast time and the second passes it, which starts the power but does not aim yet.
    for (int step = 0; step < 2; ++step) controller->OnSystemFixedUpdate(0.0625f);
    EXPECT_EQ(hands[0]->calls, "s");  // 0.125 s of cast time
    EXPECT_EQ(Phase(), State::Active);
    // Three steps make 0.1875 s, still under the 0.2 s duration; the fourth makes 0.25 s and
    // closes the spell.
    for (int step = 0; step < 4; ++step) controller->OnSystemFixedUpdate(0.0625f);
    EXPECT_EQ(hands[0]->calls, "saaaae");  // 0.25 s active, the last step aims too
    EXPECT_EQ(Phase(), State::None);
}

TEST_F(SpellHands, AnUnknownSpellIsIgnoredAndASpellWithNoPowerIsRefusedWithAWarning) {
    controller->ToggleControl(true);
    Cast("nobody-knows");
    EXPECT_EQ(Phase(), State::None);
    // Switched off beforehand, so that finding it on again shows that the refused cast gave the
    // wand back to the strokes.
    repeater->SetEnabled(false);
    // The sink has to exist before the cast whose warning it counts.
    Engine::MemorySink log;
    Cast("orphan");
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "orphan"), 1);
    EXPECT_EQ(Phase(), State::None);
    EXPECT_FALSE(controller->Spells().ActiveSpell.has_value());
    EXPECT_TRUE(repeater->enabled());
    Cast("a");  // the controller is still there for the next cast
    EXPECT_EQ(Phase(), State::Cast);
}

TEST_F(SpellHands, ALevelFailureDuringTheCastEndsThePowerAndDropsBothSpells) {
    controller->ToggleControl(true);
    Cast("a");
    Cast("b");
    Fire(Hub::LevelFailed);
    // The power is told to end although the spell was still in its cast phase.
    EXPECT_EQ(hands[0]->calls.back(), 'e');
    EXPECT_EQ(Phase(), State::None);
    EXPECT_FALSE(controller->Spells().NextSpell.has_value());
    // Long enough for both spells to have run, so a queued b that had survived would have started.
    harness.Seconds(1);
    EXPECT_EQ(hands[1]->calls.find('s'), std::string::npos);
}

TEST_F(SpellHands, ACastWhileControlIsOffWaitsInItsCastPhase) {
    Cast("a");
    // Five times the cast time passes, yet the phase does not move on until control is given.
    harness.Seconds(0.5);
    EXPECT_EQ(Phase(), State::Cast);
    controller->ToggleControl(true);
    harness.Seconds(0.5);
    // Started and followed directly by an aim: the waiting cast went on without being cast again.
    EXPECT_NE(hands[0]->calls.find("sa"), std::string::npos);
}

TEST_F(SpellHands, TheAimedTargetIsTheLivingHitNearestTheController) {
    Prop* dead = MakeProp({0, 1.5f, 5}, TargetType::Creature);
    dead->health = 0;
    // Off the centre line but inside the ray's radius of 0.5. It wins over the creature at 12
    // because on the ray distance decides, not type; the dead creature at 5 is nearer but passed
    // over.
    Prop* near = MakeProp({0.3f, 1.5f, 8}, TargetType::Obstacle);
    MakeProp({0, 1.5f, 12}, TargetType::Creature);
    Cast("a");
    EXPECT_EQ(controller->Spells().Target.get(), near->transform());
}

TEST_F(SpellHands, WithNothingOnTheRayTheNearestTargetPrefersEnemiesAndGearToObstacles) {
    struct Case {
        std::vector<std::pair<Vector3, TargetType>> props;
        int chosen;  // index into props, -1: none
    };
    // Distances are from the hand at {0, 1.5, 0}. In the first two cases the obstacle is about 4.2
    // units away and the other prop 17, and still the farther one is chosen. With two obstacles
    // the nearer wins, 4.2 against 10.
    const Case cases[] = {
        {{{{3, 1.5f, 3}, TargetType::Obstacle}, {{-8, 1.5f, 15}, TargetType::Creature}}, 1},
        {{{{3, 1.5f, 3}, TargetType::Obstacle}, {{-8, 1.5f, 15}, TargetType::ProtectiveElement}}, 1},
        {{{{3, 1.5f, 3}, TargetType::Obstacle}, {{-8, 1.5f, 6}, TargetType::Obstacle}}, 0},
        {{{{3, 1.5f, 3}, TargetType::Creature}}, -1},  // dead below
        {{}, -1},
    };
    for (const Case& c : cases) {
        std::vector<Prop*> made;
        for (auto [at, type] : c.props) made.push_back(MakeProp(at, type));
        // The case with a single prop is the dead one, so nothing may be chosen although a
        // creature is in range.
        if (c.props.size() == 1) made[0]->health = 0;
        harness.Frame();
        // No prop stands along that steep ray, so the choice falls to the detector around the
        // hand.
        Cast("a", {0, 30, 1});  // the cast points at the sky
        Engine::Transform* expected =
            c.chosen >= 0 ? made[static_cast<size_t>(c.chosen)]->transform() : nullptr;
        EXPECT_EQ(controller->Spells().Target.get(), expected);
        // Control is off in this test, so the spell would stay in its cast phase and the next
        // case's cast would have to wait behind it.
        controller->ResetAim();
        for (Prop* p : made) Engine::Destroy(p->gameObject());
        harness.Frame();
    }
}

TEST_F(SpellHands, TheSparkSpellLaunchesOneSparkThatHitsTheTargetAfterTheCastTime) {
    Prop* target = MakeProp({0, 1.5f, 10}, TargetType::Creature);
    controller->ToggleControl(true);
    Cast("spark");
    // The target is already set at the cast, before the spark is launched.
    EXPECT_EQ(sparkle->Target(), target->transform());
    harness.Seconds(1.5);
    // The flight takes about 0.5 s after 0.1 s of casting. One hit deals 60, so a second spark
    // would show as 120.
    EXPECT_FLOAT_EQ(target->Total(), 60);
    EXPECT_EQ(target->lastElement, Data::Elements::ElementType::Other);
}

TEST_F(SpellHands, TheWandFollowsStrokesOnlyWhileNoSpellRuns) {
    controller->ToggleControl(true);
    auto facing = [&] { return wandModel->forward(); };
    Hub::GestureStarted.OnNext({2, 1.5f, 1});
    // The stroke's point is at the wand's own height, so the direction to it has no y part.
    TestSupport::ExpectNear(facing(), Vector3(2, 0, 1).normalized());
    Cast("a");
    Hub::GestureUpdated.OnNext({-2, 1.5f, 1});
    // The stroke moved to the other side during the spell, and the wand keeps its old direction.
    TestSupport::ExpectNear(facing(), Vector3(2, 0, 1).normalized());
    harness.Seconds(1);  // the spell is done
    // The same point is sent again, because the earlier update was dropped and not kept for later.
    Hub::GestureUpdated.OnNext({-2, 1.5f, 1});
    TestSupport::ExpectNear(facing(), Vector3(-2, 0, 1).normalized());
}

}  // namespace
