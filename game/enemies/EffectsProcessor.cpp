#include "game/enemies/EffectsProcessor.h"

#include <algorithm>

namespace Enemies {

using Data::Elements::ElementEffect;
using Data::Elements::ElementType;

void EffectsProcessor::ApplyEffect(const ElementEffect& effect) {
    for (auto& held : _effects) {
        if (held.Element != effect.Element) continue;
        // A refresh never shortens an effect and keeps what the first application set.
        held.Duration = std::max(held.Duration, effect.Duration);
        ElementEffect updated = held;
        OnEffectUpdated(updated);
        return;
    }
    _effects.push_back(effect);
    OnEffectAdded(effect);
}

void EffectsProcessor::OnEffectAdded(const ElementEffect& e) {
    if (e.IsImmobilizing) {
        ++_immobilizingEffects;
        if (_immobilizingEffects > 0) ImmobilizationState.SetValue(true);
    }
    EffectAdded.OnNext(e);
}

void EffectsProcessor::OnEffectUpdated(const ElementEffect& e) {
    EffectUpdated.OnNext(e);
}

void EffectsProcessor::OnEffectRemoved(const ElementEffect& e) {
    if (e.IsImmobilizing) {
        int before = _immobilizingEffects--;
        if (before == 1) ImmobilizationState.SetValue(false);
    }
    EffectRemoved.OnNext(e);
}

void EffectsProcessor::RemoveAt(size_t index) {
    ElementEffect removed = _effects[index];
    _effects.erase(_effects.begin() + static_cast<std::ptrdiff_t>(index));
    OnEffectRemoved(removed);
}

void EffectsProcessor::ProcessEffects(float dt) {
    // Last to first, so taking one out does not skip the next; handlers may change the list, so
    // the index is brought back into range before each step.
    for (size_t i = _effects.size(); i-- > 0;) {
        if (i >= _effects.size()) {
            if (_effects.empty()) break;
            i = _effects.size() - 1;
        }
        ElementEffect& e = _effects[i];
        e.Duration -= dt;
        if (e.Duration <= 0) RemoveAt(i);
    }
    if (!_hasTarget) return;
    for (size_t i = 0; i < _effects.size(); ++i) {
        ElementEffect e = _effects[i];  // the call below may change the list
        if (e.DamagePerSecond > 0) _target->TakeDamage(e.DamagePerSecond * dt, e.Element);
    }
}

bool EffectsProcessor::HasEffect(ElementType type) const {
    for (size_t i = _effects.size(); i-- > 0;)
        if (_effects[i].Element == type) return true;
    return false;
}

void EffectsProcessor::RemoveEffectOfElement(ElementType type) {
    for (size_t i = _effects.size(); i-- > 0;)
        if (_effects[i].Element == type) {
            RemoveAt(i);
            return;
        }
}

void EffectsProcessor::RemoveAllEffects() {
    while (!_effects.empty()) RemoveAt(_effects.size() - 1);
}

}  // namespace Enemies
