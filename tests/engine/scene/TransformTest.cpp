/*
 * Checks transform maths and hierarchy rules against values worked out by hand or recomputed from
 * local values. World poses are derived from a chain of local position, rotation and scale, so
 * several tests change one level and read another. Others cover what reparenting preserves, which
 * edits are refused, and how component lookups follow the hierarchy and its activity. Angles are
 * in degrees, and a yaw of 90 turns forward from +z to +x.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"

using namespace Engine;
using namespace SceneTest;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
// q and -q are the same rotation, so the angle between the two is compared and not their
// components.
void ExpectSameRotation(Quaternion a, Quaternion b) {
    EXPECT_LT(Quaternion::Angle(a, b), 0.01f);
}
}  // namespace

using TransformMath = SceneFixture;

TEST_F(TransformMath, WorldPoseComposesThroughTheChain) {
    Transform* p = GameObject::Create("P")->transform();
    p->SetLocalPosition({10, 0, 0});
    p->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    p->SetLocalScale({2, 2, 2});
    Transform* c = GameObject::Create("C", p)->transform();
    c->SetLocalPosition({0, 0, 1});  // parent forward is world +x, scaled by 2
    ExpectNear(c->position(), {12, 0, 0});
    ExpectNear(c->forward(), {1, 0, 0});
    ExpectNear(c->lossyScale(), {2, 2, 2});
    // The yaw of 90 that turns +z to +x turns +x to -z.
    ExpectNear(c->right(), {0, 0, -1});

    // The offset from the parent is (0, 4, 0); the yaw leaves y alone and the parent's scale of 2
    // halves it to 2.
    c->SetPosition({10, 4, 0});
    ExpectNear(c->localPosition(), {0, 2, 0});
    c->SetRotation(Quaternion::identity());
    ExpectSameRotation(c->localRotation(), Quaternion::Euler(0, -90, 0));
    ExpectNear(c->eulerAngles(), {0, 0, 0});
}

// World values are kept between queries: whatever was asked of which level of a chain, a change
// anywhere above shows at once below, as a fresh walk up the chain computes it.
TEST_F(TransformMath, KeptWorldValuesFollowEveryChangeAbove) {
    Transform* a = GameObject::Create("A")->transform();
    Transform* b = GameObject::Create("B", a)->transform();
    Transform* c = GameObject::Create("C", b)->transform();
    b->SetLocalPosition({0, 1, 0});
    c->SetLocalPosition({0, 0, 2});
    c->SetLocalScale({1, 3, 1});
    auto expectFresh = [&](const char* step) {
        SCOPED_TRACE(step);
        // b keeps scale 1 throughout, so it is left out here, and c's own scale has no effect on
        // its own position.
        Vector3 fresh = a->TransformPoint(b->localPosition() + b->localRotation() * c->localPosition());
        ExpectNear(c->position(), fresh);
        ExpectSameRotation(c->rotation(), a->localRotation() * b->localRotation() * c->localRotation());
        ExpectNear(c->lossyScale(), Vector3::Scale(a->localScale(), {1, 3, 1}));
    };
    expectFresh("first query");
    uint64_t seen = c->changeVersion();
    a->SetLocalPosition({5, 0, 0});
    EXPECT_NE(c->changeVersion(), seen);
    expectFresh("the root moved");
    a->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    a->SetLocalRotation(Quaternion::Euler(30, 90, 0));  // twice without a query between
    expectFresh("the root turned twice");
    a->SetLocalPosition({1, 2, 3});
    Vector3 before = c->position();  // only the position asked
    // The root moves by (-5, -2, -2) with its rotation and scale unchanged, so c shifts by exactly
    // that.
    a->SetLocalPosition({-4, 0, 1});
    ExpectNear(c->position(), before + Vector3(-5, -2, -2));
    // Asking b brings the middle up to date while c is not asked; the scale change after it must
    // still reach c.
    b->position();  // only the middle asked
    a->SetLocalScale({2, 2, 2});
    expectFresh("the root scaled after the middle was asked");
    seen = c->changeVersion();
    // Detaching b counts as a change for c as well, though c's own parent stays the same.
    b->SetParent(nullptr);
    EXPECT_NE(c->changeVersion(), seen);
    ExpectNear(c->position(), b->TransformPoint(c->localPosition()));
}

TEST_F(TransformMath, PointConversionsRoundTripUnderNonUniformScale) {
    Transform* p = GameObject::Create("P")->transform();
    p->SetLocalPosition({1, 2, 3});
    p->SetLocalRotation(Quaternion::Euler(30, 45, 10));
    // Uneven scale above a rotated child shears it, which world position, rotation and lossyScale
    // together cannot express. The conversions therefore have to take in each level's own values,
    // as the check by hand below does.
    p->SetLocalScale({1, 3, 0.5f});
    Transform* c = GameObject::Create("C", p)->transform();
    c->SetLocalPosition({-2, 1, 4});
    c->SetLocalRotation(Quaternion::Euler(0, 20, 70));
    c->SetLocalScale({2, 1, 1});
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, -3, 7}};
    for (Vector3 local : points) {
        Vector3 world = c->TransformPoint(local);
        ExpectNear(c->InverseTransformPoint(world), local);
        // Same as applying the two levels by hand.
        ExpectNear(world, p->TransformPoint(c->localPosition() +
                                            c->localRotation() * Vector3::Scale({2, 1, 1}, local)));
        ExpectNear(c->InverseTransformVector(c->TransformVector(local)), local);
        ExpectNear(c->InverseTransformDirection(c->TransformDirection(local)), local);
    }
    // A direction keeps its length of 1 although both levels scale.
    EXPECT_NEAR(c->TransformDirection({0, 0, 1}).magnitude(), 1.0f, 1e-5f);
    ExpectNear(c->TransformPoint({0, 0, 0}), c->position());
}

TEST_F(TransformMath, SetParentKeepsWorldPoseOrLocalValues) {
    Transform* a = GameObject::Create("A")->transform();
    a->SetPositionAndRotation({5, 0, 0}, Quaternion::Euler(0, 90, 0));
    a->SetLocalScale({2, 2, 2});
    Transform* b = GameObject::Create("B")->transform();
    b->SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(10, 0, 0));

    // The world pose stays, so the local scale has to undo a's: 0.5 * 2 = 1.
    b->SetParent(a, true);
    ExpectNear(b->position(), {1, 2, 3});
    ExpectSameRotation(b->rotation(), Quaternion::Euler(10, 0, 0));
    ExpectNear(b->lossyScale(), {1, 1, 1});
    ExpectNear(b->localScale(), {0.5f, 0.5f, 0.5f});

    Transform* c = GameObject::Create("C")->transform();
    c->SetLocalPosition({0, 0, 1});
    // The local values stay, so the object moves: 1 along a's forward, scaled by 2, is +2 in x
    // from a's 5, which gives 7.
    c->SetParent(a, false);
    ExpectNear(c->localPosition(), {0, 0, 1});
    ExpectNear(c->position(), {7, 0, 0});

    b->SetParent(nullptr);
    ExpectNear(b->position(), {1, 2, 3});
    EXPECT_EQ(b->parent(), nullptr);
}

TEST_F(TransformMath, HierarchyEditsAndRefusals) {
    MemorySink sink;
    Transform* root = GameObject::Create("Root")->transform();
    Transform* x = GameObject::Create("X", root)->transform();
    Transform* y = GameObject::Create("Y", root)->transform();
    Transform* z = GameObject::Create("Z", y)->transform();
    EXPECT_EQ(root->Find("Y/Z"), z);
    EXPECT_EQ(root->Find("Y/Q"), nullptr);
    EXPECT_EQ(z->root(), root);
    EXPECT_TRUE(z->IsChildOf(root));

    x->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(0), y);
    EXPECT_EQ(x->GetSiblingIndex(), 1);
    // A negative index puts x first and does not throw.
    x->SetSiblingIndex(-4);
    EXPECT_EQ(root->GetChild(0), x);
    EXPECT_THROW(root->GetChild(2), ArgumentOutOfRangeError);

    // Refused with a logged error and no exception, unlike the child index and layer errors in
    // this test, which throw.
    root->SetParent(z);  // would be a cycle
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(sink.Count(LogLevel::Error, "descendant"), 1);

    uint64_t before = z->changeVersion();
    root->SetLocalPosition({0, 1, 0});  // an ancestor moved: so did z
    EXPECT_NE(z->changeVersion(), before);
    before = z->changeVersion();
    // x is a sibling of z's parent and not above z, so z's version must stay.
    x->SetLocalPosition({3, 0, 0});
    EXPECT_EQ(z->changeVersion(), before);

    z->gameObject()->SetLayer(31);
    EXPECT_THROW(z->gameObject()->SetLayer(32), ArgumentOutOfRangeError);
}

TEST_F(TransformMath, LookAtRotateAndAxes) {
    Transform* t = GameObject::Create("T")->transform();
    t->SetPosition({1, 0, 1});
    t->LookAt(Vector3{1, 0, 5});
    ExpectNear(t->forward(), {0, 0, 1});
    t->LookAt(Vector3{5, 0, 1});
    ExpectNear(t->forward(), {1, 0, 0});
    t->Rotate({0, 90, 0});
    ExpectNear(t->forward(), {0, 0, -1});
    // About the world x axis, 90 degrees turn -z to +y.
    t->Rotate(Vector3::right(), 90, Space::World);
    ExpectNear(t->forward(), {0, 1, 0});
    t->SetForward({0, 0, 1});
    ExpectNear(t->forward(), {0, 0, 1});
    t->SetUp({1, 0, 0});
    ExpectNear(t->up(), {1, 0, 0});
    // With identity rotation, own and world axes agree, so the move is (0, 0, 2) from (1, 0, 1).
    t->SetRotation(Quaternion::identity());
    t->Translate({0, 0, 2});
    ExpectNear(t->position(), {1, 0, 3});
}

namespace {
// Not a Component, so a lookup by this type has to cast across to the interface part of a Tagged.
struct IMarker {
    virtual ~IMarker() = default;
};
struct Tagged : Behaviour, IMarker {
    explicit Tagged(int i) : id(i) {}
    int id;
};
std::vector<int> Ids(const std::vector<Tagged*>& v) {
    std::vector<int> out;
    for (auto* t : v) out.push_back(t->id);
    return out;
}
}  // namespace

TEST_F(TransformMath, LookupsFollowHierarchyOrderAndActivity) {
    //  root(1) ─ a(2) ─ a1(3)
    //          └ b(4, inactive) ─ b1(5)
    //          └ c(6)
    GameObject* root = GameObject::Create("root");
    root->AddComponent<Tagged>(1);
    GameObject* a = GameObject::Create("a", root->transform());
    a->AddComponent<Tagged>(2);
    GameObject::Create("a1", a->transform())->AddComponent<Tagged>(3);
    GameObject* b = GameObject::Create("b", root->transform());
    b->AddComponent<Tagged>(4);
    GameObject* b1 = GameObject::Create("b1", b->transform());
    b1->AddComponent<Tagged>(5);
    GameObject::Create("c", root->transform())->AddComponent<Tagged>(6);
    b->SetActive(false);

    // An inactive b hides its whole subtree, b1 included although b1 itself was not switched off.
    EXPECT_EQ(Ids(root->GetComponentsInChildren<Tagged>()), (std::vector<int>{1, 2, 3, 6}));
    EXPECT_EQ(Ids(root->GetComponentsInChildren<Tagged>(true)), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Ids(FindObjectsOfType<Tagged>()), (std::vector<int>{1, 2, 3, 6}));
    EXPECT_EQ(b1->GetComponentInParent<Tagged>()->id, 1);  // b1 and b are inactive: skipped
    EXPECT_EQ(b1->GetComponentInParent<Tagged>(true)->id, 5);
    // The search starts at b itself, which is inactive, as is everything under it.
    EXPECT_EQ(b->GetComponentInChildren<Tagged>(), nullptr);
    EXPECT_EQ(a->GetComponentInParent<Tagged>()->id, 2);
    // By interface: only components are found.
    EXPECT_EQ(root->GetComponentsInChildren<IMarker>().size(), 4u);
    EXPECT_EQ(dynamic_cast<Tagged*>(FindObjectOfType<IMarker>())->id, 1);
    EXPECT_EQ(root->GetComponent<Transform>(), root->transform());

    // Re-ordering siblings changes the walk.
    a->transform()->SetAsLastSibling();
    // The children are now b, c, a: b is skipped, c gives 6, and a is followed by its own child.
    EXPECT_EQ(Ids(root->GetComponentsInChildren<Tagged>()), (std::vector<int>{1, 6, 2, 3}));
    // Moving under an inactive parent deactivates; back out activates.
    a->transform()->SetParent(b->transform());
    EXPECT_FALSE(a->activeInHierarchy());
    a->transform()->SetParent(root->transform());
    EXPECT_TRUE(a->activeInHierarchy());
}
