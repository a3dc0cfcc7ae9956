#pragma once
// ParticleFX: a pooled one-shot visual (a hit, a splash, a blast) made of particle systems. Taken
// from its pool it is tracked for the level's cleanup, restarts its systems from a clear state and,
// unless `_disappear` is off, goes back to its pool by itself after `_lifeTime` seconds of update
// time. Disabling it stops that countdown.

#include <vector>

#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Ref.h"
#include "game/frame/UpdateContracts.h"
#include "game/fx/BaseFX.h"

namespace FX {

class ParticleFX final : public BaseFX, public UpdateSys::IUpdatable {
public:
    ParticleFX() = default;
    SPELLRAIL_CLONABLE(ParticleFX)
    std::string TypeName() const override { return "ParticleFX"; }

    void OnComission() override;
    void OnDecomission() override;
    // Moves the effect to `position`, then plays it.
    void PlayAt(Engine::Vector3 position) override;
    void OnSystemUpdate(float deltaTime) override;

    // Plays every system.
    void Play();
    // Clears and plays every system.
    void Restart();
    // Every system stops emitting; live particles finish.
    void Stop();

    float TimeLeft() const { return _run._timeLeft; }
    bool Disappears() const { return _disappear; }
    void SetDisappear(bool value) { _disappear = value; }
    void SetLifeTime(float seconds) { _lifeTime = seconds; }
    const std::vector<Engine::Ref<Engine::ParticleSystem>>& ParticleSystems() const {
        return _particleSystems;
    }
    void AddParticleSystem(Engine::ParticleSystem* system) { _particleSystems.emplace_back(system); }

    template <class V>
    void Reflect(V& v) {
        v("_disappear", _disappear);
        v("_lifeTime", _lifeTime, {.min = 0});
        v("_particleSystems", _particleSystems);
    }

protected:
    void OnDisable() override;

private:
    void StopCountdown();

    bool _disappear = true;
    float _lifeTime = 2;
    std::vector<Engine::Ref<Engine::ParticleSystem>> _particleSystems;
    // Runtime state: a copy starts with its own.
    struct RunState {
        float _timeLeft = 0;
        bool _counting = false;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace FX
