/*
 * Refits the particles to the beam's length whenever its end is set, if both points exist.
 */
#include "game/fx/ParticlesBeamFX.h"

namespace FX {

void ParticlesBeamFX::SetEnd(Engine::Vector3 pos) {
    BeamFX::SetEnd(pos);
    if (_particlesSetup && StartPoint() && EndPoint())
        _particlesSetup->SetDistance((EndPoint()->position() - StartPoint()->position()).magnitude());
}

}  // namespace FX
