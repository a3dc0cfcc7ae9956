// Gear on an enemy's bones: protective elements that take the bone's blows, effects and pushes while
// their health lasts and come apart shard by shard (or all at once), shields that change the
// animation set while held, and decorative pieces thrown off when the enemy is stunned.

#include "engine/services/Haptics.h"
#include "game/enemies/Protection/Shield.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace EnemyTest {
namespace {

using Enemies::Protection::DecorativeElement;
using Enemies::Protection::ProtectiveElement;
using Enemies::Protection::ProtectiveElementShard;

// Shared setup for the gear tests. Hang puts one plate on a bone, while Flown and FlownCount judge
// from parent and physics state which shards have come off, so that a test can compare them with
// the plate's own counter.
class Gear : public EnemyFixture {
protected:
    Gear() { Haptics::Install(&haptics); }
    // The installed pointer leads to a member of this fixture, so it is taken out before that
    // member is destroyed; otherwise a later pulse would reach a dead recorder.
    ~Gear() override { Haptics::Install(nullptr); }

    // A plate of `health` with `shardCount` shards, hung under `bone` and listed as its gear. The
    // plate is built inactive and switched on, as an instantiated template is.
    template <class T = ProtectiveElement>
    T* Hang(Enemies::EnemyBone& bone, float health, int shardCount, bool gradual = true,
            Data::Elements::DamageSettings table = {}) {
        GameObject* go = GameObject::Create("Plate", bone.transform());
        go->SetActive(false);
        T* plate = go->AddComponent<T>();
        std::vector<Ref<ProtectiveElementShard>> shards;
        for (int i = 0; i < shardCount; ++i) {
            GameObject* s = GameObject::Create("Shard" + std::to_string(i), go->transform());
            // Shards stand in a row one width apart, so neighbours touch without overlapping: four
            // of them have their centres at x = 0, 0.05, 0.10 and 0.15.
            s->transform()->SetLocalPosition({0.05f * static_cast<float>(i), 0, 0.1f});
            auto* rb = s->AddComponent<Rigidbody>();
            auto* c = s->AddComponent<BoxCollider>();
            c->SetSize({0.05f, 0.05f, 0.02f});
            auto* shard = s->AddComponent<ProtectiveElementShard>();
            SetField(*shard, "_rigidody", rb);
            SetField(*shard, "_collider", static_cast<Collider*>(c));
            // Physics starts off so that the shard hangs on the plate until a blow frees it.
            shard->TogglePhysics(false);
            shards.emplace_back(shard);
        }
        SetField(*plate, "m_MaxHealth", health);
        SetField(*plate, "m_DamageSettings", table);
        SetField(*plate, "_shards", shards);
        SetField(*plate, "_gradualBreaking", gradual);
        // This replaces the bone's whole accessory list, so a second Hang on the same bone would
        // leave the first plate unlisted. The fields are written before the activation below, so
        // whatever the plate does on being enabled finds its final health, table and shards.
        SetField(bone, "_accessories", std::vector<Ref<Enemies::Protection::Accessory>>{plate});
        go->SetActive(true);
        return plate;
    }

    // Neither condition is enough alone: a thrown shard must have left the plate's hierarchy and
    // also be moved by the simulation.
    static bool Flown(const ProtectiveElementShard& shard) {
        return shard.transform()->parent() == nullptr &&
               !shard.gameObject()->GetComponent<Rigidbody>()->isKinematic();
    }
    int FlownCount(const ProtectiveElement& plate) const {
        int n = 0;
        for (auto& s : plate.Shards()) n += Flown(*s) ? 1 : 0;
        return n;
    }

