/*
 * Checks how pools hand out, take back, pre-warm and destroy their elements. The tests act through
 * the static PoolingExt calls with an inactive template, then use FindPool to look into the pool
 * that one pooler keeps for that template. An element is either in InUseElements or in
 * AvailableElements, and the total object count covers both. It goes back through its own
 * Decommission, which hands it to PoolingExt and on to the pooler it came from. Engine destruction
 * finishes at the end of a frame, so several tests run a frame before they check what is left.
 */
#include <gmock/gmock.h>

#include "engine/core/Errors.h"
#include "engine/scene/World.h"
#include "tests/game/frame/Pooling/PoolingFixture.h"

using namespace PoolingTest;
using Pooling::PoolingExt;

namespace {

class Pool : public PoolingFixture {};

TEST_F(Pool, TakeFromEmptyPoolThenReturnAndReuse) {
    auto* tpl = Template("Coin");
    Counted* a = PoolingExt::Pool<Counted>(tpl);
    ASSERT_NE(a, nullptr);
    Pooling::GenericPool* pool = generic->FindPool(tpl);
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(a->IsCommissioned());
    EXPECT_TRUE(a->gameObject()->activeInHierarchy());
    EXPECT_EQ(a->commissions, 1);
    // The element carries its pool's id, which is how a return finds the right pool; an id that
    // matches no pool makes the return fail, as a later test shows.
    EXPECT_EQ(a->PoolRef(), pool->Id());
    EXPECT_EQ(a->transform()->parent(), pool->Parent.get());
    EXPECT_EQ(pool->Parent->parent(), poolers->transform());
    EXPECT_TRUE(pool->InUseElements.Contains(a));
    EXPECT_EQ(pool->AvailableElementsCount(), 0);

    a->transform()->SetPosition({3, 4, 5});
    // Decommission deactivates the element and returns it by itself, so the test makes no separate
    // call to the pool.
    a->Decommission();
    EXPECT_FALSE(a->IsCommissioned());
    EXPECT_EQ(pool->AvailableElementsCount(), 1);
    EXPECT_FALSE(pool->HasInUseElements());
    EXPECT_EQ(a->transform()->parent(), pool->Parent.get());
    EXPECT_TRUE(a->transform()->position() == Engine::Vector3(3, 4, 5));  // world position kept

    Counted* b = PoolingExt::Pool<Counted>(tpl);
    // The same object is handed out again instead of a fresh copy, which is why its count is now 2
    // and the total stays at 1.
    EXPECT_EQ(b, a);
    EXPECT_EQ(b->commissions, 2);
    EXPECT_EQ(generic->GetTotalObjectCount(tpl), 1);
    // Asking about a template that was never pooled gives 0 and is not an error.
    EXPECT_EQ(generic->GetTotalObjectCount(Template("Unused")), 0);
}

TEST_F(Pool, PreWarmBringsTheIdleCountToTheLastCount) {
    struct Case {
        int first, second;
    };
    // The cases shrink the pool (5 to 3), grow it (5 to 8), leave it alone (4 to 4) and empty it
    // (3 to 0). Each round creates a new template object, so it gets a pool of its own although
    // the name repeats.
    for (Case c : {Case{5, 3}, Case{5, 8}, Case{4, 4}, Case{3, 0}}) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        auto* tpl = Template("Knife");
        Engine::Vector3 at(2000, 2000, 2000);
        PoolingExt::SustainPool(tpl, c.first, at);
        Pooling::GenericPool* pool = generic->FindPool(tpl);
        ASSERT_NE(pool, nullptr);
        // Refs turn empty when their object is destroyed. Raw pointers to the surplus copies could
        // not be tested for that.
        std::vector<Engine::Ref<Counted>> made;
        for (auto* e : pool->AvailableElements) made.emplace_back(static_cast<Counted*>(e));
        PoolingExt::SustainPool(tpl, c.second, at);
        EXPECT_EQ(pool->AvailableElementsCount(), c.second);
        EXPECT_EQ(pool->GetTotalObjectCount(), c.second);
        // Surplus copies are destroyed, not just forgotten.
        int alive = 0;
        for (auto& r : made) alive += r ? 1 : 0;
        // Going from 5 to 3 leaves three of the first copies alive. Going from 5 to 8 leaves all
        // five, because growing adds copies and does not replace the old ones.
        EXPECT_EQ(alive, std::min(c.first, c.second));
        for (auto* e : pool->AvailableElements) {
            EXPECT_FALSE(e->gameObject()->activeSelf());
            EXPECT_FALSE(e->IsCommissioned());
            EXPECT_FALSE(e->UsesAutoPool());
            EXPECT_EQ(e->transform()->parent(), pool->Parent.get());
            EXPECT_TRUE(e->transform()->position() == at);
        }
    }
    engine.Frame();  // the surplus is torn down at the end of the frame
    EXPECT_EQ(Engine::World::Get().pendingDestroyCount(), 0u);
}

