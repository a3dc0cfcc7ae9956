#pragma once
// SpiralBeamFX: a beam drawn as a helix from the start toward the end. The helix is rebuilt only when
// the beam's length changes by more than the allowed error, so a beam resting on a moving target does
// not redraw every step.

#include "engine/assets/RemapFields.h"
#include "engine/scene/Ref.h"
#include "game/fx/BeamFX.h"
#include "game/fx/SpiralLineDrawer.h"

namespace FX {

class SpiralBeamFX final : public BeamFX {
public:
    SpiralBeamFX() = default;
    SPELLRAIL_CLONABLE(SpiralBeamFX)
    std::string TypeName() const override { return "SpiralBeamFX"; }

    void SetEnd(Engine::Vector3 pos) override;

    SpiralLineDrawer* Drawer() const { return _spiralLine.get(); }
    // Set in code (tools, tests).
    void SetDrawer(SpiralLineDrawer* drawer) { _spiralLine = drawer; }

    template <class V>
    void Reflect(V& v) {
        BeamFX::Reflect(v);
        v("_spiralLine", _spiralLine, {.nonEmpty = true});
        v("_distanceError", _distanceError, {.min = 0});
    }

private:
    Engine::Ref<SpiralLineDrawer> _spiralLine;
    float _distanceError = 0.25f;  // world units
    float _lastLength = 0;
};

}  // namespace FX