    RecordingHaptics haptics;
};

TEST_F(Gear, AShieldedBoneTakesNoDamageEffectOrPushUntilTheGearBreaks) {
    EnemyParts e = Build();
    ProtectiveElement* plate = Hang(*e.bones[2], 100, 4);
    game.Frame();
    Enemies::EnemyBone& head = *e.bones[2];
    Vector3 before = head.Position();

    // Damage, effect and push all go to the bone, not to the plate. The 25 comes off the plate,
    // 100 to 75, while the enemy keeps its 100, gets no effect and stays fully pinned.
    head.TakeDamage(25, ElementType::Fire);
    head.ApplyEffect({ElementType::Fire, 2, 10, false});
    head.HitMuscle({0, 0, 3000}, head.Position());
    game.Frames(10);
    EXPECT_FLOAT_EQ(e.enemy->CurrentHealth(), 100);
    EXPECT_FALSE(e.enemy->HasEffect(ElementType::Fire));
    EXPECT_FLOAT_EQ(e.puppet->PinMultiplier(2), 1);
    // Ten simulated frames may shift the bone slightly, hence a bound instead of equality.
    EXPECT_LT((head.Position() - before).magnitude(), 0.05f);
    EXPECT_FLOAT_EQ(plate->CurrentHealth(), 75);

    // A direct hit for exactly the remaining 75 breaks the plate. No frame runs before the checks
    // that follow, so the bone must be open at once: the next 10 damage takes the enemy from 100
    // to 90.
    plate->TakeDamage(75, ElementType::Fire);
    EXPECT_FALSE(plate->gameObject()->activeSelf());
    head.TakeDamage(10, ElementType::Fire);
    head.ApplyEffect({ElementType::Fire, 2, 0, false});
    EXPECT_FLOAT_EQ(e.enemy->CurrentHealth(), 90);
    EXPECT_TRUE(e.enemy->HasEffect(ElementType::Fire));
    head.HitMuscle({0, 0, 3000}, head.Position());
    EXPECT_LT(e.puppet->PinMultiplier(2), 1);
}

TEST_F(Gear, ShardsComeOffOneByOneAsHealthDropsAndShrinkAwayAfterTheBreak) {
    EnemyParts e = Build();
    ProtectiveElement* plate = Hang(*e.bones[2], 100, 4);
    game.Frame();
    // Four shards share 100 health, 25 each. The hits leave 75, 50 and 25, and each share used up
    // frees one shard with one pulse. NextShard equals the number already gone.
    for (int hit = 1; hit <= 3; ++hit) {
        e.bones[2]->TakeDamage(25, ElementType::Other);
        EXPECT_EQ(plate->NextShard(), hit);
        EXPECT_EQ(FlownCount(*plate), hit);
        EXPECT_EQ(haptics.pulses.size(), static_cast<size_t>(hit));
        EXPECT_TRUE(plate->gameObject()->activeSelf());
    }
    // A blow that keeps every shard's share throws nothing and pulses nothing.
    e.bones[2]->TakeDamage(5, ElementType::Other);
    // 25 minus 5 leaves 20, still inside the last shard's share, so both counts stay at 3.
    EXPECT_EQ(FlownCount(*plate), 3);
    EXPECT_EQ(haptics.pulses.size(), 3u);
    e.bones[2]->TakeDamage(20, ElementType::Other);  // the last one with the break
    EXPECT_EQ(FlownCount(*plate), 4);
    EXPECT_EQ(haptics.pulses.size(), 4u);
    EXPECT_FALSE(plate->gameObject()->activeSelf());
    e.bones[2]->TakeDamage(25, ElementType::Other);  // now the enemy's
    EXPECT_FLOAT_EQ(e.enemy->CurrentHealth(), 75);

    Transform* shard = plate->Shards()[0]->transform();
    // No frame has run since the first hit, so all four shards are timed from the same moment:
    // full size at 0.7 s, shrinking at 1.05 s, hidden by 1.45 s.
    game.Seconds(0.7);
    EXPECT_FLOAT_EQ(shard->localScale().x, 1);
    game.Seconds(0.35);
    EXPECT_LT(shard->localScale().x, 1);
    EXPECT_TRUE(shard->gameObject()->activeSelf());
    game.Seconds(0.4);
    for (auto& s : plate->Shards()) EXPECT_FALSE(s->gameObject()->activeSelf());
}

TEST_F(Gear, AWholeElementKeepsItsShardsUntilItBreaksThenThrowsThemAllWithOnePulse) {
    EnemyParts e = Build();
    ProtectiveElement* plate = Hang(*e.bones[2], 100, 3, false);
    game.Frame();
    // With gradual breaking off, 90 damage leaves 10 health and every shard in place; by shares of
    // 33.3 two of the three would be gone by now.
    e.bones[2]->TakeDamage(90, ElementType::Other);
    EXPECT_EQ(FlownCount(*plate), 0);
    EXPECT_TRUE(haptics.pulses.empty());
    // Only 10 health is left, so 20 of this blow is surplus. The three shards leave together and
    // the pulse belongs to the break, hence one and not three.
    e.bones[2]->TakeDamage(30, ElementType::Other);
    EXPECT_EQ(FlownCount(*plate), 3);
    EXPECT_EQ(haptics.pulses.size(), 1u);
    EXPECT_FLOAT_EQ(e.enemy->CurrentHealth(), 100);  // the overflow of the breaking blow is lost
}

TEST_F(Gear, KillGoesThroughTheOtherMultiplierAndABrokenPieceIgnoresBlows) {
    EnemyParts e = Build();
    Data::Elements::DamageSettings table;
    table.DamageMultipliers = {{ElementType::Other, 0.5f}, {ElementType::Fire, 2}};
    ProtectiveElement* plate = Hang(*e.bones[2], 40, 2, true, table);
    game.Frame();
    // Kill acts as a blow of type Other, worth 40 here, so the 0.5 multiplier halves it and the
    // plate survives with 20. One Kill is no guarantee of a break when the table reduces Other.
    plate->Kill();
    EXPECT_FLOAT_EQ(plate->CurrentHealth(), 20);
    // Healing stops at the maximum: 20 + 100 gives 40, not 120. The 20 Fire that follows is
    // doubled to 40 and empties the plate exactly.
    plate->Heal(100);
    EXPECT_FLOAT_EQ(plate->CurrentHealth(), 40);
    plate->TakeDamage(20, ElementType::Fire);
    EXPECT_FALSE(plate->IsAlive());
    plate->Heal(10);
    plate->TakeDamage(5, ElementType::Fire);  // broken once: still off
    EXPECT_FALSE(plate->gameObject()->activeSelf());
}

TEST_F(Gear, AShieldSwapsTheAnimationSetWhileHeld) {
    AnimatorController shieldSet = MakeEnemyController();
    EnemyParts e = Build();
    // The body needs a default set to return to. It is the fixture's own controller, so comparing
    // addresses tells which of the two sets is active.
    SetField(*e.body, "_defaultController",
             Assets::AssetRef<RuntimeAnimatorController>(
                 static_cast<const RuntimeAnimatorController*>(&controller)));
    GameObject* go = GameObject::Create("ShieldHolder", e.bones[2]->transform());
    go->SetActive(false);
    auto* shield = go->AddComponent<Enemies::Protection::Shield>();
    SetField(*shield, "m_MaxHealth", 30.0f);
    SetField(*shield, "_animatorController",
             Assets::AssetRef<RuntimeAnimatorController>(
                 static_cast<const RuntimeAnimatorController*>(&shieldSet)));
    SetField(*e.bones[2], "_accessories", std::vector<Ref<Enemies::Protection::Accessory>>{shield});
    go->SetActive(true);
    // Checked before any frame: switching the holder on is enough to swap the set, and the
    // breaking blow below restores the default just as directly.
    EXPECT_EQ(e.animator->controller(), &shieldSet);
    game.Frame();
    e.bones[2]->TakeDamage(30, ElementType::Other);
    EXPECT_EQ(e.animator->controller(), &controller);
}

TEST_F(Gear, DecorativePiecesAreThrownAlongTheirEjectionAxisWhenTheEnemyIsStunned) {
    EnemyParts e = Build();
    GameObject* go = GameObject::Create("Pad", e.bones[1]->transform());
    go->SetActive(false);
    auto* rb = go->AddComponent<Rigidbody>();
    auto* c = go->AddComponent<BoxCollider>();
    c->SetSize({0.2f, 0.1f, 0.1f});
    auto* pad = go->AddComponent<DecorativeElement>();
    GameObject* ejection = GameObject::Create("Ejection", go->transform());
    ejection->transform()->SetEulerAngles({0, 90, 0});  // world +x
    SetField(*pad, "m_Collider", static_cast<Collider*>(c));
    SetField(*pad, "m_RigidBody", rb);
    SetField(*pad, "m_EjectionVector", ejection->transform());
    SetField(*pad, "m_DetachForce", 4.0f);
    SetField(*e.bones[1], "_accessories", std::vector<Ref<Enemies::Protection::Accessory>>{pad});
    go->SetActive(true);
    // The test set neither flag. The pad holds its body kinematic and its collider a trigger while
    // attached, and the stun below must undo both.
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_TRUE(c->isTrigger());
    game.Frame();
    EXPECT_TRUE(pad->IsAttached());

    // The ejection child turns with the pad, so its direction has to be read at the moment of
    // detaching. One remembered from activation would still point to +x and fail the velocity
    // check below.
    go->transform()->SetEulerAngles({0, 180, 0});  // its own frame turned: +x becomes -x in the world
    e.enemy->Stun();
    EXPECT_FALSE(pad->IsAttached());
    EXPECT_EQ(go->transform()->parent(), nullptr);
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_FALSE(c->isTrigger());
    game.Frame();
    EXPECT_LT(rb->velocity().x, -1);
    pad->Detach();  // a second time does nothing
    EXPECT_FALSE(pad->IsAttached());
}

}  // namespace
}  // namespace EnemyTest
