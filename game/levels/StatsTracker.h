#pragma once
// StatsTracker: the per-level statistics the result screens show: the kill count when the level
// started and the soft currency gained since (coins picked up and the level reward). It also counts
// every enemy death into the profile's kills. One instance; a second one destroys its own object.

#include <cstdint>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Levels {

class StatsTracker final : public Engine::Behaviour {
public:
    StatsTracker() = default;
    std::string TypeName() const override { return "StatsTracker"; }

    static StatsTracker* Instance() { return _instance.get(); }

    int32_t KillingsBeforeLevel() const { return _killingsBeforeLevel; }
    int64_t CollectedCoins() const { return _collectedCoins; }

    template <class V>
    void Reflect(V&) {}

protected:
    void Awake() override;

private:
    static inline Engine::Ref<StatsTracker> _instance;
    int32_t _killingsBeforeLevel = 0;
    int64_t _collectedCoins = 0;
    int64_t _softCurrencyBeforeLevel = 0;
};

}  // namespace Levels
