#pragma once
// The scene's registry of shared effect templates: the electricity beam that control points copy for
// their beam chains. One instance; a second one destroys its own object when it is created.

#include <string>

#include "engine/assets/RemapFields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Utility {

class TemplateReferences : public Engine::Behaviour {
public:
    SPELLRAIL_CLONABLE(TemplateReferences)
    std::string TypeName() const override { return "TemplateReferences"; }

    // The live instance, nullptr when there is none.
    static TemplateReferences* Instance() { return _instance.get(); }

    // The electricity beam effect template (an object holding the beam effect); nullptr when unset.
    Engine::GameObject* ElectricitBeam() const { return _electricityBeam.get(); }
    void SetElectricitBeam(Engine::GameObject* beamTemplate) { _electricityBeam = beamTemplate; }

    template <class V>
    void Reflect(V& v) {
        v("_electricityBeam", _electricityBeam);
    }

protected:
    void Awake() override;

private:
    static inline Engine::Ref<TemplateReferences> _instance;
    Engine::Ref<Engine::GameObject> _electricityBeam;
};

}  // namespace Utility
