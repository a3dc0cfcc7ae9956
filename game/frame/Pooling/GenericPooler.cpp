/*
 * Creates pools on demand, fills them with copies of their template and moves elements between
 * idle and in use. A pool is owned by _pools and found by template key when an element is asked
 * for, or by pool id when an element comes back. Taking an element goes through FirstAvailable
 * and, with nothing idle left, MakeElement. Pre-warming goes through InitializeObjects, whose
 * copies pass through PoolingExt to reach ReturnToPool, so an element must carry its pool's id
 * before it is returned or removed.
 */
#include "game/frame/Pooling/GenericPooler.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/frame/Pooling/PoolingExt.h"

namespace Pooling {

namespace {
// Pool ids for the whole process: unique across poolers, so an element handed to the wrong pooler
// is found out instead of landing in a stranger's pool.
int32_t g_nextPoolId = 1;
}  // namespace

GenericPooler::~GenericPooler() = default;

void GenericPooler::AfterCreate() {
    PoolingExt::UseForExtensions(this);
}

// Clearing resets each element's set pointer, so an element torn down later does not reach into a
// freed set. The pool objects themselves stay until the pooler is destructed.
void GenericPooler::OnDestroy() {
    for (auto& pool : _pools) {
        pool->InUseElements.Clear();
        pool->AvailableElements.Clear();
    }
}

GenericPool* GenericPooler::FindPool(const PoolTemplate& poolTemplate) const {
    auto it = PoolerLibrary.find(poolTemplate.Key());
    return it == PoolerLibrary.end() ? nullptr : it->second;
}

GenericPool* GenericPooler::FindPool(int32_t poolId) const {
    auto it = HashReference.find(poolId);
    return it == HashReference.end() ? nullptr : it->second;
}

// Callers look the template up first, because a second pool for the same template would replace
// the first under its key. The maps hold plain pointers that stay valid when _pools grows, since
// growth moves only the owning pointers and not the pools.
GenericPool& GenericPooler::InstantiatePool(const PoolTemplate& poolTemplate) {
    auto pool = std::make_unique<GenericPool>(g_nextPoolId++, poolTemplate);
    Engine::GameObject* container = Engine::GameObject::Create(poolTemplate.Name() + " Pool", transform());
    pool->Parent = container->transform();
    GenericPool& ref = *pool;
    PoolerLibrary[poolTemplate.Key()] = &ref;
    HashReference[ref.Id()] = &ref;
    _pools.push_back(std::move(pool));
    return ref;
}

// The returned element is still in the available set; ObtainElement checks its type and then moves
// it by adding it to the in-use set, so a failed cast changes neither set.
IGenericPoolElement* GenericPooler::FirstAvailable(GenericPool& pool) {
    // An element destroyed this frame is still in the set until its teardown; it must not be reused.
    while (pool.HasAvailableElements()) {
        IGenericPoolElement* first = pool.AvailableElements[0];
        if (!first->IsDestroyed()) return first;
        // Remove puts the last element into slot 0, so the next pass looks at a different one.
        pool.AvailableElements.Remove(first);
    }
    return nullptr;
}

void GenericPooler::ThrowInvalidCast(IGenericPoolElement* e, const GenericPool& pool) const {
    throw Engine::InvalidCastError(TypeName() + ":: The pool element " + e->TypeName() + " of template " +
                                   pool.Template.Name() + " is not of the requested type");
}

IGenericPoolElement* GenericPooler::MakeElement(GenericPool& pool, TypeTest isT) {
    // Without a live container the copy goes directly under the pooler.
    Engine::Transform* parent = pool.Parent.get();
    Engine::GameObject* copy = pool.Template.Instantiate(parent ? parent : transform());
    auto* element = copy->GetComponent<IGenericPoolElement>();
    if (!element) {
        Engine::Log::Error(TypeName() + ":: Template " + pool.Template.Name() +
                               " has no IGenericPoolElement component; nothing was spawned",
                           this);
        Engine::Destroy(copy);
        return nullptr;
    }
    // Tested before AddToPool, so a mismatch throws with both sets unchanged, and the rejected
    // copy keeps pool id 0, which PoolingExt::RemoveFromPool ignores at teardown.
    if (!isT(element)) {
        Engine::Destroy(copy);
        ThrowInvalidCast(element, pool);
    }
    pool.AddToPool(element);
    // Runs once the element has its pool id. AutoPooler uses this hook to set the auto flag that
    // later routes the element back to it.
    OnInstantiatePostProcess(element);
    return element;
}

// Only idle elements are counted, not those in use. For a count of 4, 7 idle elements lose the
// ones at indices 6, 5 and 4, while 2 idle elements get 2 more. A negative count is treated as 0.
void GenericPooler::SustainPool(const PoolTemplate& poolTemplate, int count, Engine::Vector3 position,
                                bool autoPool) {
    count = std::max(0, count);
    GenericPool* pool = FindPool(poolTemplate);
    if (!pool) {
        InitializeObjects(poolTemplate, count, position, autoPool);
        return;
    }
    int available = pool->AvailableElementsCount();
    if (available > count) {
        // Surplus from the end of the enumeration, so the elements that would be taken first stay.
        while (pool->AvailableElementsCount() > count) {
            IGenericPoolElement* surplus = pool->AvailableElements[pool->AvailableElements.Count() - 1];
            // Taken out of the set before Destroy, because a destroyed element would otherwise
            // stay counted until its teardown and the loop would not end.
            pool->RemoveFromPool(surplus);
            Engine::Destroy(surplus->gameObject());
        }
    } else if (available < count) {
        InitializeObjects(poolTemplate, count - available, position, autoPool);
    }
}

int GenericPooler::InitializeObjects(const PoolTemplate& poolTemplate, int count, Engine::Vector3 position,
                                     bool isAuto) {
    GenericPool* found = FindPool(poolTemplate);
    GenericPool& pool = found ? *found : InstantiatePool(poolTemplate);
    // The pool already exists at this point, so a count of 0 still registers an empty pool for the
    // template.
    if (count <= 0) return 0;
    // Sized for the case where all elements sit in one set: 3 existing and 5 new ones reserve 8 in
    // both.
    pool.Reserve(static_cast<size_t>(pool.GetTotalObjectCount() + count));
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* copy = poolTemplate.Instantiate(nullptr);
        copy->SetActive(false);
        copy->transform()->SetPosition(position);
        auto* element = copy->GetComponent<IGenericPoolElement>();
        if (!element) {
            // One message per call; more copies would fail the same way.
            Engine::Log::Error(TypeName() + ":: Template " + poolTemplate.Name() +
                                   " has no IGenericPoolElement component; nothing was pre-warmed",
                               this);
            Engine::Destroy(copy);
            return i;
        }
        // PoolingExt::ReturnToPool picks the pooler by the auto flag and that pooler finds the
        // pool by id, so both must be set before the call. The return also moves the copy from the
        // scene root to the pool's container.
        element->SetIsCommissioned(false);
        element->SetUsesAutoPool(isAuto);
        element->SetPoolRef(pool.Id());
        PoolingExt::ReturnToPool(element);
    }
    return count;
}

