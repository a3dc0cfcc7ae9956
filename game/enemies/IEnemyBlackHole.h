#pragma once
// The black hole that opens under an enemy as black-hole power builds up on it: a pooled object
// the enemy's body takes when the power first rises above 0, grows with the power and activates at
// full power (then it swallows the enemy and is no longer resized). The black hole hand's hole
// implements it.

#include "game/frame/Pooling/IGenericPoolElement.h"

namespace Enemies {

class Enemy;

class IEnemyBlackHole : public Pooling::IGenericPoolElement {
public:
    // The enemy the hole grows under.
    virtual void SetTarget(Enemy* target) = 0;
    virtual Enemy* GetTarget() const = 0;
    // Size by power, 0..1.
    virtual void SetSize(float power) = 0;
    virtual void Activate() = 0;
    virtual bool IsActivated() const = 0;

protected:
    IEnemyBlackHole() = default;
    IEnemyBlackHole(const IEnemyBlackHole& other) = default;
};

}  // namespace Enemies
