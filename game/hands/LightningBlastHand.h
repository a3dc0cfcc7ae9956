#pragma once
// LightningBlastHand: a beam whose first touch of something damageable sets off one area blast
// instead of the per-step damage. The blast stuns, pushes and damages every enemy collider in its
// sphere (once per collider, through that bone's multiplier) and damages obstacles, by distance and
// falloff curve. The hand then cools down: it ignores its aim until the aiming ends, either because
// the finger lifted or because the blast effect's timer (the spell data's duration) ran out.

#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/physics/Collider.h"
#include "game/frame/Pooling/PoolTemplate.h"
#include "game/frame/Pooling/PoolTemplateData.h"
#include "game/frame/UpdateContracts.h"
#include "game/hands/BeamHand.h"
#include "game/hands/BeamHandConfig.h"
#include "game/spells/SpellDataBase.h"

namespace Hands {

class LightningBlastHand final : public BeamHand, public UpdateSys::IUpdatable {
public:
    std::string TypeName() const override { return "LightningBlastHand"; }
    SPELLRAIL_CLONABLE(LightningBlastHand)
    const Data::Hands::BeamHandConfig* Config() const override { return m_Config.get(); }
    void SetConfig(const Data::Hands::BeamHandConfig* config) override {
        m_Config = TypedConfig<Data::Hands::LightningBlastHandConfig>(config);
    }
    void SetBlastFX(Pooling::PoolTemplate fx, const SpellDataBase* spellData) {
        m_BlastFX = fx;
        m_SpellData = Engine::Assets::AssetRef<SpellDataBase>(spellData);
    }

    // The beam step, only while ready.
    void TakeAim(Aim* aim, float deltaTime) override;
    // The blast (replacing damage, effect and push) at the first damageable thing the ray touches.
    void OnHitCollider(const Engine::RaycastHit& hit, Engine::Vector3 dir, float deltaTime) override;
    // The beam's end of aiming; the hand is ready again.
    void EndAiming(Aim* aim) override;
    // The blast effect's timer; at 0 the aiming ends.
    void OnSystemUpdate(float deltaTime) override;

    virtual void PlayBlastVFX(Engine::Vector3 pos);

    bool IgnoresAim() const { return _run.m_IgnoreAim; }
    float VFXTimer() const { return _run.m_VFXTimer; }

    template <class V>
    void Reflect(V& v) {
        v("m_Config", m_Config, {.nonEmpty = true});
        ReflectBeam(v);
        v("m_BlastFX", m_BlastFX);
        v("m_SpellData", m_SpellData);
        v("m_BlastShake", m_BlastShake, {.min = 0});
    }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    Engine::Assets::AssetRef<Data::Hands::LightningBlastHandConfig> m_Config;
    Pooling::PoolTemplate m_BlastFX;
    Engine::Assets::AssetRef<SpellDataBase> m_SpellData;
    float m_BlastShake = 1.4f;  // degrees the screen shakes at a blast (see Engine::ScreenShake)
    // Runtime state: a copy starts with its own.
    struct RunState {
        std::vector<Engine::Collider*> m_BlastObjects;  // MaxObjects entries, made once
        float m_VFXTimer = 0;
        bool m_IgnoreAim = false;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Hands
