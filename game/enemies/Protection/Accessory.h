#pragma once
// Gear as an enemy's bones see it. An Accessory is any piece of gear hanging on a bone; it can be
// thrown off (Detach). A ProtectiveElement is gear with health of its own that shields the bone
// beneath it while its health lasts: damage meant for the bone goes to it instead, through its own
// multiplier table. The pieces themselves (breaking into shards, sounds, shields) build on these.

#include "engine/scene/Behaviour.h"
#include "game/enemies/IDamagable.h"
#include "game/enemies/IHealth.h"

namespace Enemies::Protection {

class Accessory : public Engine::Behaviour {
public:
    std::string TypeName() const override { return "Accessory"; }
    // Throws the piece off the enemy.
    virtual void Detach() = 0;
    bool IsAttached() const { return _isAttached; }
    void SetIsAttached(bool value) { _isAttached = value; }

protected:
    Accessory() = default;
    Accessory(const Accessory& other) = default;

private:
    bool _isAttached = true;
};

class ProtectiveElement : public Accessory,
                          public Data::Contracts::IHealth,
                          public Data::Contracts::IDamagable {
public:
    std::string TypeName() const override { return "ProtectiveElement"; }
    Data::Contracts::IHealth* Target() const override { return const_cast<ProtectiveElement*>(this); }
    Data::Contracts::TargetType Type() const override {
        return Data::Contracts::TargetType::ProtectiveElement;
    }

protected:
    ProtectiveElement() = default;
    ProtectiveElement(const ProtectiveElement& other) = default;
};

}  // namespace Enemies::Protection
