#pragma once
// Configurations of the hands that carry out spells: the spell's timings come from its spell data;
// the projectile hand adds its shot's numbers.

#include "engine/assets/AssetRef.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMaskData.h"
#include "game/enemies/ElementEffect.h"
#include "game/hands/HandConfig.h"
#include "game/spells/SpellDataBase.h"

namespace Data::Hands {

class SpellHandConfig : public HandConfig {
public:
    // The spell's cast time and active time, seconds (0 without spell data).
    float CastDuration() const { return m_SpellData ? m_SpellData->CastTime() : 0.0f; }
    float SpellDuration() const { return m_SpellData ? m_SpellData->Duration() : 0.0f; }

    template <class V>
    void Reflect(V& v) {
        HandConfig::Reflect(v);
        v("m_SpellData", m_SpellData, {.nonEmpty = true});
    }

protected:
    SpellHandConfig() = default;

private:
    Engine::Assets::AssetRef<SpellDataBase> m_SpellData;
};

class ProjectileHandConfig final : public SpellHandConfig {
public:
    ProjectileHandConfig() = default;

    float CreatureDamage() const { return m_CreatureDamage; }
    float ProtectionDamage() const { return m_ProtectionDamage; }
    float ObstacleDamage() const { return m_ObstacleDamage; }
    const Elements::ElementEffect& Effect() const { return m_Effect; }
    // What the projectile can hit (every layer but 31 unless set).
    Engine::LayerMask Layers() const { return m_Layers; }
    float PushForce() const { return m_PushForce; }
    float ProjectileSpeed() const { return m_ProjectileSpeed; }

    template <class V>
    void Reflect(V& v) {
        SpellHandConfig::Reflect(v);
        v("m_CreatureDamage", m_CreatureDamage);
        v("m_ProtectionDamage", m_ProtectionDamage);
        v("m_ObstacleDamage", m_ObstacleDamage);
        v("m_Effect", m_Effect);
        v("m_Layers", m_Layers);
        v("m_PushForce", m_PushForce);
        v("m_ProjectileSpeed", m_ProjectileSpeed);
    }

private:
    float m_CreatureDamage = 0;
    float m_ProtectionDamage = 0;
    float m_ObstacleDamage = 0;
    Elements::ElementEffect m_Effect;
    Engine::LayerMask m_Layers{0x7FFFFFFFu};
    float m_PushForce = 25;
    float m_ProjectileSpeed = 1;
};

}  // namespace Data::Hands
