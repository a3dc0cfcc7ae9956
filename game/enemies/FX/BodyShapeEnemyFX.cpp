/*
 * Deforms the body from one power value: a melt that scales a puddle and drops the shadow, and an
 * inflation through a blend shape. Play and Stop run the base show or hide and then call SetPower
 * with 1 or 0. SetPower announces a rise before it stores the new power, because the announcement
 * compares the old value with the new one.
 */
#include "game/enemies/FX/BodyShapeEnemyFX.h"

#include "engine/scene/Transform.h"

namespace Enemies::FX {

// --- melt ---

void MeltEnemyFX::Play() {
    EnemyFX::Play();
    SetPower(1);
}

void MeltEnemyFX::Stop() {
    EnemyFX::Stop();
    SetPower(0);
}

void MeltEnemyFX::SetPower(float p) {
    if (Engine::Renderer* r = _mainRenderer.get()) {
        // The stored flag limits the renderer calls to crossings of the threshold: at 0.85, going
        // from 0.8 to 0.9 switches shadows off once, and going on to 1 changes nothing.
        if (p >= _shadowOffPower && _run._shadowsEnabled) {
            r->SetCastShadows(false);
            _run._shadowsEnabled = false;
        } else if (p < _shadowOffPower && !_run._shadowsEnabled) {
            r->SetCastShadows(true);
            _run._shadowsEnabled = true;
        }
    }
    Engine::GameObject* pool = _pool.get();
    if (pool) pool->SetActive(p > 0);
    gameObject()->SetActive(p > 0);
    AnnounceRise(_run._power, p);
    _run._power = p;
    _run._poolScale = {p, p, p};
    if (pool) pool->transform()->SetLocalScale(_run._poolScale);
}

// --- pump ---

void PumpEnemyFX::Play() {
    EnemyFX::Play();
    SetPower(1);
}

void PumpEnemyFX::Stop() {
    EnemyFX::Stop();
    SetPower(0);
}

void PumpEnemyFX::SetPower(float p) {
    AnnounceRise(_run._power, p);
    _run._power = p;
    // A power of 0.4 gives weight 40 with particles on; a power of 1 gives weight 100 with
    // particles off, as the filling is over.
    float w = p * 100;
    gameObject()->SetActive(w > 0);
    if (Engine::GameObject* particles = _particles.get()) particles->SetActive(w > 0 && w < 100);
    for (auto& ref : _renderers) {
        Engine::MeshRenderer* r = ref.get();
        // A renderer without that shape has nothing to inflate (a designer slip, not worth a crash).
        if (r && _blendShapeIndex < r->blendShapeCount()) r->SetBlendShapeWeight(_blendShapeIndex, w);
    }
}

void PumpEnemyAnimFX::Stop() {
    // The base Stop calls the virtual SetPower(0), which runs the override below; clearing the
    // flag afterwards leaves it false whatever the threshold.
    PumpEnemyFX::Stop();
    SetFlag(false);
}

void PumpEnemyAnimFX::SetPower(float p) {
    PumpEnemyFX::SetPower(p);
    if (p > m_AnimThreshold) SetFlag(true);
}

void PumpEnemyAnimFX::SetFlag(bool value) {
    if (Engine::Animator* a = m_Animator.get()) a->SetBool(m_AnimTriggerHash, value);
}

}  // namespace Enemies::FX
