#pragma once
// ParticlesBeamFX: a beam drawn by particles flying from the start to the end; each time the end
// moves, the particles' lifetime is set so that they live exactly long enough to cross the beam.

#include "engine/assets/RemapFields.h"
#include "engine/scene/Ref.h"
#include "game/fx/BeamFX.h"
#include "game/fx/ParticleSetup.h"

namespace FX {

class ParticlesBeamFX final : public BeamFX {
public:
    ParticlesBeamFX() = default;
    SPELLRAIL_CLONABLE(ParticlesBeamFX)
    std::string TypeName() const override { return "ParticlesBeamFX"; }

    void SetEnd(Engine::Vector3 pos) override;

    void SetParticles(ParticleGroupSetup* setup) { _particlesSetup = setup; }

    template <class V>
    void Reflect(V& v) {
        BeamFX::Reflect(v);
        v("_particlesSetup", _particlesSetup);
    }

private:
    Engine::Ref<ParticleGroupSetup> _particlesSetup;
};

}  // namespace FX
