/*
 * Turns a coating's power into a shader value on its renderers. SetPower clamps, stores and
 * announces the power, then hides the renderers at 0 or shows them with the shared property block,
 * and last calls OnPowerSet, through which the ice block follows.
 */
#include "game/enemies/FX/CoatingEnemyFX.h"

#include "engine/scene/GameObject.h"

namespace Enemies::FX {

void CoatingEnemyFX::SetPower(float power) {
    float before = _run._power;
    _run._power = Engine::Mathf::Clamp01(power);
    AnnounceRise(before, _run._power);
    if (_run._power <= 0) {
        for (auto& ref : _renderers)
            if (Engine::Renderer* r = ref.get()) r->gameObject()->SetActive(false);
        OnPowerSet(0);
        return;
    }
    _run._properties.SetFloat(_shaderValueName, ShaderValue(_run._power));
    for (auto& ref : _renderers) {
        Engine::Renderer* r = ref.get();
        if (!r) continue;
        if (!r->gameObject()->activeSelf()) r->gameObject()->SetActive(true);
        r->SetPropertyBlock(_run._properties);
    }
    OnPowerSet(_run._power);
}

void IceEnemyFX::OnPowerSet(float power) {
    Engine::Transform* rock = _iceRock.get();
    if (!rock) return;
    // The first test matters when _powerForRock is 0: without it a power of 0 would still show the
    // rock.
    bool shown = power > 0 && power >= _powerForRock;
    rock->gameObject()->SetActive(shown);
    if (!shown) return;
    // Stretches the rest of the range to 0..1: with _powerForRock 0.8, power 0.9 gives 0.1 / 0.2 =
    // 0.5, half size. A threshold of 1 leaves no range to divide by, so the rock appears at full
    // size.
    float span = 1 - _powerForRock;
    float s = span > 0 ? Engine::Mathf::Clamp01((power - _powerForRock) / span) : 1.0f;
    rock->SetLocalScale({s, s, s});
}

}  // namespace Enemies::FX
