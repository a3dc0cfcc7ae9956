/*
 * Sets up the world that the pooling tests share and element types whose state a test can set and
 * read. The constructor connects the update system to the engine's update phase and then creates
 * the poolers. A test makes a template and passes it to the PoolingExt calls.
 * ShouldPreloadOverTime is static and outlives a test, so it is cleared both before and after.
 */
#pragma once
// A headless engine with both poolers on one object, and pool elements that count their calls.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/assets/RemapFields.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Headless.h"
#include "game/frame/Pooling/AutoPooler.h"
#include "game/frame/Pooling/GenericPooler.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/frame/UpdateSystem.h"

namespace PoolingTest {

class Counted : public Pooling::IGenericPoolElement {
public:
    SPELLRAIL_CLONABLE(Counted)
    std::string TypeName() const override { return "Counted"; }
    // Set by a test to tell the auto pooler that the element has finished and may be reclaimed.
    bool IsAvailable() const override { return available; }
    void Commission() override {
        ++commissions;
        gameObject()->SetActive(true);
    }
    void Decommission() override {
        // A second call on an idle element changes nothing, so it is neither counted nor returned
        // twice.
        if (!IsCommissioned()) return;
        // Thrown before any state changes: the element stays commissioned and a later attempt can
        // succeed.
        if (throwOnDecommission) throw std::runtime_error("boom");
        ++decommissions;
        // Cleared before the return, or the element would count as finished as soon as it was
        // taken again.
        available = false;
        gameObject()->SetActive(false);
        Pooling::PoolingExt::ReturnToPool(this);
    }

    bool available = false;
    int commissions = 0;
    int decommissions = 0;
    bool throwOnDecommission = false;
};

// An element of another type, for the invalid cast.
class Other : public Pooling::IGenericPoolElement {
public:
    SPELLRAIL_CLONABLE(Other)
    bool IsAvailable() const override { return false; }
    void Commission() override { gameObject()->SetActive(true); }
    void Decommission() override { Pooling::PoolingExt::ReturnToPool(this); }
};

class PoolingFixture : public ::testing::Test {
protected:
    explicit PoolingFixture(Engine::Testing::HeadlessOptions options = {}) : engine(options) {
        Pooling::PoolingExt::ShouldPreloadOverTime = false;
        // The update system's frame pass, as the game's start-up wires it.
        (void)engine.runtime().AddPhaseHook(Engine::Phase::Update, 0, [this] {
            UpdateSys::UpdateSystem::RunFramePass(engine.clock().deltaTime());
        });
        poolers = Engine::GameObject::Create("Poolers");
        generic = poolers->AddComponent<Pooling::GenericPooler>();
        autoPooler = poolers->AddComponent<Pooling::AutoPooler>();
    }
    ~PoolingFixture() override { Pooling::PoolingExt::ShouldPreloadOverTime = false; }

    // An inactive model object holding a T, as templates are kept.
    template <class T = Counted>
    Engine::GameObject* Template(const std::string& name) {
        Engine::GameObject* model = Engine::GameObject::Create(name);
        // Deactivated before the component is added, so the model itself never becomes a live
        // element.
        model->SetActive(false);
        model->AddComponent<T>();
        return model;
    }

    // Declared first, so it exists before the constructor body creates objects in it and is
    // destroyed after the other members.
    Engine::Testing::Headless engine;
    Engine::MemorySink log;
    Engine::GameObject* poolers = nullptr;
    Pooling::GenericPooler* generic = nullptr;
    Pooling::AutoPooler* autoPooler = nullptr;
};

}  // namespace PoolingTest
