/*
 * Pre-warms pools from a configured list and keeps a record of entries by template. Awake
 * registers the instance and indexes the list, then Start hands the entries to Prewarm, which
 * picks the pooler by type. AddPrewarmEntry takes the same path for later entries and updates the
 * record afterwards.
 */
#include "game/frame/Pooling/PoolingPreWarmer.h"

#include "engine/core/Log.h"
#include "game/frame/Pooling/PoolingExt.h"

namespace Pooling {

void PoolingPreWarmer::Awake() {
    PoolingExt::UseForExtensions(this);
    for (const PoolData& data : _cookObjects) {
        if (_lookup.count(data.Template.Key())) {
            Engine::Log::Warning("PoolerPreWarmer:: Duplicate of prefab " + data.Template.Name() +
                                     ". Only first one will be used",
                                 this);
            continue;
        }
        _lookup.emplace(data.Template.Key(), data);
    }
}

// Each entry is passed as a copy, since AddPrewarmEntry can overwrite its list slot while Prewarm
// is still reading it.
void PoolingPreWarmer::Start() {
    // By index: pre-warming may add entries through AddPrewarmEntry.
    for (size_t i = 0; i < _cookObjects.size(); ++i) Prewarm(PoolData(_cookObjects[i]));
}

void PoolingPreWarmer::Prewarm(const PoolData& data) {
    switch (data.PoolType) {
        case PoolType::AutoPooler:
            PoolingExt::SustainAutoPool(data.Template, data.NumberOfObjects, InitializeAtPos);
            break;
        case PoolType::GenericPooler:
            PoolingExt::SustainPool(data.Template, data.NumberOfObjects, InitializeAtPos);
            break;
        case PoolType::None:
            break;
    }
}

void PoolingPreWarmer::AddPrewarmEntry(const PoolData& data) {
    Prewarm(data);
    auto it = _lookup.find(data.Template.Key());
    // A template first seen here goes into the lookup only, so CookObjects does not show it.
    if (it == _lookup.end()) {
        _lookup.emplace(data.Template.Key(), data);
        return;
    }
    for (PoolData& entry : _cookObjects) {
        if (entry.Template == data.Template) {
            entry = data;
            break;
        }
    }
    it->second = data;
}

// The pointer survives later additions, because the map does not move its nodes; replacing the
// entry changes it in place.
const PoolData* PoolingPreWarmer::Lookup(const PoolTemplate& poolTemplate) const {
    auto it = _lookup.find(poolTemplate.Key());
    return it == _lookup.end() ? nullptr : &it->second;
}

}  // namespace Pooling
