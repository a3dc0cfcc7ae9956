#pragma once
// DynamicObjectsHandler: remembers every pooled object taken for use during a level, and on Cleanup
// (just before the level scene unloads) sends all of them back to their pools. Pooled objects call
// Track when they are taken for the level and StopTracking when they go back.
//
// While a cleanup runs, StopTracking does nothing (the set is being walked) and a newly tracked
// object is sent straight back. Tracked objects that were destroyed meanwhile are skipped. One
// instance: a second one destroys its own object and does nothing else.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/frame/Pooling/IGenericPoolElement.h"

namespace Levels {

class DynamicObjectsHandler final : public Engine::Behaviour {
public:
    DynamicObjectsHandler() = default;
    SPELLRAIL_CLONABLE(DynamicObjectsHandler)
    std::string TypeName() const override { return "DynamicObjectsHandler"; }

    static DynamicObjectsHandler* Instance() { return _instance.get(); }

    void Track(Pooling::IGenericPoolElement* obj);
    void StopTracking(Pooling::IGenericPoolElement* obj);
    // Decommissions every tracked object, then forgets them.
    void DecommissionAll();

    size_t TrackedCount() const { return _run._order.size(); }
    bool IsTracking(const Pooling::IGenericPoolElement* obj) const;
    bool CleanupInProcess() const { return _run._cleanupInProcess; }

protected:
    void Awake() override;

private:
    void OnCleanup();

    static inline Engine::Ref<DynamicObjectsHandler> _instance;

    // An insertion-ordered set keyed by object id, so the walk is the same on every run.
    // Runtime state: a copy starts with its own.
    struct RunState {
        std::vector<Engine::Ref<Pooling::IGenericPoolElement>> _order;
        std::unordered_map<uint64_t, size_t> _index;  // id -> position in _order; looked up, never walked
        bool _cleanupInProcess = false;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Levels
