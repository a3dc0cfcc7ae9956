#include "game/frame/DynamicObjectsHandler.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/frame/Hub.h"

namespace Levels {

void DynamicObjectsHandler::Awake() {
    if (_instance && _instance.get() != this) {
        Engine::Destroy(gameObject());
        return;
    }
    _instance = this;
    gameObject()->LifetimeDisposables().Add(
        Data::Hub::Cleanup.Subscribe([this](const Engine::Unit&) { OnCleanup(); }));
}

void DynamicObjectsHandler::Track(Pooling::IGenericPoolElement* obj) {
    if (!obj) return;
    if (_run._cleanupInProcess) {
        obj->Decommission();
        return;
    }
    uint64_t id = obj->GetInstanceID();
    if (_run._index.count(id)) return;
    _run._index.emplace(id, _run._order.size());
    _run._order.emplace_back(obj);
}

void DynamicObjectsHandler::StopTracking(Pooling::IGenericPoolElement* obj) {
    if (!obj || _run._cleanupInProcess) return;
    auto it = _run._index.find(obj->GetInstanceID());
    if (it == _run._index.end()) return;
    // Swap-remove keeps removal O(1); order only matters for the walk, which is over what remains.
    size_t at = it->second;
    _run._index.erase(it);
    if (at + 1 != _run._order.size()) {
        _run._order[at] = _run._order.back();
        _run._index[_run._order[at].id()] = at;
    }
    _run._order.pop_back();
}

bool DynamicObjectsHandler::IsTracking(const Pooling::IGenericPoolElement* obj) const {
    return obj && _run._index.count(obj->GetInstanceID()) > 0;
}

void DynamicObjectsHandler::OnCleanup() {
    _run._cleanupInProcess = true;
    DecommissionAll();
    _run._cleanupInProcess = false;
}

void DynamicObjectsHandler::DecommissionAll() {
    // Walk a list of our own: objects going back may call Track or StopTracking meanwhile.
    auto objects = std::move(_run._order);
    _run._order.clear();
    _run._index.clear();
    for (auto& ref : objects) {
        Pooling::IGenericPoolElement* obj = ref.get();
        if (!obj) continue;  // destroyed while tracked
        try {
            obj->Decommission();
        } catch (const std::exception& e) {
            // One broken object must not keep the others out of their pools.
            Engine::Log::Exception(e, obj);
        }
    }
}

}  // namespace Levels