TEST_F(Pool, AutoPreWarmMarksElementsAsAutoPooled) {
    auto* tpl = Template("Sound");
    PoolingExt::SustainAutoPool(tpl, 2, {});
    Pooling::GenericPool* pool = autoPooler->FindPool(tpl);
    ASSERT_NE(pool, nullptr);
    // The poolers keep separate pools, so pre-warming a template in one creates nothing in the
    // other.
    EXPECT_EQ(generic->FindPool(tpl), nullptr);
    for (auto* e : pool->AvailableElements) EXPECT_TRUE(e->UsesAutoPool());
    Counted* taken = PoolingExt::AutoPool<Counted>(tpl);
    EXPECT_TRUE(taken->UsesAutoPool());
    taken->Decommission();  // goes back to the auto pooler, not the generic one
    // Two were made and one was taken, so 2 means that the element came back and that no third
    // copy was created for the request.
    EXPECT_EQ(pool->AvailableElementsCount(), 2);
}

TEST_F(Pool, ForceDecommissionAllLeavesNothingInUse) {
    auto* coin = Template("Coin");
    auto* knife = Template("Knife");
    for (int i = 0; i < 3; ++i) PoolingExt::Pool<Counted>(coin);
    PoolingExt::Pool<Counted>(knife);
    for (int i = 0; i < 2; ++i) PoolingExt::AutoPool<Counted>(coin);
    PoolingExt::ForceDecommissionAll();
    // The casts give both entries the same pointer type, which looping over a braced list
    // requires.
    for (auto* pooler :
         {static_cast<Pooling::GenericPooler*>(generic), static_cast<Pooling::GenericPooler*>(autoPooler)}) {
        for (auto& pool : pooler->Pools()) {
            EXPECT_FALSE(pool->HasInUseElements());
            // Exactly one decommission per element: none is skipped and none is handled twice,
            // even though each call moves an element out of the collection of those in use.
            for (auto* e : pool->AvailableElements) EXPECT_EQ(static_cast<Counted*>(e)->decommissions, 1);
        }
    }
    // The coin template is pooled by both poolers. The counts 3 and 2 show that each element went
    // back to the pooler it was taken from.
    EXPECT_EQ(generic->FindPool(coin)->AvailableElementsCount(), 3);
    EXPECT_EQ(autoPooler->FindPool(coin)->AvailableElementsCount(), 2);
}

TEST_F(Pool, PoolIdsAreUniqueAcrossPoolersAndTemplates) {
    std::set<int32_t> ids;
    for (int i = 0; i < 4; ++i) {
        auto* tpl = Template("T" + std::to_string(i));
        ids.insert(PoolingExt::Pool<Counted>(tpl)->PoolRef());
        ids.insert(PoolingExt::AutoPool<Counted>(tpl)->PoolRef());
    }
    // Four templates in two poolers make eight pools, so eight distinct ids are expected. An id
    // repeated between the poolers would make the set smaller.
    EXPECT_EQ(ids.size(), 8u);
    EXPECT_EQ(ids.count(0), 0u);
}

// A template without a pool element spawns nothing, commissions nothing and leaves no copy behind.
TEST_F(Pool, TemplateWithoutElementYieldsNothing) {
    Engine::GameObject* bare = Engine::GameObject::Create("Bare");
    bare->SetActive(false);
    // Counted after the bare template was created, so the template is part of both this number and
    // the one at the end.
    int roots = engine.persistentScene().rootCount();
    EXPECT_EQ(PoolingExt::Pool<Counted>(bare), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "GenericPooler:: Template Bare has no IGenericPoolElement"),
              1);
    // The return value is the number of elements made, which is 0 although 5 were asked for.
    EXPECT_EQ(generic->InitializeObjects(bare, 5, {}, false), 0);
    PoolingExt::SustainPool(bare, 5, {});
    EXPECT_EQ(generic->GetTotalObjectCount(bare), 0);
    // The rejected copies are only marked for destruction until the frame ends, so the child and
    // root counts are taken after it.
    engine.Frame();
    // The rejected copies are gone: none under the pool's container, none at the root.
    EXPECT_EQ(generic->FindPool(bare)->Parent->childCount(), 0);
    EXPECT_EQ(engine.persistentScene().rootCount(), roots);
}

