/*
 * Checks the order of lifecycle callbacks and the two steps of destruction on a clean World.
 * Probes write each callback to the journal, and Frame runs Starts, then Updates, then the queued
 * destroys, so the position of an entry tells in which step it happened. Destroy makes an object
 * count as gone at once, while its teardown callbacks and the release of its memory wait for
 * FlushDestroys.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/scene/Ref.h"

using namespace Engine;
using namespace SceneTest;
using ::testing::ElementsAre;

using Lifecycle = SceneFixture;

TEST_F(Lifecycle, FullOrderOfAnActiveObject) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Probe>(&journal, "a");
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable"));  // before AddComponent returns
    Frame();
    Frame();
    go->SetActive(false);
    Frame();  // inactive: no Update
    // Reactivation brings a second OnEnable but no second Start.
    go->SetActive(true);
    Destroy(go);
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update",
                                     "a.OnDisable", "a.OnEnable"));
    journal.clear();
    // The destroyed object gets no Update in this frame, only its teardown in the flush.
    Frame();
    EXPECT_THAT(journal, ElementsAre("a.OnDisable", "a.OnDestroy"));
}

TEST_F(Lifecycle, ObjectCreatedInactiveAwakesAtFirstActivation) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", parent->transform());
    child->AddComponent<Probe>(&journal, "c");
    auto* off = child->AddComponent<Probe>(&journal, "off");
    off->SetEnabled(false);
    Frame();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());

    parent->SetActive(true);
    // A disabled behaviour still gets Awake, but not OnEnable or Start.
    EXPECT_THAT(journal, ElementsAre("c.Awake", "c.OnEnable", "off.Awake"));
    Frame();
    EXPECT_THAT(journal, ElementsAre("c.Awake", "c.OnEnable", "off.Awake", "c.Start", "c.Update"));
    journal.clear();
    // off was not started before, so its Start comes now. Starts run ahead of the frame's Updates,
    // which puts off.Start before c.Update.
    off->SetEnabled(true);
    Frame();
    EXPECT_THAT(journal, ElementsAre("off.OnEnable", "off.Start", "c.Update", "off.Update"));
}

TEST_F(Lifecycle, DuplicateThatDestroysItselfInAwakeGetsNothingElse) {
    GameObject* go = GameObject::Create("Dup");
    // Built by hand because the flag must be set before AddComponent runs Awake; the unique_ptr
    // then hands over ownership.
    auto* dup = new Probe(&journal, "dup");
    dup->destroySelfInAwake = true;
    go->AddComponent(std::unique_ptr<Component>(dup));
    // Joins an object that is already destroyed, so it does not awake and gets no OnDestroy
    // either.
    go->AddComponent<Probe>(&journal, "after");
    Ref<GameObject> ref(go);
    Ref<Probe> dupRef(dup);
    EXPECT_FALSE(ref);  // empty at once, long before the end of the frame
    EXPECT_FALSE(dupRef);
    EXPECT_EQ(go->name(), "Dup");  // the memory is still there until the flush
    Frame();
    Frame();
    EXPECT_THAT(journal, ElementsAre("dup.Awake", "dup.OnDestroy"));
    EXPECT_EQ(World::Get().persistentScene().rootCount(), 0);
}

TEST_F(Lifecycle, DestroyIsDeferredAndChildrenGoWithTheParent) {
    GameObject* parent = GameObject::Create("P");
    parent->AddComponent<Probe>(&journal, "p");
    GameObject* child = GameObject::Create("C", parent->transform());
    auto* c = child->AddComponent<Probe>(&journal, "c");
    GameObject* other = GameObject::Create("O");
    auto* o = other->AddComponent<Probe>(&journal, "o");
    Frame();
    journal.clear();

    Ref<Probe> childRef(c);
    Ref<Transform> childTransform(child->transform());
    Destroy(parent);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(childTransform);
    EXPECT_THROW(childRef->enabled(), MissingObjectError);
    EXPECT_EQ(FindObjectsOfType<Probe>(), std::vector<Probe*>{o});

    Destroy(o);  // a lone component: the object stays
    World::Get().RunUpdates(UpdateKind::Update);
    EXPECT_TRUE(journal.empty());  // destroyed ones get no more Updates
    World::Get().FlushDestroys();
    // o was destroyed last but is torn down first. In the tree both OnDisable calls come before
    // the first OnDestroy, parent ahead of child in each pass.
    EXPECT_THAT(journal, ElementsAre("o.OnDisable", "o.OnDestroy", "p.OnDisable", "c.OnDisable",
                                     "p.OnDestroy", "c.OnDestroy"));
    EXPECT_EQ(World::Get().persistentScene().rootCount(), 1);
    EXPECT_EQ(other->componentCount(), 1u);  // only its Transform
    // The object O and its Transform.
    EXPECT_EQ(World::Get().liveObjectCount(), 2u);
}

namespace {
// Records where in the teardown each of its resources is released.
class Holder : public Behaviour {
public:
    explicit Holder(Journal* j) : _j(j) {}

protected:
    void Awake() override {
        // Captures the journal pointer and not this, so releasing it needs nothing from the
        // component, whose OnDestroy has already run by then.
        gameObject()->LifetimeDisposables().Add(Disposable([j = _j] { j->push_back("lifetime"); }));
    }
    void OnEnable() override {
        // The group is emptied at each deactivation, so it has to be filled again at each enable.
        gameObject()->DisableDisposables().Add(Disposable([j = _j] { j->push_back("disable-group"); }));
        StartRoutine(Hold());
    }
    void OnDisable() override { _j->push_back("OnDisable"); }
    void OnDestroy() override { _j->push_back("OnDestroy"); }

private:
    // Lives in the coroutine's frame, so its destructor records the moment the routine is
    // destroyed.
    struct Marker {
        Journal* j;
        ~Marker() { j->push_back("routine"); }
    };
    Routine Hold() {
        Marker m{_j};
        for (;;) co_await NextFrame();
    }
    Journal* _j;
};
}  // namespace

TEST_F(Lifecycle, TeardownOrderAndDeactivation) {
    auto hook = World::Get().AddTeardownHook([&](Component& c) {
        if (dynamic_cast<Holder*>(&c)) journal.push_back("hook");
    });
    GameObject* go = GameObject::Create("H");
    go->AddComponent<Holder>(&journal);
    // No frame has run yet, so the routine entry shows that StartRoutine already ran the body up
    // to its first wait.
    go->SetActive(false);  // deactivation: OnDisable, disable group, routines stop
    EXPECT_THAT(journal, ElementsAre("OnDisable", "disable-group", "routine"));
    go->SetActive(true);
    journal.clear();
    Destroy(go);
    World::Get().FlushDestroys();
    // On destruction the routine ends after OnDestroy and the lifetime group, not right after the
    // disable group as in deactivation.
    EXPECT_THAT(journal,
                ElementsAre("OnDisable", "disable-group", "OnDestroy", "lifetime", "routine", "hook"));
    hook.Dispose();
}

TEST_F(Lifecycle, DestroyFromOnDestroyIsHandledInTheSameFlush) {
    struct Chain : Behaviour {
        GameObject* next = nullptr;
        void OnDestroy() override { Destroy(next); }
    };
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->AddComponent<Chain>()->next = b;
    Destroy(a);
    // b is queued while a is being torn down, so one flush has to go on until the queue is empty.
    World::Get().FlushDestroys();
    EXPECT_EQ(World::Get().persistentScene().rootCount(), 0);
    EXPECT_EQ(World::Get().pendingDestroyCount(), 0u);
}

TEST_F(Lifecycle, OptInUpdatesAndThrowingCallbacksAreContained) {
    struct NoUpdate : Behaviour {
        int starts = 0;
        void Start() override { ++starts; }
    };
    struct Thrower : Behaviour {
        int calls = 0;
        void Update() override {
            ++calls;
            throw std::runtime_error("boom");
        }
    };
    MemorySink sink;
    GameObject* go = GameObject::Create("U");
    auto* quiet = go->AddComponent<NoUpdate>();
    auto* thrower = go->AddComponent<Thrower>();
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(quiet->starts, 1);
    EXPECT_EQ(thrower->calls, 3);  // an exception is logged, the behaviour stays in the loop
    EXPECT_EQ(sink.Count(LogLevel::Exception, "boom"), 3);
}
