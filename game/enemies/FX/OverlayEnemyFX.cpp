/*
 * Switches element overlays on in Play and off in Stop, through a renderer's object, particles or
 * the animator. Visuals that call EnemyFX::Play get their own object activated and the
 * announcement with it; those that leave their own object alone call AnnounceShowing themselves.
 * References are looked up at each use, and a missing one is skipped.
 */
#include "game/enemies/FX/OverlayEnemyFX.h"

#include "engine/scene/GameObject.h"

namespace Enemies::FX {

namespace {
void ShowObjectOf(const Engine::Ref<Engine::Renderer>& renderer, bool shown) {
    if (Engine::Renderer* r = renderer.get()) r->gameObject()->SetActive(shown);
}
}  // namespace

void AnimatorFlag::Set(bool value) const {
    if (Engine::Animator* a = _animator.get()) a->SetBool(_animatorParameter, value);
}

void DarkEnergyEnemyFX::Play() {
    AnnounceShowing();
    _flag.Set(true);
}
void DarkEnergyEnemyFX::Stop() {
    _flag.Set(false);
}

void FireEnemyFX::Play() {
    AnnounceShowing();
    ShowObjectOf(_renderer, true);
    if (Engine::ParticleSystem* p = _particleSystem.get()) p->Play();
    _flag.Set(true);
}
void FireEnemyFX::Stop() {
    ShowObjectOf(_renderer, false);
    if (Engine::ParticleSystem* p = _particleSystem.get()) {
        // Pausing alone would leave the flames frozen in view; Clear removes the particles that
        // are still alive.
        p->Pause();
        p->Clear();
    }
    _flag.Set(false);
}

void GreenBeamEnemyFX::Play() {
    EnemyFX::Play();
    _flag.Set(true);
}
void GreenBeamEnemyFX::Stop() {
    EnemyFX::Stop();
    _flag.Set(false);
}

void LightEnemyFX::Play() {
    AnnounceShowing();
    ShowObjectOf(_renderer, true);
}
void LightEnemyFX::Stop() {
    ShowObjectOf(_renderer, false);
}

void MeteorEnemyFX::Play() {
    EnemyFX::Play();
    FireTrigger();
}
void MeteorEnemyFX::Stop() {
    EnemyFX::Stop();
    // The parameter is a trigger: clearing it keeps a hit that is over from playing later.
    if (Engine::Animator* a = _animator.get()) a->ResetTrigger(_parameter);
}
void MeteorEnemyFX::OnUpdate() {
    // Fires only the trigger: the object was already activated by Play, and a repeated hit is not
    // announced again.
    FireTrigger();
}
void MeteorEnemyFX::FireTrigger() {
    if (Engine::Animator* a = _animator.get()) a->SetTrigger(_parameter);
}

void ParticleEnemyFX::Play() {
    EnemyFX::Play();
    for (auto& ref : _particles)
        if (Engine::ParticleSystem* p = ref.get()) {
            // Stop deactivated this object, so it is activated again before playing. Clear drops
            // particles left from an earlier run, so a replay starts empty.
            p->gameObject()->SetActive(true);
            p->Clear();
            p->Play();
        }
}
void ParticleEnemyFX::Stop() {
    EnemyFX::Stop();
    for (auto& ref : _particles)
        if (Engine::ParticleSystem* p = ref.get()) p->gameObject()->SetActive(false);
}

}  // namespace Enemies::FX
