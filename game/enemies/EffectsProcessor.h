#pragma once
// EffectsProcessor: the timed element effects an enemy holds, at most one per element, in order of
// arrival. Re-applying an element refreshes it: the longer of the two durations, the first
// application's damage per second and immobilising flag. Each step the durations run down (effects
// at 0 or below are taken out) and then every effect with damage per second deals it, times the
// step, through its target's TakeDamage, unscaled. ImmobilizationState is true while at least one
// immobilising effect is held.
//
// A processor without a target only lets its effects expire.

#include <vector>

#include "engine/core/Rx.h"
#include "game/enemies/ElementEffect.h"
#include "game/enemies/IDamagable.h"

namespace Enemies {

class EffectsProcessor {
public:
    EffectsProcessor() = default;
    // `target` receives the effect damage and must outlive the processor (its owner).
    explicit EffectsProcessor(Data::Contracts::IDamagable* target) { SetTarget(target); }
    EffectsProcessor(const EffectsProcessor&) = delete;
    EffectsProcessor& operator=(const EffectsProcessor&) = delete;

    // After an effect of a new element is stored / an active one refreshed / one taken out.
    Engine::Subject<Data::Elements::ElementEffect> EffectAdded;
    Engine::Subject<Data::Elements::ElementEffect> EffectUpdated;
    Engine::Subject<Data::Elements::ElementEffect> EffectRemoved;
    Engine::ReactiveBool ImmobilizationState{false};

    // The same as at construction, for an owner that is made before it can name itself.
    void SetTarget(Data::Contracts::IDamagable* target) {
        _hasTarget = target != nullptr;
        _target = target;
    }

    void ApplyEffect(const Data::Elements::ElementEffect& effect);
    // Durations first, then (with a target) the damage of `dt` seconds.
    void ProcessEffects(float dt);
    bool HasEffect(Data::Elements::ElementType type) const;
    // Takes out the last held effect of that element, if any.
    void RemoveEffectOfElement(Data::Elements::ElementType type);
    void RemoveAllEffects();

    const std::vector<Data::Elements::ElementEffect>& Effects() const { return _effects; }

private:
    void OnEffectAdded(const Data::Elements::ElementEffect& e);
    void OnEffectUpdated(const Data::Elements::ElementEffect& e);
    void OnEffectRemoved(const Data::Elements::ElementEffect& e);
    void RemoveAt(size_t index);

    std::vector<Data::Elements::ElementEffect> _effects;
    bool _hasTarget = false;
    Data::Contracts::IDamagable* _target = nullptr;
    int _immobilizingEffects = 0;
};

}  // namespace Enemies
