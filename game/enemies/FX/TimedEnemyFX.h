#pragma once
// The visuals that run every frame while they play; they are registered with the update system only
// between Play and Stop (electricity and water also leave it when their object is deactivated).
//
// ElectricityEnemyFX: an electric shell that blinks, on and off every `_loopDuration` seconds.
// DissolveEnemyFX: the body fades out over `_duration` seconds of game time, through a dissolve
//   material whose `_shaderValueName` goes from 0 to 1 (and stays at 1 until stopped).
// WaterEnemyFX: a wet body that leaves a puddle on flat ground every `_delay` seconds.

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/physics/LayerMaskData.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Ref.h"
#include "game/enemies/FX/EnemyFX.h"
#include "game/enemies/FX/OverlayEnemyFX.h"
#include "game/frame/Pooling/PoolTemplate.h"
#include "game/frame/Pooling/PoolTemplateData.h"
#include "game/frame/UpdateContracts.h"

namespace Enemies::FX {

class ElectricityEnemyFX final : public EnemyFX, public UpdateSys::IUpdatable {
public:
    ElectricityEnemyFX() = default;
    SPELLRAIL_CLONABLE(ElectricityEnemyFX)
    std::string TypeName() const override { return "ElectricityEnemyFX"; }
    // Shell on, the timer at a full loop, the animator flag on, updates start.
    void Play() override;
    // Shell off, flag off, updates stop.
    void Stop() override;
    void OnSystemUpdate(float deltaTime) override;

    template <class V>
    void Reflect(V& v) {
        v("_renderer", _renderer, {.required = true, .nonEmpty = true});
        v("_loopDuration", _loopDuration, {.min = 0});
        _flag.Reflect(v);
    }

protected:
    // The shell starts off, as a stopped visual.
    void Awake() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::Renderer> _renderer;
    float _loopDuration = 0.1f;  // seconds the shell stays on, then off
    AnimatorFlag _flag{nullptr, "IsElectricity"};
    // Runtime state: a copy starts with its own.
    struct RunState {
        float _timer = 0;
    };
    Engine::FreshOnCopy<RunState> _run;
};

class DissolveEnemyFX final : public EnemyFX, public UpdateSys::IUpdatable {
public:
    DissolveEnemyFX() = default;
    SPELLRAIL_CLONABLE(DissolveEnemyFX)
    std::string TypeName() const override { return "DissolveEnemyFX"; }
    // The renderers take the dissolve material and the fade starts at the current game time.
    void Play() override;
    // Updates stop; the body stays as far dissolved as it got.
    void Stop() override;
    void OnSystemUpdate(float deltaTime) override;

    template <class V>
    void Reflect(V& v) {
        v("_renderer", _renderer, {.required = true, .nonEmpty = true});
        v("_bodyParts", _bodyParts);
        v("_dissolveMaterial", _dissolveMaterial, {.required = true, .nonEmpty = true});
        v("_shaderValueName", _shaderValueName, {.required = true, .nonEmpty = true});
        v("_duration", _duration, {.min = 0});
    }

private:
    template <class F>
    void ForEachRenderer(F&& f);

    Engine::Ref<Engine::Renderer> _renderer;
    // The other renderers of a body made of parts; they dissolve with the main one.
    std::vector<Engine::Ref<Engine::Renderer>> _bodyParts;
    Engine::Assets::AssetRef<Engine::Material> _dissolveMaterial;
    std::string _shaderValueName;
    float _duration = 1;  // seconds
    struct RunState {
        Engine::MaterialPropertyBlock _properties;
        float _timeStart = 0;
        float _amount = 0;  // the last value written
    };
    Engine::FreshOnCopy<RunState> _run;
};

class WaterEnemyFX final : public EnemyFX, public UpdateSys::IUpdatable {
public:
    // Where the ray down starts, above the visual's position.
    static constexpr Engine::Vector3 _raycastOffset{0, 0.05f, 0};

    WaterEnemyFX() = default;
    SPELLRAIL_CLONABLE(WaterEnemyFX)
    std::string TypeName() const override { return "WaterEnemyFX"; }
    // The wet look on, a puddle at once, then one every `_delay` seconds.
    void Play() override;
    void Stop() override;
    void OnSystemUpdate(float deltaTime) override;

    template <class V>
    void Reflect(V& v) {
        v("_renderer", _renderer, {.required = true, .nonEmpty = true});
        v("_waterPoolFX", _waterPoolFX, {.required = true});
        v("_delay", _delay, {.min = 0});
        v("_groundLayers", _groundLayers);
        v("_maxDistance", _maxDistance, {.min = 0});
    }

protected:
    void OnDisable() override;

private:
    void TryLeavePuddle();

    Engine::Ref<Engine::Renderer> _renderer;
    Pooling::PoolTemplate _waterPoolFX;
    float _delay = 0.8f;  // seconds between puddles
    Engine::LayerMask _groundLayers;
    float _maxDistance = 0.2f;  // metres below the visual that still count as standing on the ground
    struct RunState {
        float _timer = 0;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Enemies::FX
