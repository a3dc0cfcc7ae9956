#include "game/enemies/FX/OverlayEnemyFX.h"

#include "engine/scene/GameObject.h"

namespace Enemies::FX {

namespace {
void ShowObjectOf(const Engine::Ref<Engine::Renderer>& renderer, bool shown) {
    if (Engine::Renderer* r = renderer.get()) r->gameObject()->SetActive(shown);
}
}  // namespace

void SetAnimatorFlag(const Engine::Ref<Engine::Animator>& animator, const std::string& name, bool value) {
    if (Engine::Animator* a = animator.get()) a->SetBool(name, value);
}

void DarkEnergyEnemyFX::Play() {
    AnnounceShowing();
    SetAnimatorFlag(_animator, _animatorParameter, true);
}
void DarkEnergyEnemyFX::Stop() {
    SetAnimatorFlag(_animator, _animatorParameter, false);
}

void FireEnemyFX::Play() {
    AnnounceShowing();
    ShowObjectOf(_renderer, true);
    if (Engine::ParticleSystem* p = _particleSystem.get()) p->Play();
    SetAnimatorFlag(_animator, _animatorParameter, true);
}
void FireEnemyFX::Stop() {
    ShowObjectOf(_renderer, false);
    if (Engine::ParticleSystem* p = _particleSystem.get()) {
        p->Pause();
        p->Clear();
    }
    SetAnimatorFlag(_animator, _animatorParameter, false);
}

void GreenBeamEnemyFX::Play() {
    EnemyFX::Play();
    SetAnimatorFlag(_animator, _animatorParameter, true);
}
void GreenBeamEnemyFX::Stop() {
    EnemyFX::Stop();
    SetAnimatorFlag(_animator, _animatorParameter, false);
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
    FireTrigger();
}
void MeteorEnemyFX::FireTrigger() {
    if (Engine::Animator* a = _animator.get()) a->SetTrigger(_parameter);
}

void ParticleEnemyFX::Play() {
    EnemyFX::Play();
    for (auto& ref : _particles)
        if (Engine::ParticleSystem* p = ref.get()) {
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
