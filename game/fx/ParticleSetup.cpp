#include "game/fx/ParticleSetup.h"

#include "engine/scene/Instantiate.h"

namespace FX {

bool StretchToDistance(Engine::ParticleSystem& system, float distance) {
    float speed = system.MaxStartSpeed();
    // No speed, no travel: a division here would give an endless or negative lifetime.
    if (!(speed > 0)) return false;
    system.SetStartLifetime(distance / speed);
    return true;
}

void ParticleGroupSetup::SetDistance(float distance) {
    for (auto& p : _particles)
        if (Engine::ParticleSystem* ps = p.get()) StretchToDistance(*ps, distance);
}

void ParticleSetup::SetDistance(float distance) {
    if (Engine::ParticleSystem* ps = _system.get()) StretchToDistance(*ps, distance);
}

}  // namespace FX