TEST_F(Pool, WrongElementTypeIsAnInvalidCastAndLeavesThePoolAlone) {
    auto* tpl = Template<Other>("Other");
    EXPECT_THROW(PoolingExt::Pool<Counted>(tpl), Engine::InvalidCastError);
    // The pool was empty, so an element had to be made for this request; after the failed cast it
    // must not remain in the count.
    EXPECT_EQ(generic->GetTotalObjectCount(tpl), 0);
    PoolingExt::SustainPool(tpl, 1, {});
    // Now the pool has an idle element. The failed cast must leave it there, so the idle count is
    // still 1 and a request with the right type succeeds.
    EXPECT_THROW(PoolingExt::Pool<Counted>(tpl), Engine::InvalidCastError);
    EXPECT_EQ(generic->FindPool(tpl)->AvailableElementsCount(), 1);
    EXPECT_NE(PoolingExt::Pool<Other>(tpl), nullptr);
}

TEST_F(Pool, ReturningToAnUnknownPoolIsLoggedAndLeavesTheElement) {
    auto* tpl = Template("Coin");
    Counted* e = PoolingExt::Pool<Counted>(tpl);
    Engine::Transform* parent = e->transform()->parent();
    // Overwrites the id with one that belongs to no pool. The failed return has to leave the
    // element as it was, commissioned and under the same parent, so that it isn't lost halfway
    // between two states.
    e->SetPoolRef(987654);
    generic->ReturnToPool(e);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "no pool with id 987654"), 1);
    EXPECT_TRUE(e->IsCommissioned());
    EXPECT_EQ(e->transform()->parent(), parent);
    PoolingExt::TryReturnToPool(nullptr);  // nothing, no error
    // Counts errors of every text: the one from the unknown id is still the only one, so the null
    // return logged nothing.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
}

TEST_F(Pool, DestroyedElementsLeaveTheirPool) {
    auto* tpl = Template("Coin");
    Counted* inUse = PoolingExt::Pool<Counted>(tpl);
    // Sustaining counts idle elements only, so this makes two more besides the one in use, three
    // in all.
    PoolingExt::SustainPool(tpl, 2, {});
    Pooling::GenericPool* pool = generic->FindPool(tpl);
    Counted* idle = static_cast<Counted*>(pool->AvailableElements[0]);
    Engine::Destroy(idle->gameObject());
    // Destroyed this frame: still counted until its teardown, but never handed out again.
    Counted* next = PoolingExt::Pool<Counted>(tpl);
    EXPECT_NE(next, idle);
    Engine::Destroy(inUse->gameObject());
    engine.Frame();
    // Of the three objects two were destroyed, one idle and one in use. The remaining one is next,
    // which also shows that it was the other idle element and not a fresh copy.
    EXPECT_EQ(pool->GetTotalObjectCount(), 1);
    EXPECT_TRUE(pool->InUseElements.Contains(next));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

// Tearing the whole scene down with idle elements of an inactive template (never woken) and
// in-use ones must not touch freed memory (the sanitizer build checks).
TEST_F(Pool, PoolerTeardownWithLiveAndIdleElements) {
    auto* tpl = Template("Coin");
    PoolingExt::SustainPool(tpl, 3, {});
    // Moves the element in use to the scene root, outside the poolers' hierarchy, so it outlives
    // the pool that its id refers to. Two idle elements remain below the poolers and go down with
    // them.
    PoolingExt::Pool<Counted>(tpl)->transform()->SetParent(nullptr);
    Engine::Destroy(poolers);
    engine.Frame();
    EXPECT_EQ(PoolingExt::GenericPooler(), nullptr);
    // With the poolers gone a request returns null and logs an error instead of throwing.
    EXPECT_EQ(PoolingExt::Pool<Counted>(tpl), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "PoolingExt:: Pool: no pooler is registered"), 1);
}

}  // namespace
