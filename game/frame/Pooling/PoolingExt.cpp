/*
 * Routes calls to the poolers and pre-warmer registered through UseForExtensions, so elements need
 * no pointer to their pooler. Calls about an element choose the pooler by its UsesAutoPool flag,
 * and the pooler then finds the pool by the element's id. Calls about a template name the kind of
 * pooler themselves.
 */
#include "game/frame/Pooling/PoolingExt.h"

#include "engine/core/Log.h"
#include "game/frame/Pooling/PoolingPreWarmer.h"

namespace Pooling {

namespace {
// The pooler an element goes back to.
GenericPooler* PoolerFor(const IGenericPoolElement* element) {
    // Without an auto pooler the generic one is used. Pool ids are unique across poolers, so an
    // element from an auto pool matches no pool there and is logged and left alone.
    if (element->UsesAutoPool())
        if (AutoPooler* autoPooler = PoolingExt::AutoPooler()) return autoPooler;
    return PoolingExt::GenericPooler();
}
}  // namespace

void PoolingExt::MissingPooler(const char* operation) {
    Engine::Log::Error(std::string("PoolingExt:: ") + operation + ": no pooler is registered");
}

void PoolingExt::ReturnToPool(IGenericPoolElement* element) {
    if (!element) return;
    if (Pooling::GenericPooler* pooler = Require(PoolerFor(element), "ReturnToPool"))
        pooler->ReturnToPool(element);
}

// Skips the Require check that ReturnToPool makes: with no pooler registered the element simply
// stays as it is.
void PoolingExt::TryReturnToPool(IGenericPoolElement* element) {
    if (!element) return;
    if (Pooling::GenericPooler* pooler = PoolerFor(element)) pooler->ReturnToPool(element);
}

void PoolingExt::RemoveFromPool(IGenericPoolElement* element) {
    // An element that never joined a pool (a template's own model, a rejected copy) has nothing to
    // forget.
    if (!element || element->PoolRef() == 0) return;
    if (Pooling::GenericPooler* pooler = PoolerFor(element)) pooler->RemoveFromPool(element);
}

// Elements of the generic pooler go first, then those of the auto pooler; one that is not
// registered is skipped.
void PoolingExt::ForceDecommissionAll() {
    if (Pooling::GenericPooler* pooler = GenericPooler()) pooler->ForceDecommissionAll();
    if (Pooling::AutoPooler* pooler = AutoPooler()) pooler->ForceDecommissionAll();
}

void PoolingExt::SustainPool(const PoolTemplate& poolTemplate, int count, Engine::Vector3 position) {
    if (Pooling::GenericPooler* pooler = Require(GenericPooler(), "SustainPool"))
        pooler->SustainPool(poolTemplate, count, position, false);
}

void PoolingExt::SustainAutoPool(const PoolTemplate& poolTemplate, int count, Engine::Vector3 position) {
    // The true passed below becomes UsesAutoPool on each new element, so PoolerFor leads it back
    // to this same pooler. SustainPool passes false for the same reason.
    if (Pooling::AutoPooler* pooler = Require(AutoPooler(), "SustainAutoPool"))
        pooler->SustainPool(poolTemplate, count, position, true);
}

void PoolingExt::AddEntry(const PoolTemplate& poolTemplate, int count, PoolType type) {
    if (PoolingPreWarmer* preWarmer = Require(PoolPreWarmer(), "AddEntry"))
        preWarmer->AddPrewarmEntry(PoolData{poolTemplate, count, type});
}

void PoolingExt::AddEntryGeneric(const PoolTemplate& poolTemplate, int count) {
    AddEntry(poolTemplate, count, PoolType::GenericPooler);
}

void PoolingExt::AddEntryAuto(const PoolTemplate& poolTemplate, int count) {
    AddEntry(poolTemplate, count, PoolType::AutoPooler);
}

void PoolingExt::UseForExtensions(Pooling::GenericPooler* pooler) {
    _genericPooler = pooler;
}
// An AutoPooler is also a GenericPooler, so the static type of the argument decides the slot.
// AutoPooler overrides AfterCreate to reach this overload and leave the generic slot untouched.
void PoolingExt::UseForExtensions(Pooling::AutoPooler* pooler) {
    _autoPooler = pooler;
}
void PoolingExt::UseForExtensions(PoolingPreWarmer* preWarmer) {
    _poolPreWarmer = preWarmer;
}

}  // namespace Pooling
