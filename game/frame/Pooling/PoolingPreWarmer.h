#pragma once
// Fills pools at start-up: every entry of its list is pre-warmed when it starts. Later entries come
// through AddPrewarmEntry (PoolingExt::AddEntryGeneric / AddEntryAuto).

#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "game/frame/Pooling/PoolData.h"
#include "game/frame/Singleton.h"

namespace Pooling {

class PoolingPreWarmer : public Utility::Singleton<PoolingPreWarmer> {
public:
    PoolingPreWarmer() = default;
    explicit PoolingPreWarmer(std::vector<PoolData> cookObjects) : _cookObjects(std::move(cookObjects)) {}
    std::string TypeName() const override { return "PoolingPreWarmer"; }

    // Pre-warms the entry's pool to its count in the pooler of its type; None does nothing.
    void Prewarm(const PoolData& data);
    // Pre-warms `data` and records it: a new template is added to the lookup, a known one replaces
    // its first list entry and its lookup entry.
    void AddPrewarmEntry(const PoolData& data);

    // Where pre-made objects wait, out of sight.
    Engine::Vector3 InitializeAtPos{2000, 2000, 2000};

    const std::vector<PoolData>& CookObjects() const { return _cookObjects; }
    // The entry for `poolTemplate` in the lookup, or nullptr.
    const PoolData* Lookup(const PoolTemplate& poolTemplate) const;

    template <class V>
    void Reflect(V& v) {
        v("InitializeAtPos", InitializeAtPos);
        v("_cookObjects", _cookObjects);
    }

protected:
    void Awake() override;
    void Start() override;

private:
    std::vector<PoolData> _cookObjects;
    std::unordered_map<uint64_t, PoolData> _lookup;  // template key -> entry; looked up only
};

}  // namespace Pooling
