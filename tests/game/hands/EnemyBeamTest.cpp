// Beam hands on an enemy of the default pack: damage through the bone's multiplier, the effect, the
// push of the bone's muscle, the element powers, the dark beam's dissolve and the lightning blast.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <algorithm>
#include <functional>

#include "PackEnemyFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/PackSource.h"
#include "engine/assets/Template.h"
#include "engine/scene/Layers.h"
#include "game/content/GameContent.h"
#include "game/enemies/DamageSettings.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyBone.h"
#include "game/enemies/Protection/Accessory.h"
#include "game/hands/ElementBeamHands.h"
#include "game/hands/LightningBlastHand.h"
#include "support/FieldSet.h"

namespace BeamTest {
namespace {

using Data::Elements::ElementEffect;
using Data::Elements::ElementType;

// Reads one designer field through Reflect.
template <class T>
struct FieldGet {
    std::string_view name;
    T* out = nullptr;
    // Reflect passes each field with its own type, so this must accept any U. The pointer kept in
    // out leads into the reflected object and lasts no longer than that object does.
    template <class U>
    void operator()(std::string_view field, U& value, Engine::Assets::FieldOptions = {}) {
        // The type test is resolved at compile time: for another U the assignment to a T* would
        // not compile. A field with the right name but another type therefore leaves out null.
        if constexpr (std::is_same_v<U, T>)
            if (field == name) out = &value;
    }
};

// A shield with one unit of health per test and no multiplier of its own.
class TestShield final : public Enemies::Protection::ProtectiveElement {
public:
    float MaxHealth() const override { return 1; }
    float CurrentHealth() const override { return health; }
    Engine::GameObject* Root() const override { return gameObject(); }
    // Health stops at zero, but taken adds up the full damage of each call, even once the shield
    // is broken. The tests can then compare the exact amount that arrived.
    void TakeDamage(float damage, ElementType) override {
        if (health > 0) health = std::max(0.0f, health - damage);
        taken += damage;
    }
    // Breaks the shield without touching taken and without detaching it, so the bone keeps it in
    // its accessories.
    void Kill() override { health = 0; }
    void Heal(float value) override { health = std::min(1.0f, health + value); }
    void ApplyEffect(const ElementEffect&) override {}
    void Detach() override { SetIsAttached(false); }
    float health = 1, taken = 0;
};

// Reads the multiplier from the bone's own settings, so the expected damage follows the pack's
// data instead of a number copied here. If no matching field is found the factor is 1, which
// leaves the damage unscaled.
float BoneMultiplier(Enemies::EnemyBone& bone, ElementType element) {
    FieldGet<Data::Elements::DamageSettings> get{"_damageSettings"};
    bone.Reflect(get);
    return get.out ? get.out->GetMultiplier(element) : 1.0f;
}

using EnemyBeams = PackEnemyFixture;

TEST_F(EnemyBeams, ABoneTakesDamagePerSecondTimesTheStepWithItsMultiplierTheEffectAndAPush) {
    Data::Hands::BeamHandConfig config;
    config.SetIdentityAndName("WaterHand", "Water");
    config.SetDamage(30, 20, 25, ElementEffect{ElementType::Water, 4, 0, false});
    auto* hand = MakeHand<Hands::BeamHand>(config, HandLayers());
    // The multiplier has to come from the bone that the beam really hits, which need not be the
    // one aimed at. The assert stops the test before a null bone is dereferenced.
    Enemies::EnemyBone* bone = BoneOnTheRay(Spine());
    ASSERT_NE(bone, nullptr);
    float multiplier = BoneMultiplier(*bone, ElementType::Water);
    float before = enemy->CurrentHealth();
    Step(*hand, Spine(), 0.02f);
    // A step of 0.02 s at 30 per second gives 0.6, then times the bone's multiplier. The 20 and 25
    // differ from 30, so using either of the other damages would show here.
    EXPECT_NEAR(enemy->CurrentHealth(), before - 30 * 0.02f * multiplier, 1e-4f);
    EXPECT_TRUE(enemy->HasEffect(ElementType::Water));
    // The push reaches the bone's muscle along the ray origin's forward axis.
    Engine::Physics::Simulate(0.02f);
    // A lower bound on z checks the direction of the push and that it is noticeable, without tying
    // the test to the body's mass or drag.
    EXPECT_GT(bone->Velocity().z, 0.2f);
}

TEST_F(EnemyBeams, ElementPowersRiseWithTheBeam) {
    struct Case {
        const char* name;
        // The hand is made through a function so that it comes into being inside the loop, after
        // the case's fresh enemy has been spawned.
        std::function<Hands::BeamHand*()> make;
        std::function<float(Enemies::Enemy&)> power;
    };
    // Damage and effect are zeroed so that the power is the one thing the beam changes. The auto&
    // return hands back the same object with its concrete type, which MakeHand needs to match
    // config and hand; a plain auto would return a copy.
    auto configured = [](auto& config) -> auto& {
        config.SetIdentityAndName("Hand", "Hand");
        config.SetDamage(0, 0, 0, ElementEffect{});
        return config;
    };
    static Data::Hands::GlassHandConfig glass;
    static Data::Hands::IceHandConfig ice;
    static Data::Hands::MeltHandConfig melt;
    static Data::Hands::MetalLiquidHandConfig metal;
    for (const Case& c :
         {Case{"glass", [&] { return MakeHand<Hands::GlassHand>(configured(glass), HandLayers()); },
               [](Enemies::Enemy& e) { return e.GlassPower(); }},
          Case{"ice", [&] { return MakeHand<Hands::IceHand>(configured(ice), HandLayers()); },
               [](Enemies::Enemy& e) { return e.IcePower(); }},
          Case{"melt", [&] { return MakeHand<Hands::MeltHand>(configured(melt), HandLayers()); },
               [](Enemies::Enemy& e) { return e.MeltPower(); }},
          Case{"metal", [&] { return MakeHand<Hands::MetalLiquidHand>(configured(metal), HandLayers()); },
               [](Enemies::Enemy& e) { return e.MetallicPower(); }}}) {
        SCOPED_TRACE(c.name);
        // Each case gets a new enemy because the expected value assumes a power that starts from
        // zero. The fixture's pointer moves to it before anything reads enemy again.
        Enemies::Enemy* target = SpawnEnemy({0, 0, 6});
        Engine::Destroy(enemy->gameObject());
        enemy = target;
        harness.Frames(5);
        Hands::BeamHand* hand = c.make();
        for (int i = 0; i < 5; ++i) Step(*hand, Spine(), 0.02f);
        // Five steps of 0.02 s make 0.1 s, so 0.3 per second gives 0.03.
        EXPECT_NEAR(c.power(*enemy), 0.3f * 0.02f * 5, 1e-5f);  // the default 0.3 per second
        Engine::Destroy(hand->gameObject());
    }
}

TEST_F(EnemyBeams, AGlassBeamOnAShieldedBoneHurtsTheShieldAndNeverGlassesTheEnemy) {
    // A fresh enemy whose spine carries a shield from the start.
    Engine::Destroy(enemy->gameObject());
    enemy = SpawnEnemy({0, 0, 6});
    Enemies::EnemyBone* spine = enemy->Body()->MiddleSpine();
    auto* shield = Engine::GameObject::Create("Shield", spine->transform())->AddComponent<TestShield>();
    // The list is replaced right after the spawn and before any frame runs, so the bone starts
    // with this shield as its one accessory.
    TestSupport::SetField(*spine, "_accessories",
                          std::vector<Engine::Ref<Enemies::Protection::Accessory>>{shield});
    harness.Frames(5);
    static Data::Hands::GlassHandConfig glass;
    glass.SetIdentityAndName("GlassHand", "Glass");
    glass.SetDamage(40, 10, 5, ElementEffect{ElementType::Glass, 1, 0, false});
    auto* hand = MakeHand<Hands::GlassHand>(glass, HandLayers());
    // The rest of the test depends on the beam hitting the shielded bone; another bone would take
    // the damage without involving the shield.
    ASSERT_EQ(BoneOnTheRay(Spine()), spine);
    float multiplier = BoneMultiplier(*spine, ElementType::Glass);
    float health = enemy->CurrentHealth();
    Step(*hand, Spine(), 0.02f);
    // The glass beam's 10 is used, not its 40: 10 * 0.02 = 0.2, times the spine's multiplier,
    // since the shield adds none.
    EXPECT_NEAR(shield->taken, 10 * 0.02f * multiplier, 1e-5f);  // protection damage
    EXPECT_EQ(enemy->CurrentHealth(), health);
    EXPECT_EQ(enemy->GlassPower(), 0);
    // Once the shield has broken the damage reaches the enemy, still as protection damage, and the
    // bone still reports its gear: the enemy is never glassed through it.
    shield->Kill();
    Step(*hand, Spine(), 0.02f);
    // The enemy's health was untouched until now, so the loss is exactly one step at 10 per
    // second. With the creature damage of 40 it would be four times as large.
    EXPECT_NEAR(enemy->CurrentHealth(), health - 10 * 0.02f * multiplier, 1e-4f);
    EXPECT_EQ(enemy->GlassPower(), 0);
}

TEST_F(EnemyBeams, TheDarkBeamDissolvesAnEnemyAtItsThreshold) {
    Data::Hands::DarkHandConfig dark;
    dark.SetIdentityAndName("DarkEnergyHand", "Dark");
    dark.SetDamage(0, 0, 0, ElementEffect{ElementType::Dark, 1, 0, false});
    auto* hand = MakeHand<Hands::DarkHand>(dark, HandLayers());
    float max = enemy->MaxHealth();
    // With a maximum of 100 this leaves 26, just above the default threshold of a quarter, so the
    // next step must not dissolve the enemy.
    enemy->TakeDamage(max * 0.74f, ElementType::Other);
    Step(*hand, Spine());
    EXPECT_FALSE(enemy->IsDissolved());
    enemy->TakeDamage(enemy->CurrentHealth() - max * 0.25f, ElementType::Other);
    // Confirms the starting point: exactly a quarter is left, which shows that the threshold
    // itself counts. The beam deals no damage, so the death below can come only from dissolving.
    ASSERT_FLOAT_EQ(enemy->CurrentHealth() / max, 0.25f);
    Step(*hand, Spine());
    EXPECT_TRUE(enemy->IsDissolved());
    EXPECT_FALSE(enemy->IsAlive());
}

TEST_F(EnemyBeams, TheLightningBlastStunsPushesAndDamagesEachBoneInItsSphere) {
    Data::Hands::LightningBlastHandConfig config;
    config.SetIdentityAndName("LightEnergyHand", "Lightning");
    config.SetDamage(0, 0, 0, ElementEffect{ElementType::Electricity, 0, 0, false});
    // An enemy damage of 1 and a curve that stays at 1 remove the distance from the sum, so each
    // hit is worth just its multiplier.
    config.SetBlast(32, 2000, 3, {0, -0.5f, 0}, 1, 1, Engine::AnimationCurve::Constant(0, 1, 1));
    auto* hand = MakeHand<Hands::LightningBlastHand>(config);
    // Each bone collider in the sphere deals the enemy damage once, through its own multiplier.
    // The enemy's own trigger collider counts too, unmultiplied.
    float expected = 0;
    // The loop runs over colliders, not bones: a bone with two colliders adds its multiplier
    // twice. Colliders on objects with neither a bone nor an enemy add nothing.
    for (Engine::Collider* collider : enemy->gameObject()->GetComponentsInChildren<Engine::Collider>()) {
        if (auto* bone = collider->gameObject()->GetComponent<Enemies::EnemyBone>())
            expected += BoneMultiplier(*bone, ElementType::Electricity);
        else if (collider->gameObject()->GetComponent<Enemies::Enemy>())
            expected += 1;
    }
    float before = enemy->CurrentHealth();
    Step(*hand, Spine());
    // The full amount arrives in a single step and is not scaled by the step's length, unlike the
    // beams above.
    EXPECT_NEAR(before - enemy->CurrentHealth(), expected, 1e-3f);
    EXPECT_TRUE(hand->IgnoresAim());
    EXPECT_EQ(enemy->Body()->Ragdoll()->state(), Engine::PuppetState::Dead);  // stunned: limp
    Engine::Physics::Simulate(0.02f);
    // The magnitude is tested because the direction depends on where the spine lies relative to
    // the blast.
    EXPECT_GT(enemy->Body()->MiddleSpine()->Velocity().magnitude(), 0.2f);
}

}  // namespace
}  // namespace BeamTest