GenericPool* GenericPooler::PoolOf(IGenericPoolElement* element, const char* operation) const {
    GenericPool* pool = FindPool(element->PoolRef());
    if (!pool)
        Engine::Log::Error(TypeName() + ":: " + operation + ": no pool with id " +
                               std::to_string(element->PoolRef()) + " for " + element->ToString(),
                           this);
    return pool;
}

// An element with an unknown pool id is logged and keeps its parent, its set and its commissioned
// flag.
void GenericPooler::ReturnToPool(IGenericPoolElement* element) {
    GenericPool* pool = PoolOf(element, "ReturnToPool");
    if (!pool) return;
    if (Engine::Transform* parent = pool->Parent.get()) element->transform()->SetParent(parent, true);
    pool->ReturnToPool(element);
}

void GenericPooler::RemoveFromPool(IGenericPoolElement* element) {
    if (GenericPool* pool = PoolOf(element, "RemoveFromPool")) pool->RemoveFromPool(element);
}

// The size is read again on each pass, so a pool added during the walk is visited too.
void GenericPooler::ForceDecommissionAll() {
    // By index: a decommission may spawn from a template that has no pool yet.
    for (size_t i = 0; i < _pools.size(); ++i) _pools[i]->ForceDecommissionAll();
}

int GenericPooler::GetTotalObjectCount(const PoolTemplate& poolTemplate) const {
    GenericPool* pool = FindPool(poolTemplate);
    return pool ? pool->GetTotalObjectCount() : 0;
}

}  // namespace Pooling
