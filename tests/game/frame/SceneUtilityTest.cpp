// The utilities that work on scene objects: component lookup behind colliders, log prefixes and
// liveness, the lazily found singleton, the template registry, and updatable components that are
// destroyed through the engine.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ModuleState.h"
#include "engine/scene/World.h"
#include "game/frame/EngineExt.h"
#include "game/frame/ReferencingUtility.h"
#include "game/frame/Singleton.h"
#include "game/frame/TemplateReferences.h"
#include "game/frame/UpdateSystem.h"
#include "game/frame/UpdateSystemExt.h"

namespace {

using Engine::GameObject;

// Not derived from an engine type, so a search for it has to recognise a component such as Body by
// the interface it implements.
class IDamageTarget {
public:
    virtual ~IDamageTarget() = default;
};
class Body : public Engine::Behaviour, public IDamageTarget {
public:
    std::string TypeName() const override { return "Body"; }
};
class Bone : public Engine::Behaviour {
public:
    std::string TypeName() const override { return "Bone"; }
};

// Starts each test from reset module state and resets again afterwards, so the world and the
// static registries carry nothing over. No engine loop runs here, so a test that wants deferred
// destruction carried out has to call EndOfFrame.
class SceneUtilityTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::ModuleState::ResetAll(); }
    void TearDown() override { Engine::ModuleState::ResetAll(); }
    static void EndOfFrame() { Engine::World::Get().FlushDestroys(); }
};

TEST_F(SceneUtilityTest, GetPhysRefFindsTheNearestActiveComponentUpTheHierarchy) {
    GameObject* enemy = GameObject::Create("Enemy");
    Body* body = enemy->AddComponent<Body>();
    GameObject* spine = GameObject::Create("Spine", enemy->transform());
    GameObject* arm = GameObject::Create("Arm", spine->transform());
    Bone* collider = arm->AddComponent<Bone>();

    using Utility::ReferencingUtility;
    // The search starts at the collider's own object and climbs Arm, Spine, Enemy; Body sits only
    // on the last of these.
    EXPECT_EQ(ReferencingUtility::GetPhysRef<IDamageTarget>(collider), body);
    EXPECT_EQ(ReferencingUtility::GetPhysRef<Body>(spine), body);
    EXPECT_EQ(ReferencingUtility::GetPhysRef<Bone>(collider), collider);  // its own object first

    // A damageable on the bone's own object wins over the ancestor's.
    Body* own = arm->AddComponent<Body>();
    EXPECT_EQ(ReferencingUtility::GetPhysRef<IDamageTarget>(collider), own);
    // No EndOfFrame follows, yet the next lookup already passes over this component and finds the
    // ancestor's: destruction counts from the call, not from the teardown.
    Engine::Destroy(own);
    EXPECT_EQ(ReferencingUtility::GetPhysRef<IDamageTarget>(collider), body);

    enemy->SetActive(false);  // inactive ancestors are skipped
    EXPECT_EQ(ReferencingUtility::GetPhysRef<IDamageTarget>(collider), nullptr);
    // The cast gives the null a type, because a bare nullptr would fit the component and the game
    // object forms alike.
    EXPECT_EQ(ReferencingUtility::GetPhysRef<IDamageTarget>(static_cast<Engine::Component*>(nullptr)),
              nullptr);
}

TEST_F(SceneUtilityTest, EngineExtNamesAndChecksComponents) {
    GameObject* go = GameObject::Create("Pooler");
    Bone* bone = go->AddComponent<Bone>();
    using Utility::EngineExt;
    EXPECT_EQ(EngineExt::ComponentName(bone), "Bone:: (Pooler) ");
    // A null component gives a readable prefix instead of a crash, so log calls need no check of
    // their own.
    EXPECT_EQ(EngineExt::ComponentName(nullptr), "None:: (None) ");

    EXPECT_TRUE(EngineExt::IsActive(bone));
    EXPECT_TRUE(EngineExt::IsActive(go->transform()));  // no enabled flag: follows its object
    bone->SetEnabled(false);
    EXPECT_FALSE(EngineExt::IsActive(bone));
    // Enabled again first, so the next false result can only come from the inactive object.
    bone->SetEnabled(true);
    go->SetActive(false);
    EXPECT_FALSE(EngineExt::IsActive(bone));
    EXPECT_FALSE(EngineExt::IsActive(go));
    go->SetActive(true);
    EXPECT_TRUE(EngineExt::IsActive(go));
    // The object still exists in memory until the end of the frame, but it already counts as
    // inactive.
    Engine::Destroy(go);
    EXPECT_FALSE(EngineExt::IsActive(go));
    EXPECT_FALSE(EngineExt::IsActive(static_cast<const GameObject*>(nullptr)));
}

