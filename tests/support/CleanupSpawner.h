#pragma once
// A tracked level object that runs `onReturn` when it goes back to its pool, as a breaking prop
// spawns its pieces: taken from a pool, it lets a test take other pooled objects in the middle of the
// level's cleanup.

#include <functional>

#include "engine/scene/GameObject.h"
#include "game/frame/DynamicObjectsHandler.h"
#include "game/frame/Pooling/IGenericPoolElement.h"
#include "game/frame/Pooling/PoolingExt.h"

namespace TestSupport {

class CleanupSpawner : public Pooling::IGenericPoolElement {
public:
    SPELLRAIL_CLONABLE(CleanupSpawner)
    bool IsAvailable() const override { return false; }
    void Commission() override {
        gameObject()->SetActive(true);
        Levels::DynamicObjectsHandler::Instance()->Track(this);
    }
    void Decommission() override {
        if (!IsCommissioned()) return;
        gameObject()->SetActive(false);
        Pooling::PoolingExt::ReturnToPool(this);
        if (onReturn) onReturn();
    }
    std::function<void()> onReturn;

    // A spawner taken from a pool of its own, tracked for the cleanup.
    static CleanupSpawner* Take(std::function<void()> onReturn) {
        Engine::GameObject* model = Engine::GameObject::Create("Spawner");
        model->SetActive(false);
        model->AddComponent<CleanupSpawner>();
        auto* spawner = Pooling::PoolingExt::Pool<CleanupSpawner>(model);
        spawner->onReturn = std::move(onReturn);
        return spawner;
    }
};

}  // namespace TestSupport
