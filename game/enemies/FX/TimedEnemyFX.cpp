/*
 * Runs the element visuals that change over time: a blinking renderer, a dissolve and a trail of
 * puddles. Play sets the timer or start time and registers with UpdateSystem, OnSystemUpdate
 * advances the visual, and Stop takes it out of the updates. Electricity and water also unregister
 * in OnDisable, so being disabled ends their updates too.
 */
#include "game/enemies/FX/TimedEnemyFX.h"

#include "engine/core/Clock.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/frame/UpdateSystem.h"
#include "game/fx/ParticleFX.h"

namespace Enemies::FX {

using UpdateSys::UpdateSystem;

// --- electricity ---

void ElectricityEnemyFX::Play() {
    AnnounceShowing();
    if (Engine::Renderer* r = _renderer.get()) r->SetEnabled(true);
    _run._timer = _loopDuration;
    _flag.Set(true);
    UpdateSystem::StartUpdate(*this);
}

void ElectricityEnemyFX::Stop() {
    if (Engine::Renderer* r = _renderer.get()) r->SetEnabled(false);
    _flag.Set(false);
    UpdateSystem::StopUpdate(*this);
}

void ElectricityEnemyFX::Awake() {
    if (Engine::Renderer* r = _renderer.get()) r->SetEnabled(false);
}

void ElectricityEnemyFX::OnDisable() {
    UpdateSystem::StopUpdate(*this);
}

void ElectricityEnemyFX::OnSystemUpdate(float deltaTime) {
    _run._timer -= deltaTime;
    if (_run._timer > 0) return;
    if (Engine::Renderer* r = _renderer.get()) r->SetEnabled(!r->enabled());
    // Restarts from the full duration, so the overshoot of a long frame is dropped and one update
    // flips the renderer at most once.
    _run._timer = _loopDuration;
}

// --- dissolve ---

template <class F>
void DissolveEnemyFX::ForEachRenderer(F&& f) {
    if (Engine::Renderer* r = _renderer.get()) f(*r);
    for (auto& part : _bodyParts)
        if (Engine::Renderer* r = part.get()) f(*r);
}

void DissolveEnemyFX::Play() {
    ForEachRenderer([&](Engine::Renderer& r) { r.SetSharedMaterial(_dissolveMaterial.get()); });
    _run._timeStart = Engine::Clock::Main().time();
    _run._amount = 0;
    UpdateSystem::StartUpdate(*this);
}

void DissolveEnemyFX::Stop() {
    // Ends only the updates: the dissolve material and the last amount stay on the renderers.
    UpdateSystem::StopUpdate(*this);
}

void DissolveEnemyFX::OnSystemUpdate(float) {
    if (!_renderer) return;
    // The amount comes from the clock, not from summed deltas: with _duration 2, 0.5 after Play
    // gives 0.25. Once it reaches 1 it stays there, and updates go on until Stop.
    float elapsed = Engine::Clock::Main().time() - _run._timeStart;
    // A zero duration is a dissolve that is already done.
    float amount = _duration > 0 ? Engine::Mathf::Clamp01(elapsed / _duration) : 1.0f;
    // Half gone is when the fade shows best.
    if (_run._amount < 0.5f && amount >= 0.5f) AnnounceShowing();
    // Stored after the comparison above, which needs the previous amount to announce the crossing
    // of 0.5 just once per Play.
    _run._amount = amount;
    _run._properties.SetFloat(_shaderValueName, amount);
    ForEachRenderer([&](Engine::Renderer& r) { r.SetPropertyBlock(_run._properties); });
}

// --- water ---

void WaterEnemyFX::Play() {
    AnnounceShowing();
    if (Engine::Renderer* r = _renderer.get()) r->gameObject()->SetActive(true);
    _run._timer = _delay;
    // The first puddle is tried at once; the timer set above only spaces the later ones.
    TryLeavePuddle();
    UpdateSystem::StartUpdate(*this);
}

void WaterEnemyFX::Stop() {
    if (Engine::Renderer* r = _renderer.get()) r->gameObject()->SetActive(false);
    UpdateSystem::StopUpdate(*this);
}

void WaterEnemyFX::OnDisable() {
    UpdateSystem::StopUpdate(*this);
}

void WaterEnemyFX::OnSystemUpdate(float deltaTime) {
    // The timer is tested before it is lowered. With _delay 1 and updates of 0.5 it goes 1, 0.5,
    // 0; the third update then tries a puddle, restarts at 1 and takes off its own 0.5.
    if (_run._timer <= 0) {
        _run._timer = _delay;
        TryLeavePuddle();
    }
    _run._timer -= deltaTime;
}

void WaterEnemyFX::TryLeavePuddle() {
    Engine::RaycastHit hit;
    // The ray starts at the offset, and its length includes the offset's height, so it ends
    // _maxDistance below the object's position: with an offset height of 1 and _maxDistance 0.5 it
    // is 1.5 long.
    Engine::Vector3 from = transform()->position() + _raycastOffset;
    if (!Engine::Physics::Raycast(from, Engine::Vector3::down(), hit, _raycastOffset.y + _maxDistance,
                                  _groundLayers))
        return;
    // Flat ground only: a puddle on a slope would hang in the air on one side.
    if ((hit.normal - Engine::Vector3::up()).sqrMagnitude() >= 1e-10f) return;
    // Without a pool no puddle appears. The lift of 0.01 keeps the puddle out of the ground's own
    // plane.
    if (auto* puddle = Pooling::PoolingExt::Pool<::FX::ParticleFX>(_waterPoolFX))
        puddle->PlayAt(hit.point + Engine::Vector3{0, 0.01f, 0});
}

}  // namespace Enemies::FX