// The class passes itself to the Singleton template, so the remembered instance belongs to this
// type alone.
class Prewarmer : public Utility::Singleton<Prewarmer> {
public:
    std::string TypeName() const override { return "Prewarmer"; }
};

TEST_F(SceneUtilityTest, SingletonIsFoundLazilyAndForgottenWhenDestroyed) {
    // A failed search is not remembered: the same call finds the component once one has been
    // added.
    EXPECT_EQ(Prewarmer::Instance(), nullptr);
    EXPECT_FALSE(Prewarmer::ObjectExists());

    GameObject* first = GameObject::Create("First");
    Prewarmer* a = first->AddComponent<Prewarmer>();
    EXPECT_FALSE(Prewarmer::ObjectExists());  // not looked up yet
    EXPECT_EQ(Prewarmer::Instance(), a);
    EXPECT_TRUE(Prewarmer::ObjectExists());

    Prewarmer* b = GameObject::Create("Second")->AddComponent<Prewarmer>();
    EXPECT_EQ(Prewarmer::Instance(), a);  // remembered
    // Forgets the remembered instance at once, without waiting for the end of the frame. The next
    // call to Instance searches again and finds b, which it had ignored while a was alive.
    Engine::Destroy(first);
    EXPECT_FALSE(Prewarmer::ObjectExists());
    EXPECT_EQ(Prewarmer::Instance(), b);
    EndOfFrame();
}

TEST_F(SceneUtilityTest, SecondTemplateRegistryDestroysItsOwnObject) {
    GameObject* beam = GameObject::Create("ElectricityBeam");
    GameObject* first = GameObject::Create("Templates");
    auto* refs = first->AddComponent<Utility::TemplateReferences>();
    refs->SetElectricitBeam(beam);
    EXPECT_EQ(Utility::TemplateReferences::Instance(), refs);

    GameObject* second = GameObject::Create("MoreTemplates");
    // The new registry destroys the whole object that carries it, not just itself, so a registry
    // should not share an object with anything that must survive. The first one stays the instance
    // and keeps its template.
    second->AddComponent<Utility::TemplateReferences>();
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_EQ(Utility::TemplateReferences::Instance(), refs);
    EXPECT_EQ(refs->ElectricitBeam().get(), beam);

    // The registry does not keep its template alive: once the beam is destroyed, the reference
    // reads as null.
    Engine::Destroy(beam);
    EXPECT_EQ(refs->ElectricitBeam().get(), nullptr);
    EndOfFrame();
}

// A component that runs on the update system and is destroyed without stopping itself.
class Spinner : public Engine::Behaviour, public UpdateSys::IUpdatable, public UpdateSys::ILateUpdatable {
public:
    // The counter belongs to the test and must outlive the component, since it is read again after
    // the spinner is gone.
    explicit Spinner(int* calls) : _calls(calls) {}
    std::string TypeName() const override { return "Spinner"; }
    void OnSystemUpdate(float) override { ++*_calls; }
    void OnSystemLateUpdate(float) override { ++*_calls; }

protected:
    void OnEnable() override {
        // Passes the spinner as a plain Component, so its update interfaces have to be found from
        // that at run time. Both were found if the first two passes bring the counter to 2.
        UpdateSys::UpdateSystemExt::StartAllUpdates(static_cast<Engine::Component&>(*this));
    }

private:
    int* _calls;
};

TEST_F(SceneUtilityTest, DestroyedComponentLeavesTheUpdateSystemAtTeardown) {
    int calls = 0;
    GameObject* level = GameObject::Create("Level");
    GameObject::Create("Spinner", level->transform())->AddComponent<Spinner>(&calls);
    UpdateSys::UpdateSystem::RunFramePass(0.02f);
    UpdateSys::UpdateSystem::RunLatePass(0.02f);
    EXPECT_EQ(calls, 2);

    // Only the parent is destroyed; the spinner goes with it as a child.
    Engine::Destroy(level);  // the level goes away; the spinner never stopped its updates
    EndOfFrame();
    UpdateSys::UpdateSystem::RunFramePass(0.02f);
    UpdateSys::UpdateSystem::RunLatePass(0.02f);
    EXPECT_EQ(calls, 2);
    // The unchanged counter shows that no call was made; the zero counts also show that the
    // entries were removed and not merely skipped.
    EXPECT_EQ(UpdateSys::UpdateSystem::UpdateCount(), 0u);
    EXPECT_EQ(UpdateSys::UpdateSystem::LateUpdateCount(), 0u);
}

}  // namespace
