#pragma once
// The scene's registry of shared effect templates: the electricity beam that control points copy for
// their beam chains. One instance; a second one destroys its own object when it is created.

#include <string>

#include "engine/assets/RemapFields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/frame/Pooling/PoolTemplate.h"
#include "game/frame/Pooling/PoolTemplateData.h"

namespace Utility {

class TemplateReferences : public Engine::Behaviour {
public:
    SPELLRAIL_CLONABLE(TemplateReferences)
    std::string TypeName() const override { return "TemplateReferences"; }

    // The live instance, nullptr when there is none.
    static TemplateReferences* Instance() { return _instance.get(); }

    // The electricity beam effect template (a pooled object holding the beam effect); empty when
    // unset.
    const Pooling::PoolTemplate& ElectricitBeam() const { return _electricityBeam; }
    void SetElectricitBeam(Engine::GameObject* beamTemplate) { _electricityBeam = beamTemplate; }

    template <class V>
    void Reflect(V& v) {
        v("_electricityBeam", _electricityBeam);
    }

protected:
    void Awake() override;

private:
    static inline Engine::Ref<TemplateReferences> _instance;
    Pooling::PoolTemplate _electricityBeam;
};

}  // namespace Utility
