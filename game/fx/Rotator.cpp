/*
 * Joins the update system on enable and leaves it on disable; each update in between turns the
 * transform by rate times sign times delta.
 */
#include "game/fx/Rotator.h"

#include "engine/core/Random.h"
#include "game/frame/UpdateSystem.h"

namespace Tweening {

void Rotator::OnEnable() {
    // With the flag off, the sign keeps its stored value.
    if (_randomizeDirection) _direction = Engine::Random::value() > 0.5f ? 1 : -1;
    UpdateSys::UpdateSystem::StartUpdate(*this);
}

void Rotator::OnDisable() {
    UpdateSys::UpdateSystem::StopUpdate(*this);
}

void Rotator::OnSystemUpdate(float deltaTime) {
    if (_transform)
        _transform->Rotate(_rotation * static_cast<float>(_direction) * deltaTime, Engine::Space::Self);
}

}  // namespace Tweening
