#pragma once
// PumpHand: an area blast that inflates the enemies it sweeps, once per enemy and step. An enemy
// pumped up to the configuration's level floats away spinning, goes limp and dies after the kill
// delay; a frozen one is still pumped but never lifted. Pump power does not drain between hits.

#include <vector>

#include "engine/assets/AssetRef.h"
#include "game/hands/AreaHand.h"

namespace Hands {

class PumpHand final : public AreaHand {
public:
    std::string TypeName() const override { return "PumpHand"; }
    const Data::Hands::AreaHandConfig* Config() const override { return _pumpHandConfig.get(); }
    void TakeAim(Aim* aim, float deltaTime) override;
    void OnHit(const Engine::RaycastHit& hit, float deltaTime) override;

    template <class V>
    void Reflect(V& v) {
        v("_config", _pumpHandConfig, {.nonEmpty = true});
        ReflectArea(v);
    }

protected:
    void SetConfig(const Data::Hands::AreaHandConfig* config) override {
        _pumpHandConfig = TypedConfig<Data::Hands::PumpHandConfig>(config);
    }

private:
    Engine::Assets::AssetRef<Data::Hands::PumpHandConfig> _pumpHandConfig;
    std::vector<const Enemies::Enemy*> _pumpedEnemies;
};

}  // namespace Hands
