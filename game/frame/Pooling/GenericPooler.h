#pragma once
// The pooler component: owns one pool per template and hands out commissioned elements. Elements
// come back through PoolingExt::ReturnToPool when they decommission themselves.
//
// Failures it survives are logged: a template without a pool element spawns nothing (the copy is
// destroyed again), and an element whose PoolRef names no pool of this pooler is left alone.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "game/frame/Pooling/GenericPool.h"
#include "game/frame/Pooling/IGenericPoolElement.h"

namespace Pooling {

class GenericPooler : public Engine::Behaviour {
public:
    GenericPooler() = default;
    ~GenericPooler() override;
    std::string TypeName() const override { return "GenericPooler"; }

    // A commissioned element of type T from the template's pool (made when the pool has no idle
    // one); nullptr when the template has no pool element. A template whose element is not a T is
    // an InvalidCastError, and the pool is left as it was.
    template <class T>
    T* InstantiateFromPool(const PoolTemplate& poolTemplate) {
        T* element = TakeFromPool<T>(poolTemplate);
        if (!element) return nullptr;
        element->SetIsCommissioned(true);
        element->Commission();
        return element;
    }

    template <class T>
    T* TakeFromPool(const PoolTemplate& poolTemplate) {
        GenericPool* pool = FindPool(poolTemplate);
        return ObtainElement<T>(pool ? *pool : InstantiatePool(poolTemplate));
    }

    // The first idle element (moved to in use), or a new one.
    template <class T>
    T* ObtainElement(GenericPool& pool) {
        if (IGenericPoolElement* idle = FirstAvailable(pool)) {
            T* typed = Cast<T>(idle, pool);
            pool.InUseElements.Add(idle);
            return typed;
        }
        return InstantiateElement<T>(pool);
    }

    // A copy of the template under the pool's container, in use; nullptr without a pool element.
    template <class T>
    T* InstantiateElement(GenericPool& pool) {
        IGenericPoolElement* element = MakeElement(pool, &IsA<T>);
        return element ? static_cast<T*>(dynamic_cast<T*>(element)) : nullptr;
    }

    // Makes the template's pool: a container object under this pooler, registered by template and id.
    GenericPool& InstantiatePool(const PoolTemplate& poolTemplate);

    // Brings the number of idle elements of the template's pool to `count`: surplus idle elements
    // are destroyed, missing ones made at `position`.
    void SustainPool(const PoolTemplate& poolTemplate, int count, Engine::Vector3 position, bool autoPool);
    // Makes `count` idle elements at `position`; returns how many were made (fewer only when the
    // template has no pool element).
    int InitializeObjects(const PoolTemplate& poolTemplate, int count, Engine::Vector3 position, bool isAuto);

    // Back to its pool: re-parented under the pool's container (keeping its world position) and
    // made available.
    void ReturnToPool(IGenericPoolElement* element);
    // Forgets an element that is being destroyed.
    virtual void RemoveFromPool(IGenericPoolElement* element);
    // Decommissions every element in use, pool by pool in creation order.
    void ForceDecommissionAll();
    // In use + idle for the template; 0 for a template without a pool.
    int GetTotalObjectCount(const PoolTemplate& poolTemplate) const;

    GenericPool* FindPool(const PoolTemplate& poolTemplate) const;
    GenericPool* FindPool(int32_t poolId) const;
    // Pools in creation order.
    const std::vector<std::unique_ptr<GenericPool>>& Pools() const { return _pools; }

    // template key -> pool, pool id -> pool (looked up, never walked: walks use Pools()).
    std::unordered_map<uint64_t, GenericPool*> PoolerLibrary;
    std::unordered_map<int32_t, GenericPool*> HashReference;

protected:
    void Awake() override { AfterCreate(); }
    // Idle elements made from an inactive template may never have woken, so they get no teardown
    // call of their own: the pools let go of every element before anything is freed.
    void OnDestroy() override;
    // Registers this pooler as PoolingExt's generic pooler.
    virtual void AfterCreate();
    virtual void OnInstantiatePostProcess(IGenericPoolElement* element) { (void)element; }

private:
    using TypeTest = bool (*)(IGenericPoolElement*);
    template <class T>
    static bool IsA(IGenericPoolElement* e) {
        return dynamic_cast<T*>(e) != nullptr;
    }
    template <class T>
    T* Cast(IGenericPoolElement* e, const GenericPool& pool) {
        T* typed = dynamic_cast<T*>(e);
        if (!typed) ThrowInvalidCast(e, pool);
        return typed;
    }
    [[noreturn]] void ThrowInvalidCast(IGenericPoolElement* e, const GenericPool& pool) const;
    IGenericPoolElement* FirstAvailable(GenericPool& pool);
    IGenericPoolElement* MakeElement(GenericPool& pool, TypeTest isT);
    GenericPool* PoolOf(IGenericPoolElement* element, const char* operation) const;

    std::vector<std::unique_ptr<GenericPool>> _pools;
};

}  // namespace Pooling
