#pragma once
// AirHand: an area blast that catches weakened enemies in air bubbles. An enemy whose health has
// fallen to the configuration's fraction (checked after each step's damage) is wrapped in a pooled
// AirBubble, floats up spinning and dies after the configured delay; a frozen enemy never is.

#include "engine/assets/AssetRef.h"
#include "game/frame/Pooling/PoolTemplate.h"
#include "game/hands/AreaHand.h"

namespace Hands {

class AirHand final : public AreaHand {
public:
    std::string TypeName() const override { return "AirHand"; }
    const Data::Hands::AreaHandConfig* Config() const override { return _airHandConfig.get(); }
    void OnHit(const Engine::RaycastHit& hit, float deltaTime) override;

    void SetBubbleTemplate(Pooling::PoolTemplate bubble) { _bubbleTemplate = bubble; }

    template <class V>
    void Reflect(V& v) {
        v("_config", _airHandConfig, {.nonEmpty = true});
        ReflectArea(v);
        v("_bubbleTemplate", _bubbleTemplate, {.required = true});
    }

protected:
    void SetConfig(const Data::Hands::AreaHandConfig* config) override {
        _airHandConfig = TypedConfig<Data::Hands::AirHandConfig>(config);
    }

private:
    void Bubble(Enemies::Enemy& enemy);

    Engine::Assets::AssetRef<Data::Hands::AirHandConfig> _airHandConfig;
    Pooling::PoolTemplate _bubbleTemplate;
};

}  // namespace Hands
