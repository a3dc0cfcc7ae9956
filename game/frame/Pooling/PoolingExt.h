#pragma once
// The pool calls the rest of the game makes. The poolers and the pre-warmer register themselves
// when they are created; a pooler that has been destroyed reads as absent.

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "game/frame/Pooling/AutoPooler.h"
#include "game/frame/Pooling/GenericPooler.h"
#include "game/frame/Pooling/PoolData.h"

namespace Pooling {

class PoolingPreWarmer;

class PoolingExt {
public:
    // Lets the per-frame pre-warmer work; nothing in the game sets it.
    static inline bool ShouldPreloadOverTime = false;

    // A commissioned element of type T made from `poolTemplate` by the generic pooler; nullptr
    // when the template has no pool element or no generic pooler is registered (logged).
    template <class T>
    static T* Pool(const PoolTemplate& poolTemplate) {
        Pooling::GenericPooler* pooler = Require(GenericPooler(), "Pool");
        return pooler ? pooler->InstantiateFromPool<T>(poolTemplate) : nullptr;
    }
    // The same through the auto pooler.
    template <class T>
    static T* AutoPool(const PoolTemplate& poolTemplate) {
        Pooling::AutoPooler* pooler = Require(AutoPooler(), "AutoPool");
        return pooler ? pooler->InstantiateFromPool<T>(poolTemplate) : nullptr;
    }

    // Hands an element back: to the auto pooler when it uses the auto pool and one is registered,
    // otherwise to the generic pooler.
    static void ReturnToPool(IGenericPoolElement* element);
    // The same for callers that cannot be sure: nothing for a null element, skips absent poolers.
    static void TryReturnToPool(IGenericPoolElement* element);
    // Forgets an element that is being destroyed (same choice of pooler; skips absent poolers).
    static void RemoveFromPool(IGenericPoolElement* element);
    // Decommissions every element in use: the generic pooler's first, then the auto pooler's.
    static void ForceDecommissionAll();

    // Pre-warm a pool of the generic or the auto pooler to `count` idle elements.
    static void SustainPool(const PoolTemplate& poolTemplate, int count, Engine::Vector3 position);
    static void SustainAutoPool(const PoolTemplate& poolTemplate, int count, Engine::Vector3 position);
    // New pre-warm entries for the pre-warmer.
    static void AddEntryGeneric(const PoolTemplate& poolTemplate, int count);
    static void AddEntryAuto(const PoolTemplate& poolTemplate, int count);

    static void UseForExtensions(Pooling::GenericPooler* pooler);
    static void UseForExtensions(Pooling::AutoPooler* pooler);
    static void UseForExtensions(PoolingPreWarmer* preWarmer);

    // The registered instances, or nullptr.
    static Pooling::GenericPooler* GenericPooler() { return _genericPooler.get(); }
    static Pooling::AutoPooler* AutoPooler() { return _autoPooler.get(); }
    static PoolingPreWarmer* PoolPreWarmer() { return _poolPreWarmer.get(); }

private:
    template <class P>
    static P* Require(P* pooler, const char* operation) {
        if (!pooler) MissingPooler(operation);
        return pooler;
    }
    static void MissingPooler(const char* operation);
    static void AddEntry(const PoolTemplate& poolTemplate, int count, PoolType type);

    static inline Engine::Ref<Pooling::AutoPooler> _autoPooler;
    static inline Engine::Ref<Pooling::GenericPooler> _genericPooler;
    static inline Engine::Ref<PoolingPreWarmer> _poolPreWarmer;
};

}  // namespace Pooling
