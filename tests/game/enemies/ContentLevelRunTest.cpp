// End to end on the default pack: the third level (the first that is not target practice) loads
// with its grunts, brutes and runners; when the run starts they chase the rig, and the first one
// to reach it makes the level fail, after which the point's enemies are stopped. On the first
// level (passive) the enemies never move.

#include <gtest/gtest.h>

#include <map>

#include "engine/anim/RagdollPuppet.h"
#include "engine/assets/PackSource.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "game/content/GameContent.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyBone.h"
#include "game/enemies/EnemyMovement.h"
#include "game/enemies/NavMeshMovement.h"
#include "game/environment/DeathTrigger.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/levels/LevelProgressHandler.h"
#include "game/levels/LevelScene.h"
#include "game/levels/LevelsContent.h"
#include "game/levels/PlayerController.h"
#include "game/profile/PlayerProfile.h"
#include "support/GameHarness.h"
#include "support/SignalRecorder.h"

namespace {

using Data::Hub;
using Engine::Vector3;
using Profile::PlayerProfile;
using SignalsFramework::SignalExt::Fire;

// Fixture for the run tests. Load brings up a playable level and fills enemies and player, Start
// sets the level running, and each test then steps frames through game and reads what happened
// from signals and from the enemies themselves. Load has to come first, since Start and Distance
// work on the scene and the rig it finds. The template test skips Load and builds its own small
// stage.
class ContentLevelRun : public ::testing::Test {
protected:
    // Indices count from zero, so Load(2) is the third level. The level index is written to three
    // profile entries and the location index to three more, so that all of them agree. A failed
    // ASSERT in here returns from Load only, which is why the tests check enemies or the zone
    // again before going on.
    void Load(int levelIndex, int locationIndex = 0) {
        Engine::Assets::DirectoryPackSource source(SPELLRAIL_SOURCE_DIR "/content");
        pack = Content::LoadPack(source, errors);
        ASSERT_FALSE(errors.HasErrors()) << errors.ToString();
        Levels::RegisterLevelScenes(game.headless().scenes(), *pack, Levels::AttachLevelRun);
        PlayerProfile::Reset();
        PlayerProfile::SetLocationLevelIndex(levelIndex);
        PlayerProfile::SetRealLevelIndex(levelIndex);
        PlayerProfile::SetVisualLevelIndex(levelIndex);
        PlayerProfile::SetActualLocationIndex(locationIndex);
        PlayerProfile::SetRealLocationIndex(locationIndex);
        PlayerProfile::SetVisualLocationIndex(locationIndex);
        ASSERT_NE(Content::BuildPersistentScene(*pack), nullptr);
        // The level's outcome; the pack's persistent scene does not carry it yet.
        if (!Engine::FindObjectOfType<Levels::LevelProgressHandler>())
            Engine::GameObject::Create("LevelProgressHandler")->AddComponent<Levels::LevelProgressHandler>();
        ASSERT_TRUE(
            game.headless().Until([&] { return signals.Count("LevelGenerationCompleted") == 1; }, 10));
        // This frame has to run before the search below, so that enemies and player are collected
        // from a started level.
        game.Frame();  // the level manager starts
        // The same vector is passed for every root of every scene, so the result is the enemies of
        // all stops together, not just those of the first one.
        for (auto& scene : Engine::World::Get().scenes())
            for (int i = 0; i < scene->rootCount(); ++i)
                scene->GetRootGameObject(i)->GetComponentsInChildren(enemies, true);
        player = Engine::FindObjectOfType<Player::PlayerController>();
    }
    // The profile is static state that outlives the fixture, so the indices set by Load are
    // cleared for the next test.
    ~ContentLevelRun() override { PlayerProfile::Reset(); }
    // Distance on the ground: both heights are zeroed first. An enemy at (3, 1, 4) with the rig at
    // the origin gives 5.
    float Distance(Enemies::Enemy* e) const {
        Vector3 a = e->Position(), b = player->Position();
        return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
    }
    // The log sink lives only for this call, so the counts cover the start signal and the first
    // second of the run. Callers therefore continue one second into the level.
    void Start() {
        Engine::MemorySink log;
        Fire(Hub::LevelStarted);
        game.Seconds(1.0);
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    }

