#pragma once
// EnemyFX: the base of the visuals that show on an enemy's body what the elements do to it. The
// body plays and stops them as timed element effects start and end, and refreshes them when an
// active effect is applied again. The base shows and hides its own object.
//
// EnemyPowerFX: the visuals that also follow a power value from 0 to 1 (coatings, melting,
// inflation); the body feeds them the enemy's powers.

#include "engine/assets/RemapFields.h"
#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"

namespace Enemies::FX {

class EnemyFX : public Engine::Behaviour {
public:
    EnemyFX() = default;
    SPELLRAIL_CLONABLE(EnemyFX)
    std::string TypeName() const override { return "EnemyFX"; }

    // Activates the visual's own object.
    virtual void Play();
    // Deactivates it.
    virtual void Stop();
    // An active effect of the visual's element was applied again.
    virtual void OnUpdate() {}

    // A visual coming into view: played, or its power passing kShownPower. For tools that want to
    // look at each visual (the screenshots of a run); the game itself does not listen.
    static Engine::Subject<const EnemyFX*>& Showing();

    template <class V>
    void Reflect(V&) {}

protected:
    EnemyFX(const EnemyFX& other) = default;
    void AnnounceShowing() const { Showing().OnNext(this); }
};

class EnemyPowerFX : public EnemyFX {
public:
    std::string TypeName() const override { return "EnemyPowerFX"; }
    // 0..1.
    virtual void SetPower(float power) = 0;
    // A power visual counts as showing from this power on.
    static constexpr float kShownPower = 0.5f;

protected:
    EnemyPowerFX() = default;
    EnemyPowerFX(const EnemyPowerFX& other) = default;
    // Announces the visual when the power rises past kShownPower.
    void AnnounceRise(float before, float after) const {
        if (before < kShownPower && after >= kShownPower) AnnounceShowing();
    }
};

}  // namespace Enemies::FX
