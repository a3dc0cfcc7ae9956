/*
 * Loads and unloads a registered two-object scene on a headless engine and checks the frame and
 * order in which things happen. Member behaviours and the scene event subscribers stamp their
 * entries with the frame number and write to one journal, so a single comparison covers both. Load
 * and unload requests only queue work: frames have to run before an operation reports isDone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Ref.h"
#include "engine/testing/Headless.h"

using namespace Engine;
using Engine::Testing::Headless;
using Engine::Testing::HeadlessOptions;
using ::testing::ElementsAre;
using Journal = std::vector<std::string>;

namespace {
// Level receives nothing but the Scene, so its Members reach the journal through this global. It
// must be null whenever no journal is alive; Note then does nothing.
Journal* g_journal = nullptr;

// Notes its lifecycle with the frame number, and how many objects its scene held at Start.
class Member : public Behaviour {
protected:
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start sees " + std::to_string(FindObjectsOfType<Member>().size())); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const std::string& what) {
        if (!g_journal) return;  // teardown after the test
        g_journal->push_back(std::to_string(Clock::Main().frameCount()) + " " + gameObject()->name() + " " +
                             what);
    }
};

void Level(Scene& scene) {
    for (const char* name : {"a", "b"}) scene.CreateGameObject(name)->AddComponent<Member>();
}

class SceneLoad : public ::testing::Test {
protected:
    void SetUp() override { g_journal = &journal; }
    SceneLoad() {
        h.scenes().Register("Level", Level);
        loaded = h.scenes().sceneLoaded.Subscribe([this](Scene* s) {
            journal.push_back(std::to_string(h.clock().frameCount()) + " loaded " + s->name());
        });
        unloaded = h.scenes().sceneUnloaded.Subscribe([this](const std::string& name) {
            journal.push_back(std::to_string(h.clock().frameCount()) + " unloaded " + name);
        });
    }
    ~SceneLoad() override { g_journal = nullptr; }
    // Destruction runs in reverse order: the subscriptions go first, then the engine, then the
    // journal they write to. The destructor body has cleared g_journal before any of that, so
    // OnDestroy calls during the engine's teardown write nothing.
    Journal journal;
    Headless h;
    Disposable loaded, unloaded;
};
}  // namespace

TEST_F(SceneLoad, ImmediateLoadCompletesInTheNextFrameAfterItsAwakes) {
    h.Frames(2);
    auto op = h.scenes().LoadScene("Level");
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(h.scenes().GetSceneByName("Level"), nullptr);
    h.Frame();
    EXPECT_TRUE(op->isDone);
    ASSERT_NE(op->scene, nullptr);
    EXPECT_EQ(op->scene->rootCount(), 2);
    EXPECT_EQ(h.scenes().GetSceneByName("Level"), op->scene);
    // Awakes of the whole scene, then sceneLoaded, then (same frame) Start after every object exists.
    EXPECT_THAT(journal, ElementsAre("3 a Awake", "3 b Awake", "3 loaded Level", "3 a Start sees 2",
                                     "3 b Start sees 2"));
}

TEST_F(SceneLoad, AsyncLoadAndUnloadTakeTheirFramesAndTearDown) {
    h.Frame();
    // Requested after frame 1, the load takes frames 2, 3 and 4; the two-frame unload below takes
    // 5 and 6, hence the 6 in the journal.
    auto load = h.scenes().LoadSceneAsync("Level", 3);
    h.Frames(2);
    EXPECT_FALSE(load->isDone);
    h.Frame();
    ASSERT_TRUE(load->isDone);
    Ref<GameObject> a(load->scene->GetRootGameObject(0));
    GameObject* keeper = GameObject::Create("keeper");  // in the persistent scene
    GameObject* survivor = GameObject::Create("survivor", load->scene->GetRootGameObject(1)->transform());
    DontDestroyOnLoad(survivor);  // takes its root (b) along
    EXPECT_EQ(survivor->scene(), &h.persistentScene());
    EXPECT_EQ(load->scene->rootCount(), 1);
    journal.clear();

    auto unload = h.scenes().UnloadSceneAsync("Level", 2);
    h.Frame();
    EXPECT_TRUE(a);
    h.Frame();
    EXPECT_TRUE(unload->isDone);
    EXPECT_FALSE(a);
    // Only a is torn down with the scene, since b left it together with survivor.
    EXPECT_THAT(journal, ElementsAre("6 a OnDestroy", "6 unloaded Level"));
    EXPECT_FALSE(survivor->IsDestroyed());
    EXPECT_EQ(h.scenes().GetSceneByName("Level"), nullptr);
    EXPECT_EQ(World::Get().scenes().size(), 1u);
    EXPECT_EQ(keeper->scene(), &h.persistentScene());
}

TEST_F(SceneLoad, OverlappingOperationsCompleteInRequestOrderAndBadNamesFail) {
    MemorySink sink;
    auto first = h.scenes().LoadScene("Level");
    auto second = h.scenes().LoadScene("Level");
    auto unknown = h.scenes().LoadScene("Nowhere");
    auto nothing = h.scenes().UnloadScene("Nowhere");
    h.Frame();
    // A failed request is finished as well: isDone and failed are both set, and each of the two
    // logs one error.
    EXPECT_TRUE(first->isDone && second->isDone && unknown->isDone && nothing->isDone);
    EXPECT_NE(first->scene, second->scene);
    EXPECT_TRUE(unknown->failed);
    EXPECT_TRUE(nothing->failed);
    EXPECT_EQ(sink.Count(LogLevel::Error, "Nowhere"), 2);
    // Unloading by name takes the earliest one.
    Scene* survivor = second->scene;
    h.scenes().UnloadScene("Level");
    h.Frame();
    EXPECT_EQ(h.scenes().GetSceneByName("Level"), survivor);
}

TEST(StartUp, HooksAroundTheFirstSceneRunBeforeAnyStart) {
    Journal journal;
    g_journal = &journal;
    {
        HeadlessOptions o;
        o.firstScene = "Level";
        Headless h(o);
        // Registering after the engine is built is in time, because the first scene is built
        // during the first Frame call. Its Awakes carry frame number 0 and its Starts 1, although
        // one call runs both.
        h.scenes().Register("Level", Level);
        h.runtime().AddStartupHook(StartupStage::AfterFirstScene, [&] { journal.push_back("after"); });
        h.runtime().AddStartupHook(StartupStage::BeforeFirstScene, [&] { journal.push_back("before"); });
        h.Frame();
        EXPECT_THAT(journal, ElementsAre("before", "0 a Awake", "0 b Awake", "after", "1 a Start sees 2",
                                         "1 b Start sees 2"));
    }
    // Cleared only after the block has destroyed the engine; journal is declared outside it and
    // can still take entries from that teardown.
    g_journal = nullptr;
}
