// The level spawner in a running engine: it loads what the indices select, announces it, unloads the
// old level after Cleanup while the next loads, and reloads the same level after a loss.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "game/frame/SignalExt.h"
#include "game/levels/LevelSequence.h"
#include "game/profile/PlayerProfile.h"

using namespace Data::Levels;
using LevelTest::Catalogue;
using LevelTest::MemoryIndexStore;
using SignalsFramework::SignalExt::Fire;
using ::testing::ElementsAre;

namespace {

// Records what the spawner hands the ambient player.
class AmbientProbe final : public Engine::Behaviour, public Levels::ILevelAmbient {
public:
    // Keeps the scene name of each level it is given, so a test can check both which levels
    // reached the ambient player and in what order.
    void Play(const LevelData& level) override { played.push_back(level.SceneName()); }
    std::vector<std::string> played;
};

// Runs a spawner in a headless engine over a small catalogue. Three hub subscriptions write into
// one journal, so a test can compare the order of events across different signals, while completed
// keeps the full meta data for closer checks.
class Spawning : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Random::Seed(5);
        // Every level of the catalogue needs a scene registered under its name before the spawner
        // asks for it. The builder captures the name by value because it runs later, when the loop
        // variable is gone.
        for (auto& level : catalogue.levels) {
            std::string name = level->SceneName();
            engine.scenes().Register(
                name, [name](Engine::Scene& scene) { scene.CreateGameObject("Root of " + name); });
        }
        subs.Add(Data::Hub::LevelGenerationStarted.Subscribe(
            [this](const LevelData* level) { journal.push_back("started " + level->SceneName()); }));
        subs.Add(Data::Hub::LevelGenerationCompleted.Subscribe([this](const LevelMetaData& meta) {
            journal.push_back("completed " + meta.Name);
            completed.push_back(meta);
        }));
        // The loaded levels are read inside the handler, at the moment of the signal, which is
        // what shows that the old level still exists during Cleanup.
        subs.Add(Data::Hub::Cleanup.Subscribe(
            [this](const Engine::Unit&) { journal.push_back("cleanup, loaded: " + LoadedLevels()); }));
    }
    // The handlers write to journal and completed, which are declared after subs and so destroyed
    // before it. Disposing here ends the subscriptions while both still exist.
    void TearDown() override { subs.Dispose(); }

    // The object lives in the persistent scene, so it outlasts the level scenes that come and go.
    // Config, store and ambient player are set before the first frame, because the spawner
    // requests its first load in Start.
    Levels::LevelSpawner* CreateSpawner() {
        Engine::GameObject* go = engine.persistentScene().CreateGameObject("LevelSpawner");
        ambient = go->AddComponent<AmbientProbe>();
        auto* spawner = go->AddComponent<Levels::LevelSpawner>();
        spawner->SetLocationOrderConfig(catalogue.config.get());
        spawner->SetIndexStore(&store);
        spawner->SetLevelAmbient(ambient);
        return spawner;
    }
    // Level scenes loaded now, by name.
    std::string LoadedLevels() const {
        // Names are joined with a space, so two levels loaded at once read as "L0-0 L0-1".
        // Comparing the result with a single name therefore also proves that the old level is
        // gone.
        std::string names;
        for (auto& scene : Engine::World::Get().scenes())
            if (scene.get() != &Engine::World::Get().persistentScene())
                names += (names.empty() ? "" : " ") + scene->name();
        return names;
    }
    // Plays the part of a win: reads the indices, advances them and writes them back, and only
    // then requests the lobby. The write has to come first because the next load selects its level
    // from the stored indices.
    void WinAndMoveOn() {
        LevelIndices indices = store.Read();
        SwitchToNextLevel(*Levels::LevelSpawner::Instance()->LocationOrderConfig(), indices);
        store.Write(indices);
        LeaveToLobby();
    }
    void LeaveToLobby() {
        // The count is taken before the signal fires, so the wait below ends only on a new
        // completion, not on that of the level already loaded.
        size_t before = completed.size();
        Fire(Data::Hub::RequestLobbyTransition);
        ASSERT_TRUE(engine.Until([&] { return completed.size() > before; }, 20));
        engine.Frames(4);  // let the old scene's unload finish too
    }
    std::pair<int, int> Place() const {
        return {store.indices.ActualLocationIndex, store.indices.LocationLevelIndex};
    }

    Engine::Testing::Headless engine;
    // Location 0 has L0-0 to L0-2 and location 1 has L1-0 and L1-1, so the walk ends after five
    // levels.
    Catalogue catalogue{{3, 2}};
    MemoryIndexStore store;
    AmbientProbe* ambient = nullptr;
    Engine::CompositeDisposable subs;
    std::vector<std::string> journal;
    std::vector<LevelMetaData> completed;
};

