#pragma once
// WaterHand: a plain beam that also leaves a water pool where it rests on flat ground, at most once
// per pool interval.

#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "game/frame/Pooling/PoolTemplate.h"
#include "game/frame/Pooling/PoolTemplateData.h"
#include "game/hands/BeamHand.h"

namespace Hands {

class WaterHand final : public BeamHand {
public:
    std::string TypeName() const override { return "WaterHand"; }
    SPELLRAIL_CLONABLE(WaterHand)

    // The beam's hit, then a pool when the hit is on a ground layer, facing straight up, and the
    // interval has passed since the last pool (engine time).
    void OnHitCollider(const Engine::RaycastHit& hit, Engine::Vector3 dir, float deltaTime) override;

    float LastPoolTime() const { return _run._fxLastTime; }
    // Set in code (tools, tests).
    void SetPools(Engine::LayerMask groundLayers, Pooling::PoolTemplate waterPoolFX, float interval) {
        _groundLayers = groundLayers;
        _waterPoolFX = waterPoolFX;
        _fxInterval = interval;
    }

    template <class V>
    void Reflect(V& v) {
        BeamHand::Reflect(v);
        v("_groundLayers", _groundLayers);
        v("_waterPoolFX", _waterPoolFX);
        v("_fxInterval", _fxInterval, {.min = 0});
    }

private:
    Engine::LayerMask _groundLayers;
    Pooling::PoolTemplate _waterPoolFX;
    float _fxInterval = 0;  // seconds between pools
    // Runtime state: a copy starts with its own.
    struct RunState {
        float _fxLastTime = 0;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Hands
