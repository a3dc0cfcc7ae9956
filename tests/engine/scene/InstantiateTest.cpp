/*
 * Copies object trees and checks what the copy shares with the original, when its components
 * awake, and what is left after a failure. A copied reference is followed into the new tree when
 * its target was copied too and is kept as it is otherwise. Callbacks wait until the whole tree
 * exists, both for copies and for trees built by a template.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/assets/RemapFields.h"
#include "engine/scene/Instantiate.h"

using namespace Engine;
using namespace SceneTest;
using ::testing::ElementsAre;

namespace {
// Points at another object of its tree; a copy must point into the copy.
class Pointer : public Behaviour {
public:
    SPELLRAIL_CLONABLE(Pointer)
    Ref<Transform> target;
    Ref<Transform> outside;
    int value = 0;
    // Names each field for the visitor. target and outside are passed in the same way, so only
    // where they point makes the copy treat them differently.
    template <class V>
    void Reflect(V& v) {
        v("target", target);
        v("outside", outside);
        v("value", value);
    }
};
// Has no SPELLRAIL_CLONABLE, and Instantiate throws NotImplementedError for a tree that holds it.
class NotCopyable : public Behaviour {};
}  // namespace

using InstantiateTree = SceneFixture;

TEST_F(InstantiateTree, DeepCopyRemapsInnerReferencesAndAwakesBeforeReturning) {
    GameObject* world = GameObject::Create("World");
    GameObject* original = GameObject::Create("Enemy");
    original->transform()->SetPosition({3, 0, 0});
    original->SetLayer(9);
    original->AddComponent<Probe>(&journal, "root");
    GameObject* hand = GameObject::Create("Hand", original->transform());
    hand->transform()->SetLocalPosition({0, 1, 0});
    hand->AddComponent<Probe>(&journal, "hand");
    GameObject* off = GameObject::Create("Off", original->transform());
    off->SetActive(false);
    off->AddComponent<Probe>(&journal, "off");
    auto* ptr = original->AddComponent<Pointer>();
    ptr->target = hand->transform();
    ptr->outside = world->transform();
    ptr->value = 7;
    journal.clear();

    GameObject* copy = Instantiate(*original, Vector3{0, 0, 10}, Quaternion::identity());
    // No entry for off: its object is inactive in the copy too, so its Awake has not run.
    EXPECT_THAT(journal, ElementsAre("root.Awake", "root.OnEnable", "hand.Awake", "hand.OnEnable"));
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->name(), "Enemy");
    EXPECT_EQ(copy->layer(), 9);
    ASSERT_EQ(copy->transform()->childCount(), 2);
    EXPECT_FALSE(copy->transform()->GetChild(1)->gameObject()->activeSelf());
    auto* p = copy->GetComponent<Pointer>();
    EXPECT_EQ(p->value, 7);
    EXPECT_EQ(p->target.get(), copy->transform()->GetChild(0));
    EXPECT_EQ(p->outside.get(), world->transform());
    // The root is placed at (0, 0, 10) and hand keeps its local (0, 1, 0), so hand ends at (0, 1,
    // 10).
    EXPECT_NEAR(p->target->position().y, 1.0f, 1e-6f);
    EXPECT_NEAR(p->target->position().z, 10.0f, 1e-6f);
    EXPECT_EQ(copy->GetComponentsInChildren<Probe>(true).size(), 3u);

    // The original is untouched and the copy lives on after it.
    Destroy(original);
    World::Get().FlushDestroys();
    EXPECT_TRUE(p->target);
}

TEST_F(InstantiateTree, UncopyableComponentThrowsAndLeavesNothingAlive) {
    GameObject* original = GameObject::Create("O");
    GameObject::Create("Child", original->transform())->AddComponent<NotCopyable>();
    size_t before = World::Get().liveObjectCount();
    EXPECT_THROW(Instantiate(*original), NotImplementedError);
    // The count is back before any flush, so the partly built copy is gone by the time the
    // exception arrives.
    EXPECT_EQ(World::Get().liveObjectCount(), before);
    World::Get().FlushDestroys();
    EXPECT_EQ(World::Get().persistentScene().rootCount(), 1);

    // Destroyed but not yet flushed: such an original is already refused.
    Destroy(original);
    EXPECT_THROW(Instantiate(*original), ArgumentError);
}

TEST_F(InstantiateTree, TemplatesBuildInsideOneTreeBuild) {
    struct Template : IObjectTemplate {
        Journal* j;
        GameObject* Build(Transform* parent) const override {
            GameObject* root = GameObject::Create("T", parent);
            root->AddComponent<Probe>(j, "t");
            // Still not awake: the tree is not complete.
            j->push_back("built");
            return root;
        }
    } t;
    t.j = &journal;
    Instantiate(t);
    EXPECT_THAT(journal, ElementsAre("built", "t.Awake", "t.OnEnable"));
}