TEST_F(Spawning, TheFirstLevelOfANewPlayerLoadsAtStart) {
    CreateSpawner();
    engine.Frame();  // Start: the immediate load is requested
    EXPECT_THAT(journal, ElementsAre("started L0-0"));
    EXPECT_EQ(LoadedLevels(), "");
    engine.Frame();  // it completes within the next frame
    EXPECT_EQ(LoadedLevels(), "L0-0");
    ASSERT_EQ(completed.size(), 1u);
    // Indices count from zero and display names from one, hence index 0 beside "Level_1".
    EXPECT_EQ(completed[0], (LevelMetaData{0, "Location_1", 0, 0, "Level_1", 10}));
    EXPECT_THAT(ambient->played, ElementsAre("L0-0"));
    EXPECT_EQ(store.writes, 0);  // nothing to clamp
}

TEST_F(Spawning, WinsWalkTheCatalogueInOrderThenAtRandom) {
    CreateSpawner();
    engine.Frames(2);
    std::vector<std::string> scenes{LoadedLevels()};
    for (int win = 0; win < 5; ++win) {
        WinAndMoveOn();
        scenes.push_back(LoadedLevels());
    }
    // Four wins walk from L0-0 to L1-1. The fifth is won at the end of the catalogue, so the sixth
    // scene is random and only a wildcard can stand for it here.
    EXPECT_THAT(scenes, ElementsAre("L0-0", "L0-1", "L0-2", "L1-0", "L1-1", ::testing::_));
    ASSERT_EQ(completed.size(), 6u);
    EXPECT_EQ(completed[4].Name, "Level_5");
    EXPECT_EQ(completed[4].LocationIndex, 1);
    // The visual index counts wins and goes on past the five levels of the catalogue: five wins
    // give 5, shown as "Level_6".
    EXPECT_EQ(completed[5].VisualLevelIndex, 5);
    EXPECT_EQ(completed[5].Name, "Level_6");
    EXPECT_EQ(completed[5].LocationName, "Location_1");
    // The sixth level is a random pair, and what loaded is what the indices say.
    EXPECT_EQ(scenes[5],
              Catalogue::SceneName(store.indices.ActualLocationIndex, store.indices.LocationLevelIndex));
    // The reward is different for each pair, so it shows which level the meta data was made from:
    // pair (0, 2) gives 12 and pair (1, 0) gives 20.
    EXPECT_EQ(completed[5].Reward,
              10 * (store.indices.ActualLocationIndex + 1) + store.indices.LocationLevelIndex);
}

TEST_F(Spawning, ALostLevelInTheRandomPhaseReloadsTheSameLevel) {
    // The walk's own place is put on the last level of the last location, so the very first win
    // already draws a random pair.
    store.indices.RealLocationIndex = 1;
    store.indices.RealLevelIndex = 1;
    store.indices.VisualLevelIndex = 5;
    CreateSpawner();
    engine.Frames(2);
    for (int win = 0; win < 3; ++win) WinAndMoveOn();
    auto place = Place();
    std::string scene = LoadedLevels();
    // The pair is drawn at the win and then stays in the store, so a reload after a loss finds the
    // same level without a new draw.
    for (int loss = 0; loss < 3; ++loss) {
        LeaveToLobby();  // a loss changes no index
        EXPECT_EQ(Place(), place);
        EXPECT_EQ(LoadedLevels(), scene);
    }
    // Three wins on top of the starting 5 give 8; the three losses add nothing.
    EXPECT_EQ(completed.back().VisualLevelIndex, 8);
}

TEST_F(Spawning, IndicesBeyondTheCatalogueAreClampedAndWrittenBack) {
    // The location is clamped first, from 7 to 1, and then the level to what that location holds,
    // from 4 to 1.
    store.indices.ActualLocationIndex = 7;
    store.indices.LocationLevelIndex = 4;
    CreateSpawner();
    engine.Frames(2);
    EXPECT_EQ(LoadedLevels(), "L1-1");
    EXPECT_EQ(Place(), std::make_pair(1, 1));
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(completed.at(0).LocationIndex, 1);
    EXPECT_EQ(completed.at(0).LocationLevelIndex, 1);
}

