// Bones between weapons and the enemy: their multiplier tables, gear that takes the blows while it
// lasts (and is only the bone's own when it hangs under it), muscle hits, and broken gear.

#include "engine/assets/RemapFields.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace EnemyTest {
namespace {

// A piece of protective gear with health and a multiplier of its own.
class Plate final : public Enemies::Protection::ProtectiveElement {
public:
    SPELLRAIL_CLONABLE(Plate)
    float MaxHealth() const override { return 20; }
    float CurrentHealth() const override { return health; }
    GameObject* Root() const override { return gameObject(); }
    void TakeDamage(float damage, ElementType) override {
        health = std::max(0.0f, health - damage * multiplier);
    }
    void Kill() override { health = 0; }
    void Heal(float h) override { health += h; }
    void ApplyEffect(const ElementEffect&) override {}
    void Detach() override { detached = true; }
    float health = 20, multiplier = 0.5f;
    bool detached = false;
};

class Trinket final : public Enemies::Protection::Accessory {
public:
    SPELLRAIL_CLONABLE(Trinket)
    void Detach() override { detached = true; }
    bool detached = false;
};

class Bones : public EnemyFixture {};

TEST_F(Bones, DamageIsScaledByTheBoneTable) {
    EnemyParts e = Build();
    Data::Elements::DamageSettings table;
    table.DefaultMultiplier = 1;
    table.DamageMultipliers = {{ElementType::Fire, 2}, {ElementType::Fire, 0.5f}, {ElementType::Steel, 0}};
    SetField(*e.bones[2], "_damageSettings", table);
    e.bones[2]->TakeDamage(10, ElementType::Fire);
    EXPECT_FLOAT_EQ(e.enemy->CurrentHealth(), 80);
    e.bones[2]->TakeDamage(10, ElementType::Steel);              // immune
    e.bones[2]->ApplyEffect({ElementType::Steel, 1, 0, false});  // effects still reach it
    EXPECT_FLOAT_EQ(e.enemy->CurrentHealth(), 80);
    EXPECT_TRUE(e.enemy->HasEffect(ElementType::Steel));
    e.bones[0]->Kill();  // no multiplier
    EXPECT_FALSE(e.enemy->IsAlive());
    EXPECT_EQ(e.bones[0]->Type(), Data::Contracts::TargetType::Creature);
    EXPECT_EQ(e.bones[0]->Target(), e.enemy);
}

TEST_F(Bones, LivingGearTakesDamageEffectsAndHitsUntilItBreaks) {
    EnemyParts e = Build();
    Plate* plate = GameObject::Create("Plate", e.bones[2]->transform())->AddComponent<Plate>();
    Trinket* feather = GameObject::Create("Feather", e.bones[2]->transform())->AddComponent<Trinket>();
    SetField(*e.bones[2], "_accessories", std::vector<Ref<Enemies::Protection::Accessory>>{feather, plate});
    game.Frame();  // bones find their gear when they start
    ASSERT_TRUE(e.bones[2]->HasProtection());
    EXPECT_EQ(e.bones[2]->Type(), Data::Contracts::TargetType::ProtectiveElement);
    EXPECT_EQ(e.bones[2]->Target(), plate);

    e.bones[2]->TakeDamage(10, ElementType::Fire);  // 10 through the plate's own 0.5
    EXPECT_FLOAT_EQ(plate->health, 15);
    EXPECT_FLOAT_EQ(e.enemy->CurrentHealth(), 100);
    e.bones[2]->ApplyEffect({ElementType::Fire, 1, 0, false});
    EXPECT_FALSE(e.enemy->HasEffect(ElementType::Fire));
    e.bones[2]->HitMuscle({0, 0, 100}, e.bones[2]->Position());
    EXPECT_FLOAT_EQ(e.puppet->PinMultiplier(2), 1);
    e.bones[2]->BreakShards();
    EXPECT_FALSE(e.bones[2]->ShardsBroken());

    e.bones[2]->BreakProtectiveElement();
    EXPECT_FLOAT_EQ(plate->health, 15 - 15 * 0.5f);  // its own table applies to the blow
    EXPECT_TRUE(feather->detached);
    EXPECT_FALSE(plate->detached);
    plate->health = 0;
    e.bones[2]->TakeDamage(10, ElementType::Fire);
    EXPECT_FLOAT_EQ(e.enemy->CurrentHealth(), 90);
    e.bones[2]->HitMuscle({0, 0, 100}, e.bones[2]->Position());
    EXPECT_LT(e.puppet->PinMultiplier(2), 1);
    // Still reported as protected after the gear is spent.
    EXPECT_EQ(e.bones[2]->Type(), Data::Contracts::TargetType::ProtectiveElement);
}

TEST_F(Bones, GearUnderAnotherBoneIsNotThisBonesProtection) {
    EnemyParts e = Build();
    Plate* plate = GameObject::Create("Plate", e.bones[1]->transform())->AddComponent<Plate>();
    SetField(*e.bones[2], "_accessories", std::vector<Ref<Enemies::Protection::Accessory>>{plate});
    game.Frame();
    EXPECT_FALSE(e.bones[2]->HasProtection());
    e.bones[2]->TakeDamage(10, ElementType::Fire);
    EXPECT_FLOAT_EQ(e.enemy->CurrentHealth(), 90);
    e.bones[2]->BreakProtectiveElement();  // no protection: every accessory is detached
    EXPECT_TRUE(plate->detached);
}

}  // namespace
}  // namespace EnemyTest
