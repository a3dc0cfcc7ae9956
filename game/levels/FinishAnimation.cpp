/*
 * Plays the level's closing scene when PlayFinishAnimation is fired. Awake subscribes and puts the
 * actors out of sight, Play brings them up at once, and PlayParticles follows as a routine with
 * the sound and the bursts. WinAnimation extends Play and leaves the rest to the base.
 */
#include "game/levels/FinishAnimation.h"

#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/fx/AudioEventExt.h"
#include "game/levels/VirtualCamera.h"

namespace Envirnoment {

namespace {
constexpr const char* kResetTrigger = "Reset";
}

// A WinAnimation subscribes its own Play through the same virtual call: one subscription each.
void FinishAnimation::Awake() {
    gameObject()->LifetimeDisposables().Add(
        Data::Hub::PlayFinishAnimation.Subscribe([this](const Engine::Unit&) { Play(); }));
    if (_animator) _animator->SetEnabled(false);
    if (_character) _character->SetActive(false);
    if (_camera) _camera->gameObject()->SetActive(false);
}

void FinishAnimation::Play() {
    if (_character) _character->SetActive(true);
    if (_animator) {
        // Awake left the animator disabled, so it is switched on before the trigger is set.
        _animator->SetEnabled(true);
        _animator->SetTrigger(kResetTrigger);
    }
    if (_camera) _camera->gameObject()->SetActive(true);
    StartRoutine(PlayParticles());
    // This does not wait for the routine above, whose delay may still be running.
    SignalsFramework::SignalExt::Fire(Data::Hub::FinishAnimationStarted);
}

Engine::Routine FinishAnimation::PlayParticles() {
    co_await Engine::WaitSeconds(_particlesDelay);
    if (_winSound) Audio::AudioEventExt::PoolPlay(_winSound);
    for (auto& particles : _particles)
        if (particles) particles->Play();
}

void WinAnimation::Play() {
    FinishAnimation::Play();
    for (auto& animator : m_AdditionalAnimations)
        if (animator) animator->SetTrigger(kResetTrigger);
}

}  // namespace Envirnoment
