/*
 * Tops up pools in small batches spread over frames. Start records the wanted count per template
 * and launches the Preload routine, which sweeps a working copy of the entries and drops each one
 * that TryToPreload reports as finished. TryToPreload stores no progress itself: at each visit it
 * compares the pooler's current count with the wanted one.
 */
#include "game/frame/Pooling/PoolingPreWarmPerFrame.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "game/frame/Pooling/PoolingExt.h"

namespace Pooling {

void PoolingPreWarmPerFrame::Start() {
    // When a template is listed twice, the last entry's count is the one used for both.
    for (const PoolData& data : _cookObjects) _quantityToSpawn[data.Template.Key()] = data.NumberOfObjects;
    StartRoutine(Preload());
}

Engine::Routine PoolingPreWarmPerFrame::Preload() {
    _objectToPreload = _cookObjects;
    co_await Engine::Frames(_skipFirstFrames);
    while (!_objectToPreload.empty()) {
        // Read once per sweep, so clearing the flag midway still lets the current sweep finish.
        if (!PoolingExt::ShouldPreloadOverTime) {
            co_await Engine::NextFrame();
            continue;
        }
        // Backwards, so erasing index i leaves the indices still to be visited unchanged.
        for (int i = static_cast<int>(_objectToPreload.size()) - 1; i >= 0; --i) {
            if (TryToPreload(_objectToPreload[static_cast<size_t>(i)]))
                _objectToPreload.erase(_objectToPreload.begin() + i);
            co_await Engine::NextFrame();
        }
        co_await Engine::NextFrame();
    }
}

bool PoolingPreWarmPerFrame::TryToPreload(const PoolData& data) {
    GenericPooler* pooler = nullptr;
    switch (data.PoolType) {
        case PoolType::None:
            return true;  // nothing to make, as for the start-up pre-warmer
        case PoolType::AutoPooler:
            pooler = PoolingExt::AutoPooler();
            break;
        case PoolType::GenericPooler:
            pooler = PoolingExt::GenericPooler();
            break;
        default:
            throw Engine::ArgumentOutOfRangeError("PoolingPreWarmPerFrame:: Unknown pool type " +
                                                  std::to_string(static_cast<int>(data.PoolType)));
    }
    if (!pooler) {
        Engine::Log::Error("PoolingPreWarmPerFrame:: No pooler registered for " + data.Template.Name(), this);
        return true;
    }
    int have = pooler->GetTotalObjectCount(data.Template);
    auto wanted = _quantityToSpawn.find(data.Template.Key());
    int want = wanted == _quantityToSpawn.end() ? data.NumberOfObjects : wanted->second;
    // With 25 wanted, none present and 10 per step, the batches are 10, 10 and 5; a fourth visit
    // finds the count reached and reports completion here.
    if (have >= want) return true;
    // At least one per step: a batch of 0 would never finish.
    int batch = std::min(std::max(1, _objectsPerFrame), want - have);
    int made = pooler->InitializeObjects(data.Template, batch, InitializeAtPos,
                                         data.PoolType == PoolType::AutoPooler);
    // A template that yields no element would otherwise be retried every frame for ever.
    return made < batch;
}

}  // namespace Pooling
