// The cleanup of a level's pooled objects: everything tracked goes back to its pool on Cleanup,
// including objects that return themselves or take new ones from the pool while the walk runs.

#include <gtest/gtest.h>

#include "engine/assets/RemapFields.h"
#include "engine/core/Log.h"
#include "engine/testing/Headless.h"
#include "game/frame/DynamicObjectsHandler.h"
#include "game/frame/Hub.h"
#include "game/frame/Pooling/GenericPooler.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/frame/SignalExt.h"

using Levels::DynamicObjectsHandler;
using SignalsFramework::SignalExt::Fire;

namespace {

// A pooled object of the level, as coins and knives are: tracked while in use, and on its way back
// it stops tracking itself and returns itself to its pool.
class LevelObject : public Pooling::IGenericPoolElement {
public:
    SPELLRAIL_CLONABLE(LevelObject)
    bool IsAvailable() const override { return false; }
    void Commission() override {
        gameObject()->SetActive(true);
        DynamicObjectsHandler::Instance()->Track(this);
    }
    void Decommission() override {
        if (!IsCommissioned()) return;
        SetIsCommissioned(false);
        ++decommissions;
        gameObject()->SetActive(false);
        DynamicObjectsHandler::Instance()->StopTracking(this);
        Pooling::PoolingExt::ReturnToPool(this);
        if (onDecommission) onDecommission();
    }
    int decommissions = 0;
    std::function<void()> onDecommission;
};

class LevelCleanup : public ::testing::Test {
protected:
    LevelCleanup() {
        Engine::GameObject* managers = Engine::GameObject::Create("Managers");
        managers->AddComponent<Pooling::GenericPooler>();
        handler = managers->AddComponent<DynamicObjectsHandler>();
        model = Engine::GameObject::Create("Coin");
        model->SetActive(false);
        model->AddComponent<LevelObject>();
    }
    LevelObject* Take() { return Pooling::PoolingExt::Pool<LevelObject>(model); }

    Engine::Testing::Headless engine;
    DynamicObjectsHandler* handler = nullptr;
    Engine::GameObject* model = nullptr;
};

TEST_F(LevelCleanup, CleanupSendsEveryTrackedObjectBack) {
    LevelObject* a = Take();
    LevelObject* b = Take();
    LevelObject* c = Take();
    c->Decommission();  // went back on its own during the level
    EXPECT_EQ(handler->TrackedCount(), 2u);
    Fire(Data::Hub::Cleanup);
    EXPECT_EQ(a->decommissions, 1);
    EXPECT_EQ(b->decommissions, 1);
    EXPECT_EQ(c->decommissions, 1);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(handler->TrackedCount(), 0u);
    EXPECT_FALSE(handler->CleanupInProcess());
    // The next level starts clean and takes the same objects again.
    LevelObject* again = Take();
    EXPECT_TRUE(again == a || again == b || again == c);
    EXPECT_EQ(handler->TrackedCount(), 1u);
}

TEST_F(LevelCleanup, ObjectsReturningThemselvesDuringTheWalkDoNotDisturbIt) {
    std::vector<LevelObject*> objects;
    for (int i = 0; i < 6; ++i) objects.push_back(Take());
    // The first one, on its way back, sends two of the others back too.
    objects[0]->onDecommission = [&] {
        objects[3]->Decommission();
        objects[5]->Decommission();
    };
    Fire(Data::Hub::Cleanup);
    for (auto* o : objects) EXPECT_EQ(o->decommissions, 1);
    EXPECT_EQ(handler->TrackedCount(), 0u);
}

TEST_F(LevelCleanup, AnObjectTakenDuringCleanupGoesStraightBack) {
    LevelObject* a = Take();
    Engine::GameObject* knife = Engine::GameObject::Create("Knife");
    knife->SetActive(false);
    knife->AddComponent<LevelObject>();
    LevelObject* late = nullptr;
    a->onDecommission = [&] { late = Pooling::PoolingExt::Pool<LevelObject>(knife); };
    Fire(Data::Hub::Cleanup);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->decommissions, 1);
    EXPECT_FALSE(late->gameObject()->activeSelf());
    EXPECT_FALSE(handler->IsTracking(late));
    EXPECT_EQ(handler->TrackedCount(), 0u);
}

TEST_F(LevelCleanup, ADestroyedTrackedObjectIsSkipped) {
    LevelObject* a = Take();
    LevelObject* b = Take();
    Engine::Destroy(a->gameObject());
    Fire(Data::Hub::Cleanup);  // before the end of the frame: the object's memory still lives
    EXPECT_EQ(b->decommissions, 1);
    engine.Frame();
    Take();
    Fire(Data::Hub::Cleanup);
    EXPECT_EQ(handler->TrackedCount(), 0u);
}

TEST_F(LevelCleanup, OneFailingObjectDoesNotKeepTheOthersOut) {
    Engine::MemorySink log;
    LevelObject* a = Take();
    LevelObject* b = Take();
    a->onDecommission = [] { throw std::runtime_error("broken coin"); };
    Fire(Data::Hub::Cleanup);
    EXPECT_EQ(b->decommissions, 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Exception, "broken coin"), 1);
    EXPECT_FALSE(handler->CleanupInProcess());
}

TEST_F(LevelCleanup, ASecondHandlerDestroysItselfAndTheFirstKeepsServing) {
    Engine::GameObject* other = Engine::GameObject::Create("Other");
    other->AddComponent<DynamicObjectsHandler>();
    EXPECT_TRUE(other->IsDestroyed());
    EXPECT_EQ(DynamicObjectsHandler::Instance(), handler);
    LevelObject* a = Take();
    engine.Frame();
    Fire(Data::Hub::Cleanup);  // the second one never subscribed: one decommission only
    EXPECT_EQ(a->decommissions, 1);
}

}  // namespace
