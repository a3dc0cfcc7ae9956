#pragma once
// WandVFX: the casting wand's glow. It shines and leaves trails from a level's start and while the
// rig stands at a control point, and goes dark while the rig travels, after a failure and from a
// level's generation until it starts.

#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class WandVFX final : public Engine::Behaviour {
public:
    WandVFX() = default;
    std::string TypeName() const override { return "WandVFX"; }
    SPELLRAIL_CLONABLE(WandVFX)

    // Every particle system plays; every trail emits.
    virtual void ShowVFX();
    // Particles stop emitting (live ones finish); trails stop and are cleared.
    virtual void HideVFX();

    template <class V>
    void Reflect(V& v) {
        v("m_Particles", m_Particles);
        v("m_Trails", m_Trails);
    }

protected:
    void Awake() override;

private:
    std::vector<Engine::Ref<Engine::ParticleSystem>> m_Particles;
    std::vector<Engine::Ref<Engine::TrailRenderer>> m_Trails;
};
