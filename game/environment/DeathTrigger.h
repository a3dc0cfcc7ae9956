#pragma once
// A trigger volume (a pit, the water off a pier) that kills whatever damageable falls in: all its
// health as Other damage, and the collider's own object goes off. Colliders without a damageable
// are left alone.

#include "engine/assets/RemapFields.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Behaviour.h"

namespace Envirnoment {

class DeathTrigger final : public Engine::Behaviour, public Engine::ITriggerEnterHandler {
public:
    DeathTrigger() = default;
    SPELLRAIL_CLONABLE(DeathTrigger)
    std::string TypeName() const override { return "DeathTrigger"; }

    void OnTriggerEnter(Engine::Collider* other) override;

    template <class V>
    void Reflect(V&) {}

private:
    DeathTrigger(const DeathTrigger& other) : Behaviour(other) {}
};

}  // namespace Envirnoment
