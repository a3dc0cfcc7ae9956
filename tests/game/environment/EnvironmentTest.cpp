// The level's props among real enemies: crates that break once and pay their coin once, hydrants
// whose jets soak and push, death zones, electricity towers arcing to every enemy of their point,
// the point's beam chain over wet enemies, and pooled pieces taken while a cleanup runs.

#include <functional>

#include "engine/assets/RemapFields.h"
#include "engine/render/Renderer.h"
#include "engine/services/Haptics.h"
#include "game/environment/BeamsChain.h"
#include "game/environment/Box.h"
#include "game/environment/DeathTrigger.h"
#include "game/environment/ElectricityTower.h"
#include "game/environment/Gidrant.h"
#include "game/frame/DynamicObjectsHandler.h"
#include "game/frame/Pooling/GenericPooler.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/frame/TemplateReferences.h"
#include "game/fx/BeamFX.h"
#include "game/levels/Coin.h"
#include "game/levels/ControlPoint.h"
#include "support/ProfileFixture.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace EnemyTest {
namespace {

using Envirnoment::ElectricityTower;

// A pooled arc with its two ends.
class Arc final : public FX::BeamFX {
public:
    // Adds nothing to BeamFX. A type of its own lets the fixture put it on a template and lets a
    // test find every arc in the scene by type.
    SPELLRAIL_CLONABLE(Arc)
};

// A pooled level object that runs `onDecommission` on its way back.
class Trap final : public Pooling::IGenericPoolElement {
public:
    SPELLRAIL_CLONABLE(Trap)
    bool IsAvailable() const override { return false; }
    // Tracking is what makes the level's cleanup reach this object and call Decommission.
    void Commission() override { Levels::DynamicObjectsHandler::Instance()->Track(this); }
    void Decommission() override {
        // A repeated call ends here, so the callback runs once per use. Below, the trap leaves the
        // handler and goes back to its pool before the callback runs, so whatever the callback
        // breaks or takes from a pool meets a trap that is already finished.
        if (!IsCommissioned()) return;
        Levels::DynamicObjectsHandler::Instance()->StopTracking(this);
        Pooling::PoolingExt::ReturnToPool(this);
        if (onDecommission) onDecommission();
    }
    std::function<void()> onDecommission;
};

// Shared scene for the prop tests: the pooling services, inactive templates for coins and arcs,
// and builders for crates, towers and control points. The services come first in the constructor
// because pooled objects reach them through static access.
class Props : public EnemyFixture {
protected:
    Props() {
        GameObject* services = GameObject::Create("Services");
        services->AddComponent<Levels::DynamicObjectsHandler>();
        services->AddComponent<Pooling::GenericPooler>();
        Haptics::Install(&haptics);

        coinModel = GameObject::Create("CoinModel");
        // The template stays inactive so that it never counts as a coin in play; a search for
        // active coins finds just those taken from the pool.
        coinModel->SetActive(false);
        GameObject* visual = GameObject::Create("Visual", coinModel->transform());
        SetField(*coinModel->AddComponent<Envirnoment::Coin>(), "_coinModel", visual->transform());

        arcModel = GameObject::Create("ArcModel");
        arcModel->SetActive(false);
        Arc* arc = arcModel->AddComponent<Arc>();
        arc->SetPoints(GameObject::Create("Start", arcModel->transform())->transform(),
                       GameObject::Create("End", arcModel->transform())->transform());
        // Registers the arc template for code that is given none directly. MakeTower sets its own
        // template field, but the chain tests hand no template to the point or its chain.
        GameObject::Create("Templates")
            ->AddComponent<Utility::TemplateReferences>()
            ->SetElectricitBeam(arcModel);
    }
    // Takes the recorder out while it still exists, since it is a member of this fixture.
    ~Props() override { Haptics::Install(nullptr); }