    TestSupport::GameHarness game;
    TestSupport::SignalRecorder signals;
    Engine::Assets::ContentErrors errors;
    std::unique_ptr<Engine::Assets::AssetDatabase> pack;
    // Plain pointers into the scenes. Tests still read enemies after they die, so an Enemy has to
    // outlive its own death.
    std::vector<Enemies::Enemy*> enemies;
    Player::PlayerController* player = nullptr;
};

TEST_F(ContentLevelRun, EnemiesChaseTheRigAndTheFirstToArriveLosesTheLevel) {
    Load(2);
    ASSERT_GE(enemies.size(), 6u);
    std::map<std::string, int> kinds;
    // Indexing the map adds a missing name with count 0, so a kind that is absent fails the checks
    // below without a special case.
    for (auto* e : enemies) ++kinds[e->gameObject()->name()];
    EXPECT_GT(kinds["Grunt"], 0);
    EXPECT_GT(kinds["Brute"] + kinds["Runner"], 0);

    Start();
    std::vector<Enemies::Enemy*> chasing;
    // Enemies of later stops are in the list too, so those on the move after the first second are
    // picked out here.
    for (auto* e : enemies)
        if (e->IsMoving()) chasing.push_back(e);
    ASSERT_GE(chasing.size(), 2u);  // the first point's enemies
    std::vector<float> before;
    for (auto* e : chasing) before.push_back(Distance(e));
    game.Seconds(1.0);
    // Each must gain more than half a unit in the second: one that was 10 away has to be closer
    // than 9.5.
    for (size_t i = 0; i < chasing.size(); ++i) EXPECT_LT(Distance(chasing[i]), before[i] - 0.5f);

    ASSERT_TRUE(game.headless().Until([&] { return signals.Count("LevelFailed") > 0; }, 60 * 60));
    EXPECT_EQ(signals.Count("EnemyAttack"), 1);
    // The attacker does not count as dead, so reaching the rig must not raise this signal.
    EXPECT_EQ(signals.Count("EnemyDied"), 0);
    game.Frame();
    int arrived = 0;
    for (auto* e : chasing) {
        EXPECT_FALSE(e->IsMoving());  // the failed level stops the point's enemies
        if (e->Movement()->DestReached()) {
            ++arrived;
            EXPECT_LE(Distance(e), 3.6f);
        }
    }
    EXPECT_EQ(arrived, 1);
}

TEST_F(ContentLevelRun, EnemiesOfAPassiveLevelStayWhereTheyStand) {
    Load(0);
    ASSERT_FALSE(enemies.empty());
    std::vector<Vector3> at;
    // Taken before Start, so the comparison spans its second plus the five that follow, and covers
    // height as well as ground position.
    for (auto* e : enemies) at.push_back(e->Position());
    Start();
    game.Seconds(5.0);
    for (size_t i = 0; i < enemies.size(); ++i) {
        EXPECT_FALSE(enemies[i]->IsMoving());
        EXPECT_LT(Vector3::Distance(enemies[i]->Position(), at[i]), 0.05f);
    }
    EXPECT_EQ(signals.Count("EnemyAttack"), 0);
    EXPECT_EQ(signals.Count("LevelFailed"), 0);
}

TEST_F(ContentLevelRun, EachEnemyTemplateIsAssembledAndDiesAsARagdoll) {
    Engine::Assets::DirectoryPackSource source(SPELLRAIL_SOURCE_DIR "/content");
    pack = Content::LoadPack(source, errors);
    ASSERT_FALSE(errors.HasErrors()) << errors.ToString();
    Engine::GameObject* floor = Engine::GameObject::Create("Floor");
    // The box is one unit high and centred at -0.5, which puts its top at y = 0, where the enemies
    // are placed.
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<Engine::BoxCollider>()->SetSize({40, 1, 40});
    const struct {
        const char* id;
        bool onAgent;
        float health;
    } kinds[] = {{"enemy.grunt", true, 30}, {"enemy.brute", false, 80}, {"enemy.runner", true, 15}};
    float x = -4;
    for (auto& k : kinds) {
        SCOPED_TRACE(k.id);
        Engine::GameObject* go = Engine::Instantiate(*pack->Get<Engine::Assets::Template>(k.id), nullptr);
        // x grows before use, so the three stand at 0, 4 and 8, clear of the body left by the one
        // before.
        go->transform()->SetPosition({x += 4, 0, 0});
        auto* enemy = go->GetComponent<Enemies::Enemy>();
        ASSERT_NE(enemy, nullptr);
        EXPECT_FLOAT_EQ(enemy->CurrentHealth(), k.health);
        // The cast gives null for any other kind of movement, so the brute passes only when it
        // does not use NavMeshMovement.
        EXPECT_EQ(dynamic_cast<Enemies::NavMeshMovement*>(enemy->Movement()) != nullptr, k.onAgent);
        Enemies::EnemyBody* body = enemy->Body();
        ASSERT_NE(body, nullptr);
        ASSERT_NE(body->Ragdoll(), nullptr);
        EXPECT_EQ(body->Ragdoll()->muscleCount(), 9);
        EXPECT_EQ(body->AllBones().size(), 9u);
        ASSERT_NE(body->MiddleSpine(), nullptr);
        EXPECT_EQ(body->MiddleSpine()->GetEnemy(), enemy);
        EXPECT_EQ(body->MainRenderer()->sharedMaterial()->id(), k.id);
        game.Seconds(1.0);
        // Standing on its pinned ragdoll: the head stays up.
        EXPECT_GT(body->Head()->Position().y, 1.4f);
        enemy->Kill();
        game.Seconds(2.0);
        EXPECT_EQ(body->Ragdoll()->state(), Engine::PuppetState::Dead);
        EXPECT_LT(body->Head()->Position().y, 0.8f);
        ASSERT_NE(body->MainRenderer(), nullptr);
        ASSERT_NE(body->MainRenderer()->sharedMaterial(), nullptr);
        EXPECT_EQ(body->MainRenderer()->sharedMaterial()->id(), "enemy.dead");
    }
    EXPECT_EQ(signals.Count("EnemyDied"), 3);
}

// The docks' first level: the grunts of its second stop stand at the pier's end, the water behind
// them. A blow away from the rig knocks one off; it dies in the water, the others stand on.
TEST_F(ContentLevelRun, AnEnemyKnockedOffThePierDiesInTheWater) {
    Load(0, 1);
    auto* zone = Engine::FindObjectOfType<Envirnoment::DeathTrigger>();
    ASSERT_NE(zone, nullptr);
    Vector3 water = zone->transform()->position();
    // Picks the enemy closest to the water; on a tie the earlier one stays. The bound below stops
    // the test if nobody stands near enough to be pushed in.
    Enemies::Enemy* nearest = nullptr;
    for (auto* e : enemies)
        if (!nearest ||
            Vector3::Distance(e->Position(), water) < Vector3::Distance(nearest->Position(), water))
            nearest = e;
    ASSERT_NE(nearest, nullptr);
    ASSERT_LT(Vector3::Distance(nearest->Position(), water), 3.0f);
    Start();
    // The first stop is cleared; the rig rolls on to the pier's end.
    for (auto* e : enemies)
        if (e->Position().z < 15) e->Kill();
    ASSERT_TRUE(game.headless().Until([&] { return signals.Count("SegmentStarted") == 1; }, 60 * 20));
    // Read after the first stop's kills, which raise the same signal, so the later check sees only
    // deaths from here on.
    const int diedBefore = signals.Count("EnemyDied");
    Enemies::EnemyBone* spine = nearest->Body()->MiddleSpine();
    // Mostly along z towards the water with a little lift. With the water 2 units further along z,
    // (0, 0.3, 2) normalizes to about (0, 0.15, 0.99), and the force is 1500 times that. It is
    // worked out once, so the push keeps its direction while the body moves.
    Vector3 away = Vector3(0, 0.3f, water.z - spine->Position().z).normalized();
    for (int i = 0; i < 10; ++i) {  // a blast: every bone is struck
        for (auto& bone : nearest->Body()->AllBones()) bone->HitMuscle(away * 1500, bone->Position());
        game.Frame();
    }
    ASSERT_TRUE(game.headless().Until([&] { return !nearest->IsAlive(); }, 60 * 3));
    EXPECT_EQ(signals.Count("EnemyDied"), diedBefore + 1);
    // z = 15 separates the two stops: those below it were killed above, so only the target's
    // neighbours are checked.
    for (auto* e : enemies)
        if (e != nearest && e->Position().z > 15) {
            EXPECT_TRUE(e->IsAlive());
        }
    int sunk = 0;  // the bones that fell in are switched off
    for (auto& bone : nearest->Body()->AllBones()) sunk += bone->gameObject()->activeSelf() ? 0 : 1;
    EXPECT_GE(sunk, 1);
}

}  // namespace
