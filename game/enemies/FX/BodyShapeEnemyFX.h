#pragma once
// Visuals that change the body's shape with a power from 0 to 1.
//
// MeltEnemyFX: the body melts into a puddle that grows with the power; from `_shadowOffPower` on the
//   body is too flat to cast a shadow.
// PumpEnemyFX: the body inflates: blend shape `_blendShapeIndex` of each renderer follows the power
//   (weight 0..100), with particles while it is filling. PumpEnemyAnimFX also sets an animator flag
//   (by the hash stored with the asset) once the power passes `m_AnimThreshold`; only Stop clears it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/enemies/FX/EnemyFX.h"

namespace Enemies::FX {

class MeltEnemyFX final : public EnemyPowerFX {
public:
    MeltEnemyFX() = default;
    SPELLRAIL_CLONABLE(MeltEnemyFX)
    std::string TypeName() const override { return "MeltEnemyFX"; }
    void Play() override;
    void Stop() override;
    void SetPower(float power) override;

    template <class V>
    void Reflect(V& v) {
        v("_mainRenderer", _mainRenderer, {.required = true, .nonEmpty = true});
        v("_shadowOffPower", _shadowOffPower, {.min = 0, .max = 1});
        v("_pool", _pool, {.required = true, .nonEmpty = true});
    }

private:
    Engine::Ref<Engine::Renderer> _mainRenderer;
    float _shadowOffPower = 0.85f;
    Engine::Ref<Engine::GameObject> _pool;
    struct RunState {
        bool _shadowsEnabled = true;
        Engine::Vector3 _poolScale = Engine::Vector3::one();
        float _power = 0;  // the last power set
    };
    Engine::FreshOnCopy<RunState> _run;
};

class PumpEnemyFX : public EnemyPowerFX {
public:
    PumpEnemyFX() = default;
    SPELLRAIL_CLONABLE(PumpEnemyFX)
    std::string TypeName() const override { return "PumpEnemyFX"; }
    void Play() override;
    void Stop() override;
    void SetPower(float power) override;

    template <class V>
    void Reflect(V& v) {
        v("_renderers", _renderers, {.required = true, .nonEmpty = true});
        v("_particles", _particles, {.required = true, .nonEmpty = true});
        v("_blendShapeIndex", _blendShapeIndex, {.min = 0});
    }

protected:
    PumpEnemyFX(const PumpEnemyFX&) = default;

private:
    std::vector<Engine::Ref<Engine::MeshRenderer>> _renderers;
    Engine::Ref<Engine::GameObject> _particles;
    int32_t _blendShapeIndex = 1;
    struct RunState {
        float _power = 0;  // the last power set
    };
    Engine::FreshOnCopy<RunState> _run;
};

class PumpEnemyAnimFX final : public PumpEnemyFX {
public:
    PumpEnemyAnimFX() = default;
    SPELLRAIL_CLONABLE(PumpEnemyAnimFX)
    std::string TypeName() const override { return "PumpEnemyAnimFX"; }
    void Stop() override;
    void SetPower(float power) override;

    template <class V>
    void Reflect(V& v) {
        PumpEnemyFX::Reflect(v);
        v("m_Animator", m_Animator, {.required = true, .nonEmpty = true});
        v("m_AnimThreshold", m_AnimThreshold, {.min = 0, .max = 1});
        v("m_AnimTrigger", m_AnimTrigger, {.required = true, .nonEmpty = true});
        v("m_AnimTriggerHash", m_AnimTriggerHash, {.required = true});
    }

private:
    void SetFlag(bool value);

    Engine::Ref<Engine::Animator> m_Animator;
    float m_AnimThreshold = 0.5f;
    std::string m_AnimTrigger;
    int32_t m_AnimTriggerHash = 0;
};

}  // namespace Enemies::FX