    // A crate of `health` with two inactive shards and a coin to drop.
    Envirnoment::Box* MakeCrate(Vector3 at, float health, Data::Elements::DamageSettings table = {}) {
        // The crate is assembled while inactive, so its fields are in place when it is switched
        // on. Its shards are children that start hidden and are shown by the break.
        GameObject* go = GameObject::Create("Crate");
        go->SetActive(false);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<Envirnoment::Box>();
        auto* collider = go->AddComponent<BoxCollider>();
        auto* body = go->AddComponent<Rigidbody>();
        // Kinematic, so gravity does not move the crate from the place where its coin is expected.
        body->SetIsKinematic(true);
        auto* renderer = go->AddComponent<MeshRenderer>();
        std::vector<Ref<GameObject>> shards;
        for (int i = 0; i < 2; ++i) {
            GameObject* s = GameObject::Create("Shard", go->transform());
            s->SetActive(false);
            shards.emplace_back(s);
        }
        SetField(*box, "_maxHealth", health);
        SetField(*box, "_damageSettings", table);
        SetField(*box, "_mainCollider", static_cast<Collider*>(collider));
        SetField(*box, "_mainRigidbody", body);
        SetField(*box, "_mainRenderer", static_cast<Renderer*>(renderer));
        SetField(*box, "_shards", shards);
        SetField(*box, "_coinTemplate", Pooling::PoolTemplate(coinModel));
        go->SetActive(true);
        return box;
    }

    // Builds a tower that 20 damage sets off. Each enemy it reaches should lose about duration
    // times dps. The parent must be the point's content, and the tower must be there before Init,
    // for the point to list it.
    ElectricityTower* MakeTower(Transform* parent, float duration, float dps) {
        GameObject* go = GameObject::Create("Tower", parent);
        go->SetActive(false);
        auto* tower = go->AddComponent<ElectricityTower>();
        GameObject* origin = GameObject::Create("Top", go->transform());
        origin->transform()->SetLocalPosition({0, 3, 0});
        SetField(*tower, "_maxHealth", 20.0f);
        SetField(*tower, "_duration", duration);
        SetField(*tower, "_damagePerSecond", dps);
        SetField(*tower, "_rayOrigin", origin->transform());
        SetField(*tower, "_beamTemplate", Pooling::PoolTemplate(arcModel));
        go->SetActive(true);
        return tower;
    }

    // A control point at the origin whose content is `enemies` (re-parented) and whatever else
    // is put under the returned content root before Init.
    Levels::ControlPoint* MakePoint(GameObject*& content) {
        // Hands back an empty content root through the reference and leaves Init to the caller,
        // because enemies and towers have to be parented under that root first.
        GameObject* go = GameObject::Create("Point");
        content = GameObject::Create("Content", go->transform());
        auto* point = go->AddComponent<Levels::ControlPoint>();
        point->Configure(content, false);
        return point;
    }

    static int ActiveArcs(const std::vector<Ref<FX::BeamFX>>& arcs) {
        int n = 0;
        // An arc counts only if the reference is alive, the arc is out of its pool and its object
        // is switched on. An arc that went back therefore drops out even when the caller still
        // holds a reference to it.
        for (auto& a : arcs) n += a && a->IsCommissioned() && a->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }

    TestSupport::ProfileFixture profile;
    RecordingHaptics haptics;
    GameObject* coinModel = nullptr;
    GameObject* arcModel = nullptr;
};

TEST_F(Props, ACrateBreaksOnceAndItsCoinCreditsTheSoftCurrencyOnce) {
    Data::Elements::DamageSettings table;
    table.DamageMultipliers = {{ElementType::Fire, 2}, {ElementType::Other, 0.5f}};
    Envirnoment::Box* crate = MakeCrate({2, 0.5f, 5}, 10, table);
    int64_t before = Profile::PlayerProfile::SoftCurrency();

    crate->Kill();  // Other at 0.5: half its health
    EXPECT_FLOAT_EQ(crate->CurrentHealth(), 5);
    EXPECT_FALSE(crate->IsBroken());
    // 2.5 Fire is doubled to 5, exactly the health that Kill left, so this blow breaks the crate.
    crate->TakeDamage(2.5f, ElementType::Fire);
    ASSERT_TRUE(crate->IsBroken());
    EXPECT_EQ(haptics.pulses.size(), 1u);
    // The coin pays at the moment of the break, before any frame has run. What stays on screen
    // afterwards is only the show, and its return to the pool must not pay again.
    EXPECT_EQ(Profile::PlayerProfile::SoftCurrency(), before + 1);
    // Only the collider and the renderer go off. The crate object itself stays active, since its
    // shards are its children and would vanish with it.
    EXPECT_FALSE(crate->gameObject()->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(crate->gameObject()->GetComponent<MeshRenderer>()->enabled());
    for (auto& s : crate->Shards()) EXPECT_TRUE(s->activeSelf());
    auto coins = FindObjectsOfType<Envirnoment::Coin>();
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_NEAR((coins[0]->transform()->position() - Vector3(2, 0.5f, 5)).magnitude(), 0, 1e-4f);

    crate->TakeDamage(100, ElementType::Fire);  // broken already
    crate->Kill();
    EXPECT_EQ(Profile::PlayerProfile::SoftCurrency(), before + 1);
    EXPECT_EQ(haptics.pulses.size(), 1u);

    // Shards full size for 0.8 s, shrinking over the next 0.5 s, then hidden; the coin goes back
    // to its pool after its 2 s.
    Transform* shard = crate->Shards()[0]->transform();
    // Time adds up from the break: 0.7 s is before the shrink, 1.05 s is halfway through it, 1.40
    // s is past its end at 1.3 s, and the last wait reaches 2.2 s, past the coin's 2 s.
    game.Seconds(0.7);
    EXPECT_FLOAT_EQ(shard->localScale().x, 1);
    game.Seconds(0.35);
    EXPECT_LT(shard->localScale().x, 1);
    game.Seconds(0.35);
    for (auto& s : crate->Shards()) EXPECT_FALSE(s->activeSelf());
    EXPECT_TRUE(coins[0]->IsCommissioned());
    game.Seconds(0.8);
    EXPECT_FALSE(coins[0]->IsCommissioned());
    EXPECT_FALSE(coins[0]->gameObject()->activeSelf());
    EXPECT_EQ(Profile::PlayerProfile::SoftCurrency(), before + 1);
}

TEST_F(Props, APooledCoinTakenDuringTheCleanupNeitherShowsNorPays) {
    int64_t before = Profile::PlayerProfile::SoftCurrency();
    Envirnoment::Box* crate = MakeCrate({0, 0.5f, 5}, 1);
    // A level object whose return breaks the crate, so the coin is taken while the cleanup runs.
    GameObject* trapModel = GameObject::Create("TrapModel");
    trapModel->SetActive(false);
    trapModel->AddComponent<Trap>();
    Trap* trap = Pooling::PoolingExt::Pool<Trap>(trapModel);
    // The callback is set on the pooled trap, not on the template, because the pooled one is what
    // the handler tracks. With 1 health and no damage table, one Kill is enough to break the
    // crate.
    trap->onDecommission = [&] { crate->Kill(); };
    // The chain of calls is cleanup, trap returned, callback, crate broken, coin requested, all
    // inside this one call. The coin thus arrives while the handler is still walking its objects
    // and has to go straight back.
    Data::Hub::Cleanup.OnNext({});
    ASSERT_TRUE(crate->IsBroken());
    // Passing true includes inactive objects, so this covers the returned coin as well as the
    // template, which was never in use.
    for (auto* coin : FindObjectsOfType<Envirnoment::Coin>(true)) {
        EXPECT_FALSE(coin->IsCommissioned());
        EXPECT_FALSE(coin->gameObject()->activeSelf());
    }
    EXPECT_EQ(Profile::PlayerProfile::SoftCurrency(), before);
    game.Frame();
    // A coin that went back but left its own update registered would make this 2.
    EXPECT_EQ(UpdateSys::UpdateSystem::UpdateCount(), 1u);  // the crate's fade alone
}

TEST_F(Props, AHydrantsJetSoaksAndPushesAnEnemyInItsSweep) {
    EnemyParts e = Build({.at = {0, 0, 4}});
    GameObject* go = GameObject::Create("Hydrant");
    go->SetActive(false);
    auto* hydrant = go->AddComponent<Envirnoment::Gidrant>();
    GameObject* top = GameObject::Create("Top", go->transform());
    auto* spin = top->AddComponent<Envirnoment::GidrantBreakAnimation>();
    GameObject* jet1 = GameObject::Create("Jet1", top->transform());
    GameObject* jet2 = GameObject::Create("Jet2", top->transform());
    jet1->transform()->SetLocalPosition({0, 1.45f, 0});  // at spine height, facing +z: the enemy
    jet2->transform()->SetLocalPosition({0, 1.45f, 0});
    // The second jet faces away from the enemy, so only one jet can hit it at the start of the
    // sweep and the damage bounds below can assume a single source.
    jet2->transform()->SetLocalEulerAngles({0, 180, 0});
    SetField(*spin, "_rotationSpeed", Vector3(0, 90, 0));
    SetField(*hydrant, "_maxHealth", 30.0f);
    // Limits the jets to the ragdoll layer, where the enemy's bones are.
    SetField(*hydrant, "_layers", LayerMask::Of(kRagdollLayer));
    SetField(*hydrant, "_damagePerSecond", 8.0f);
    SetField(*hydrant, "_effect", ElementEffect{ElementType::Water, 5, 0, false});
    SetField(*hydrant, "_duration", 0.5f);
    SetField(*hydrant, "_rayOrigin1", jet1->transform());
    SetField(*hydrant, "_rayOrigin2", jet2->transform());
    SetField(*hydrant, "_breakFX", spin);
    go->SetActive(true);
    game.Frame();

    hydrant->TakeDamage(30, ElementType::Fire);
    ASSERT_TRUE(hydrant->Used());
    game.Frames(6);  // 0.1 s: the sweep has turned 9 degrees, the jet still on the spine
    EXPECT_TRUE(e.enemy->HasEffect(ElementType::Water));
    EXPECT_LT(e.enemy->CurrentHealth(), 100);
    // One jet costs 8 per second, so 0.8 in 0.1 s; the extra 0.2 leaves room for about one more
    // frame. Two jets hitting together would take 1.6 and fail.
    EXPECT_GT(e.enemy->CurrentHealth(), 100 - 8 * 0.1f - 0.2f);
    EXPECT_LT(e.puppet->PinMultiplier(1), 1);  // the muscle was hit
    EXPECT_TRUE(spin->IsSpinning());
    // 90 degrees per second for 0.1 s gives 9; the tolerance of 1.5 is one frame's turn at 60
    // frames per second.
    EXPECT_NEAR(top->transform()->eulerAngles().y, 9, 1.5f);

    hydrant->Activate();  // spent: a second burst changes nothing
    // 0.7 s after the break the 0.5 s burst is over, and the top has passed from spinning to
    // winding down.
    game.Seconds(0.6);
    EXPECT_FALSE(spin->IsSpinning());
    EXPECT_TRUE(spin->IsWindingDown());
    // Health is read after the burst but during the wind-down. It must be the same once the top
    // has stopped, which shows that the slowing jets no longer hurt.
    float health = e.enemy->CurrentHealth();
    game.Seconds(1.1);
    EXPECT_FALSE(spin->IsWindingDown());
    EXPECT_FLOAT_EQ(e.enemy->CurrentHealth(), health);
}

TEST_F(Props, ADeathTriggerKillsADamageableThatFallsInAndLeavesOthersAlone) {
    EnemyParts e = Build({.at = {0, 0, 4}});
    game.Frame();
    GameObject* crateFall = GameObject::Create("Rock");
    crateFall->transform()->SetPosition({0, 3, 4});
    crateFall->AddComponent<Rigidbody>();
    crateFall->AddComponent<SphereCollider>()->SetRadius(0.2f);
    GameObject* pit = GameObject::Create("Pit");
    // The volume reaches from y = 0 to 2 and from z = 2.5 to 5.5, so the enemy already stands in
    // it. The rock starts above it at y = 3 and, falling about 1.2 m in half a second under normal
    // gravity, enters too.
    pit->transform()->SetPosition({0, 1.0f, 4});
    auto* volume = pit->AddComponent<BoxCollider>();
    volume->SetSize({3, 2, 3});
    volume->SetIsTrigger(true);
    pit->AddComponent<Envirnoment::DeathTrigger>();
    game.Seconds(0.5);
    EXPECT_FALSE(e.enemy->IsAlive());
    // Several bones of one enemy can touch the volume, yet the death is reported once.
    EXPECT_EQ(deaths.size(), 1u);
    // Which bone meets the volume first is left open, so the test asks only that at least one was
    // switched off.
    bool someBoneOff = false;
    for (auto* bone : e.bones) someBoneOff |= !bone->gameObject()->activeSelf();
    EXPECT_TRUE(someBoneOff);
    EXPECT_TRUE(crateFall->activeSelf());  // nothing to damage: left alone
}

TEST_F(Props, ATowerElectrifiesEveryEnemyOfItsPointWithOneArcEach) {
    GameObject* content = nullptr;
    Levels::ControlPoint* point = MakePoint(content);
    std::vector<EnemyParts> enemies;
    for (float x : {-2.0f, 0.0f, 2.0f}) {
        enemies.push_back(Build({.at = {x, 0, 6}}));
        // Parenting comes before Init, which gathers the enemies and towers found under the
        // content.
        enemies.back().enemy->transform()->SetParent(content->transform());
    }
    ElectricityTower* tower = MakeTower(content->transform(), 1, 10);
    point->Init(nullptr, nullptr);
    ASSERT_EQ(point->LightTowers().size(), 1u);
    game.Frame();

    // The blow equals the tower's 20 health and sets it off. The arcs must exist at once, one per
    // enemy, before the next frame.
    tower->TakeDamage(20, ElementType::Fire);
    ASSERT_TRUE(tower->Used());
    ASSERT_EQ(tower->Beams().size(), 3u);
    EXPECT_EQ(ActiveArcs(tower->Beams()), 3);
    game.Frames(3);
    for (size_t i = 0; i < 3; ++i) {
        // Arc i is compared with enemy i, so the tower has to keep its arcs in the order of
        // AllEnemies.
        const Enemies::Enemy& enemy = *point->AllEnemies()[i];
        EXPECT_TRUE(enemy.HasEffect(ElementType::Electricity));
        EXPECT_TRUE(enemy.IsImmobilized());
        EXPECT_LT(enemy.CurrentHealth(), 100);
        Vector3 end = tower->Beams()[i]->EndPoint()->position();
        // The end may wander around the spine, but 0.6 is well under the 2 units between
        // neighbours, so an arc on the wrong enemy would fail.
        EXPECT_LT((end - enemy.Body()->MiddleSpineTransform()->position()).magnitude(), 0.6f);
    }
    // A copy, because the tower empties its own list when the discharge ends, and the arcs must
    // still be checked for their return to the pool.
    std::vector<Ref<FX::BeamFX>> arcs = tower->Beams();
    tower->Kill();  // spent: later blows do nothing
    game.Seconds(1.1);
    EXPECT_TRUE(tower->Beams().empty());
    EXPECT_EQ(ActiveArcs(arcs), 0);
    for (const EnemyParts& p : enemies) {
        EXPECT_FALSE(p.enemy->HasEffect(ElementType::Electricity));
        // 10 per second for 1 s takes 100 to 90; the 0.5 allows for three frames' worth of damage.
        // A second discharge from the Kill above would go far beyond that.
        EXPECT_NEAR(p.enemy->CurrentHealth(), 90, 0.5f);
    }
}

TEST_F(Props, AChainSpreadsOverWetEnemiesInTheOrderTheyGotWetAndForgetsADriedOne) {
    GameObject* content = nullptr;
    Levels::ControlPoint* point = MakePoint(content);
    std::vector<EnemyParts> e;
    for (float x : {-2.0f, 0.0f, 2.0f, 4.0f}) {
        e.push_back(Build({.at = {x, 0, 6}}));
        e.back().enemy->transform()->SetParent(content->transform());
    }
    point->Init(nullptr, nullptr);
    game.Frame();
    // Three cases are prepared: enemy 0 was wet but dries after 0.2 s, enemies 1 and 2 are still
    // wet when the charge comes, and enemy 3 was never wet. Only 1 and 2 may join the chain.
    e[0].enemy->ApplyEffect({ElementType::Water, 0.2f, 0, false});  // dries before the charge
    e[1].enemy->ApplyEffect({ElementType::Water, 5, 0, false});
    e[2].enemy->ApplyEffect({ElementType::Water, 5, 0, false});
    game.Seconds(0.4);
    ASSERT_FALSE(e[0].enemy->HasEffect(ElementType::Water));

    e[2].enemy->ApplyEffect({ElementType::Electricity, 1, 0, true});
    EXPECT_FALSE(e[0].enemy->HasEffect(ElementType::Electricity));
    EXPECT_TRUE(e[1].enemy->HasEffect(ElementType::Electricity));
    EXPECT_FALSE(e[3].enemy->HasEffect(ElementType::Electricity));
    EXPECT_FALSE(e[1].enemy->IsAlive());  // electricity met water
    Envirnoment::BeamsChain* chain = point->LightBeamsChain();
    // Enemy 1 is dead by now but still holds its place as a link. Enemy 2 leads although enemy 1
    // got wet first, because the charge started there.
    ASSERT_EQ(chain->Links().size(), 2u);
    EXPECT_EQ(chain->Links()[0].get(), e[2].body->MiddleSpineTransform());  // the one charged first
    EXPECT_EQ(chain->Links()[1].get(), e[1].body->MiddleSpineTransform());
    game.Frame();
    // An arc joins two neighbouring links, so two links need one arc.
    ASSERT_EQ(chain->Beams().size(), 1u);
    EXPECT_EQ(ActiveArcs(chain->Beams()), 1);
    // Copied for the same reason as the tower's arcs: the chain clears its list when the links
    // leave.
    std::vector<Ref<FX::BeamFX>> arcs = chain->Beams();

    game.Seconds(1.2);  // the charge ends: links leave, the arc goes back
    EXPECT_TRUE(chain->Links().empty());
    EXPECT_TRUE(chain->Beams().empty());
    EXPECT_EQ(ActiveArcs(arcs), 0);
}

TEST_F(Props, AChainNeverBringsBackArcsTheCleanupReturned) {
    GameObject* content = nullptr;
    Levels::ControlPoint* point = MakePoint(content);
    std::vector<EnemyParts> e;
    for (float x : {-1.0f, 1.0f, 3.0f}) {
        e.push_back(Build({.at = {x, 0, 6}}));
        e.back().enemy->transform()->SetParent(content->transform());
    }
    point->Init(nullptr, nullptr);
    for (EnemyParts& p : e) p.enemy->ApplyEffect({ElementType::Water, 5, 0, false});
    // The charge lasts 3 s, so it is far from over when the cleanup comes and the chain still has
    // links to draw. Three links give the two arcs expected below.
    e[0].enemy->ApplyEffect({ElementType::Electricity, 3, 0, true});
    game.Frame();
    std::vector<Ref<FX::BeamFX>> arcs = point->LightBeamsChain()->Beams();
    ASSERT_EQ(arcs.size(), 2u);

    Data::Hub::Cleanup.OnNext({});
    for (auto& a : arcs) EXPECT_FALSE(a->IsCommissioned());
    // These frames give the still charged chain its chance to draw again with the arcs it held
    // before the cleanup.
    game.Frames(3);
    // No arc shows while it sits in its pool; the chain draws only with arcs it holds from the pool.
    for (Arc* arc : FindObjectsOfType<Arc>(true))
        EXPECT_TRUE(!arc->gameObject()->activeSelf() || arc->IsCommissioned());
    // The chain may hold no arcs here or newly taken ones; both pass. What it must not hold is an
    // arc that is back in the pool, since the pool could hand it to another user.
    for (auto& a : point->LightBeamsChain()->Beams()) EXPECT_TRUE(a->IsCommissioned());
}

}  // namespace
}  // namespace EnemyTest