TEST_F(Spawning, WithTheProfileClampedIndicesAreWrittenBackAndWinsMoveItOn) {
    using Profile::PlayerProfile;
    // The profile is static and shared by the whole process, so this test resets it at both ends.
    PlayerProfile::Reset();
    PlayerProfile::SetActualLocationIndex(7);
    PlayerProfile::SetLocationLevelIndex(4);
    Levels::LevelSpawner* spawner = CreateSpawner();
    // This has to happen before the first frame, since Start already selects a level through the
    // store.
    spawner->SetIndexStore(nullptr);  // back to the default: the player profile
    engine.Frames(2);
    EXPECT_EQ(LoadedLevels(), "L1-1");
    EXPECT_EQ(PlayerProfile::ActualLocationIndex(), 1);
    EXPECT_EQ(PlayerProfile::LocationLevelIndex(), 1);
    // A win at the start of the walk: the walk's own place moves on, and that is what loads next.
    Levels::SwitchToNextLevel(*catalogue.config, Levels::ProfileLevelIndexStore::Get());
    EXPECT_EQ(PlayerProfile::VisualLevelIndex(), 1);
    EXPECT_EQ(PlayerProfile::RealLevelIndex(), 1);
    // The pair now follows the walk, which went from (0, 0) to (0, 1), and not the clamped (1, 1);
    // hence location 0.
    EXPECT_EQ(PlayerProfile::ActualLocationIndex(), 0);
    EXPECT_EQ(PlayerProfile::LocationLevelIndex(), 1);
    LeaveToLobby();
    EXPECT_EQ(LoadedLevels(), "L0-1");
    EXPECT_EQ(completed.back().Name, "Level_2");
    PlayerProfile::Reset();
}

TEST_F(Spawning, CleanupComesBeforeTheOldLevelUnloadsWhileTheNextLoads) {
    CreateSpawner();
    engine.Frames(2);
    // Drops the entries of the first load, because ElementsAre below must match the whole journal.
    journal.clear();
    WinAndMoveOn();
    // Cleanup while the old level is still there; the new one started loading right after.
    EXPECT_THAT(journal, ElementsAre("cleanup, loaded: L0-0", "started L0-1", "completed Level_2"));
    EXPECT_EQ(LoadedLevels(), "L0-1");
}

TEST_F(Spawning, AnotherSceneLoadingDoesNotCompleteTheLevel) {
    engine.scenes().Register("Extra", [](Engine::Scene&) {});
    CreateSpawner();
    engine.Frames(2);
    size_t before = completed.size();
    engine.scenes().LoadScene("Extra");
    engine.Frames(2);
    // The count stays the same because a completion belongs to the level's own scene, not to
    // whichever scene finishes loading.
    EXPECT_EQ(completed.size(), before);
}

TEST_F(Spawning, ALoadLevelWhileTheLevelIsStillLoadingIsIgnored) {
    Engine::MemorySink log;
    CreateSpawner();
    engine.Frames(2);
    Fire(Data::Hub::RequestLobbyTransition);
    Fire(Data::Hub::RequestLobbyTransition);  // a stray second request before the load finished
    engine.Frames(10);
    EXPECT_EQ(LoadedLevels(), "L0-0");
    // One completion is from the start and one from the first request; the ignored request adds
    // none.
    EXPECT_EQ(completed.size(), 2u);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "LevelSpawner:: LoadLevel ignored"), 1);
}

TEST_F(Spawning, TheSkyFollowsTheLevel) {
    Engine::Material day("Skybox/Gradient", Engine::Color(0.5f, 0.7f, 1));
    // These levels reuse scene names that SetUp registered, so they load without builders of their
    // own. The second has no sky material, which must clear the sky rather than keep the previous
    // one.
    LevelData sunny("L0-0", 10, &day), dark("L0-1", 11);
    LocationConfig location("icon", {&sunny, &dark});
    LocationOrderConfig order({&location});
    // WinAndMoveOn takes its order from the spawner instance, so the win below walks this order
    // and not the fixture's catalogue.
    CreateSpawner()->SetLocationOrderConfig(&order);
    engine.Frames(2);
    EXPECT_EQ(Engine::RenderSettings::skybox(), &day);
    WinAndMoveOn();
    EXPECT_EQ(LoadedLevels(), "L0-1");
    EXPECT_EQ(Engine::RenderSettings::skybox(), nullptr);
}

TEST_F(Spawning, ASecondSpawnerDestroysItselfAndTheFirstKeepsServing) {
    Levels::LevelSpawner* first = CreateSpawner();
    Engine::GameObject* second = engine.persistentScene().CreateGameObject("Second");
    second->AddComponent<Levels::LevelSpawner>();
    // No frame has run yet: the duplicate is already marked destroyed when AddComponent returns,
    // before it could request a load.
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_EQ(Levels::LevelSpawner::Instance(), first);
    engine.Frames(2);
    EXPECT_EQ(completed.size(), 1u);
}

}  // namespace
