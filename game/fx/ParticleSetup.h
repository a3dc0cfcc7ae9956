#pragma once
// ParticleGroupSetup and ParticleSetup stretch particle systems to a length: each system's start
// lifetime becomes the distance divided by its largest start speed, so its particles travel that
// far before they die (beam effects). A system whose start speed is not above 0 cannot be stretched
// and is left as it is.

#include <vector>

#include "engine/assets/RemapFields.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace FX {

// Sets one system's lifetime for `distance` (units); false when its speed does not allow it.
bool StretchToDistance(Engine::ParticleSystem& system, float distance);

class ParticleGroupSetup final : public Engine::Behaviour {
public:
    ParticleGroupSetup() = default;
    SPELLRAIL_CLONABLE(ParticleGroupSetup)
    std::string TypeName() const override { return "ParticleGroupSetup"; }

    void SetDistance(float distance);
    void AddParticles(Engine::ParticleSystem* system) { _particles.emplace_back(system); }

    template <class V>
    void Reflect(V& v) {
        v("_particles", _particles);
    }

private:
    std::vector<Engine::Ref<Engine::ParticleSystem>> _particles;
};

class ParticleSetup final : public Engine::Behaviour {
public:
    ParticleSetup() = default;
    SPELLRAIL_CLONABLE(ParticleSetup)
    std::string TypeName() const override { return "ParticleSetup"; }

    void SetDistance(float distance);
    void SetSystem(Engine::ParticleSystem* system) { _system = system; }

    template <class V>
    void Reflect(V& v) {
        v("_system", _system);
    }

private:
    Engine::Ref<Engine::ParticleSystem> _system;
};

}  // namespace FX
