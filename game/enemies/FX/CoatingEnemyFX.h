#pragma once
// Coatings that thicken with a power from 0 to 1: glass, ice and liquid metal. Each writes one shader
// value into a property block shared by its renderers (created once, never a new material): the
// coating material cuts away that fraction of its surface, so 1 shows nothing and 0 a full coat.
// A power of 0 hides every renderer. Play is SetPower(1), Stop is SetPower(0).
//
// GlassEnemyFX and IceEnemyFX write 1 - power; MetalLiquidEnemyFX writes its curve at the power.
// From `_powerForRock` on, ice also grows an ice block around the body, full size at power 1.

#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/enemies/FX/EnemyFX.h"

namespace Enemies::FX {

class CoatingEnemyFX : public EnemyPowerFX {
public:
    void Play() override { SetPower(1); }
    void Stop() override { SetPower(0); }
    void SetPower(float power) override;
    float Power() const { return _run._power; }

    template <class V>
    void Reflect(V& v) {
        v("_shaderValueName", _shaderValueName, {.nonEmpty = true});
        v("_renderers", _renderers, {.required = true, .nonEmpty = true});
    }

protected:
    explicit CoatingEnemyFX(std::string shaderValueName) : _shaderValueName(std::move(shaderValueName)) {}
    CoatingEnemyFX(const CoatingEnemyFX&) = default;
    // The shader value for a power in (0, 1].
    virtual float ShaderValue(float power) const { return 1 - power; }
    // After the renderers were set for `power` (0 included).
    virtual void OnPowerSet(float) {}

private:
    std::string _shaderValueName;
    std::vector<Engine::Ref<Engine::Renderer>> _renderers;
    struct RunState {
        float _power = 0;
        Engine::MaterialPropertyBlock _properties;
    };
    Engine::FreshOnCopy<RunState> _run;
};

class GlassEnemyFX final : public CoatingEnemyFX {
public:
    GlassEnemyFX() : CoatingEnemyFX("_DissolveAmount") {}
    SPELLRAIL_CLONABLE(GlassEnemyFX)
    std::string TypeName() const override { return "GlassEnemyFX"; }
};

class IceEnemyFX final : public CoatingEnemyFX {
public:
    IceEnemyFX() : CoatingEnemyFX("_DissolveValue") {}
    SPELLRAIL_CLONABLE(IceEnemyFX)
    std::string TypeName() const override { return "IceEnemyFX"; }

    template <class V>
    void Reflect(V& v) {
        CoatingEnemyFX::Reflect(v);
        v("_iceRock", _iceRock, {.required = true, .nonEmpty = true});
        v("_powerForRock", _powerForRock, {.min = 0, .max = 1});
    }

protected:
    void OnPowerSet(float power) override;

private:
    Engine::Ref<Engine::Transform> _iceRock;
    float _powerForRock = 0.8f;
};

class MetalLiquidEnemyFX final : public CoatingEnemyFX {
public:
    MetalLiquidEnemyFX() : CoatingEnemyFX("_DissolveAmount") {}
    SPELLRAIL_CLONABLE(MetalLiquidEnemyFX)
    std::string TypeName() const override { return "MetalLiquidEnemyFX"; }

    template <class V>
    void Reflect(V& v) {
        CoatingEnemyFX::Reflect(v);
        v("_powerToValue", _powerToValue);
    }

protected:
    float ShaderValue(float power) const override { return _powerToValue.Evaluate(power); }

private:
    Engine::AnimationCurve _powerToValue = Engine::AnimationCurve::Linear(0, 1, 1, 0);
};

}  // namespace Enemies::FX
