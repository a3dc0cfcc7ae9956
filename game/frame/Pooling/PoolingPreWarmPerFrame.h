#pragma once
// Fills pools a few objects per frame instead of all at start-up, so that no single frame pays for
// a whole pre-warm. It waits _skipFirstFrames frames, then, while PoolingExt::ShouldPreloadOverTime
// is set, works through its entries from the last to the first, one entry per frame, making at
// most _objectsPerFrame objects of that template, until every pool holds its wanted count.

#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Routine.h"
#include "game/frame/Pooling/PoolData.h"

namespace Pooling {

class PoolingPreWarmPerFrame : public Engine::Behaviour {
public:
    PoolingPreWarmPerFrame() = default;
    explicit PoolingPreWarmPerFrame(std::vector<PoolData> cookObjects)
        : _cookObjects(std::move(cookObjects)) {}
    std::string TypeName() const override { return "PoolingPreWarmPerFrame"; }

    // One step for one entry; true when its pool holds the wanted count (or nothing more can be
    // done: a None entry, a missing pooler, a template without a pool element). A type other than
    // the two poolers is an ArgumentOutOfRangeError.
    bool TryToPreload(const PoolData& data);

    Engine::Vector3 InitializeAtPos{2000, 2000, 2000};
    // Entries still to do.
    const std::vector<PoolData>& ObjectsToPreload() const { return _objectToPreload; }

    template <class V>
    void Reflect(V& v) {
        v("InitializeAtPos", InitializeAtPos);
        v("_objectsPerFrame", _objectsPerFrame, {.min = 1, .max = 1000});
        v("_skipFirstFrames", _skipFirstFrames, {.min = 0, .max = 10000});
        v("_cookObjects", _cookObjects);
    }

protected:
    void Start() override;

private:
    Engine::Routine Preload();

    int _objectsPerFrame = 10;
    int _skipFirstFrames = 10;
    std::vector<PoolData> _cookObjects;
    std::unordered_map<uint64_t, int> _quantityToSpawn;  // template key -> wanted count; looked up only
    std::vector<PoolData> _objectToPreload;
};

}  // namespace Pooling
