#pragma once
// The simple element overlays: visuals that switch a renderer, particles or an animator flag on
// while their element acts on the enemy.
//
// DarkEnergyEnemyFX, GreenBeamEnemyFX: an animator flag (GreenBeam also shows its own object).
// FireEnemyFX: the flames' renderer, their particles and an animator flag.
// LightEnemyFX: a renderer's object.
// MeteorEnemyFX: its own object and an animator trigger, fired again on each new hit and cleared
//   when the effect ends.
// ParticleEnemyFX: its own object and a list of particle systems restarted from clear.

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Ref.h"
#include "game/enemies/FX/EnemyFX.h"

namespace Enemies::FX {

// The animator flag a visual raises while it plays; its fields sit flat among the visual's own.
struct AnimatorFlag {
    Engine::Ref<Engine::Animator> _animator;
    std::string _animatorParameter;

    // Sets the flag when the animator is there.
    void Set(bool value) const;
    template <class V>
    void Reflect(V& v) {
        v("_animator", _animator, {.required = true, .nonEmpty = true});
        v("_animatorParameter", _animatorParameter, {.nonEmpty = true});
    }
};

class DarkEnergyEnemyFX final : public EnemyFX {
public:
    DarkEnergyEnemyFX() = default;
    SPELLRAIL_CLONABLE(DarkEnergyEnemyFX)
    std::string TypeName() const override { return "DarkEnergyEnemyFX"; }
    void Play() override;
    void Stop() override;

    template <class V>
    void Reflect(V& v) {
        _flag.Reflect(v);
    }

private:
    AnimatorFlag _flag{nullptr, "IsDarkEnergy"};
};

class FireEnemyFX final : public EnemyFX {
public:
    FireEnemyFX() = default;
    SPELLRAIL_CLONABLE(FireEnemyFX)
    std::string TypeName() const override { return "FireEnemyFX"; }
    void Play() override;
    void Stop() override;

    template <class V>
    void Reflect(V& v) {
        v("_renderer", _renderer, {.required = true, .nonEmpty = true});
        v("_particleSystem", _particleSystem, {.required = true, .nonEmpty = true});
        _flag.Reflect(v);
    }

private:
    Engine::Ref<Engine::Renderer> _renderer;
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    AnimatorFlag _flag{nullptr, "IsFire"};
};

class GreenBeamEnemyFX final : public EnemyFX {
public:
    GreenBeamEnemyFX() = default;
    SPELLRAIL_CLONABLE(GreenBeamEnemyFX)
    std::string TypeName() const override { return "GreenBeamEnemyFX"; }
    void Play() override;
    void Stop() override;

    template <class V>
    void Reflect(V& v) {
        _flag.Reflect(v);
    }

private:
    AnimatorFlag _flag{nullptr, "IsGreenBeam"};
};

class LightEnemyFX final : public EnemyFX {
public:
    LightEnemyFX() = default;
    SPELLRAIL_CLONABLE(LightEnemyFX)
    std::string TypeName() const override { return "LightEnemyFX"; }
    void Play() override;
    void Stop() override;

    template <class V>
    void Reflect(V& v) {
        v("_renderer", _renderer, {.required = true, .nonEmpty = true});
    }

private:
    Engine::Ref<Engine::Renderer> _renderer;
};

class MeteorEnemyFX final : public EnemyFX {
public:
    MeteorEnemyFX() = default;
    SPELLRAIL_CLONABLE(MeteorEnemyFX)
    std::string TypeName() const override { return "MeteorEnemyFX"; }
    void Play() override;
    void Stop() override;
    // Fires the trigger again.
    void OnUpdate() override;

    template <class V>
    void Reflect(V& v) {
        v("_animator", _animator, {.required = true, .nonEmpty = true});
        v("_parameter", _parameter, {.required = true, .nonEmpty = true});
    }

private:
    void FireTrigger();

    Engine::Ref<Engine::Animator> _animator;
    std::string _parameter;
};

class ParticleEnemyFX final : public EnemyFX {
public:
    ParticleEnemyFX() = default;
    SPELLRAIL_CLONABLE(ParticleEnemyFX)
    std::string TypeName() const override { return "ParticleEnemyFX"; }
    void Play() override;
    void Stop() override;

    template <class V>
    void Reflect(V& v) {
        v("_particles", _particles, {.required = true, .nonEmpty = true});
    }

private:
    std::vector<Engine::Ref<Engine::ParticleSystem>> _particles;
};

}  // namespace Enemies::FX
