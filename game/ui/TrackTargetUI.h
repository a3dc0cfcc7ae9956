#pragma once
// TrackTargetUI: a screen marker over a point of the world (the tutorials' pointing hand). The point
// is projected with the camera and placed in the marker parent's rectangle, as an overlay canvas
// sees it (no camera) or as a camera canvas does.

#include "engine/assets/RemapFields.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

namespace UI {

class TrackTargetUI final : public Engine::Behaviour {
public:
    TrackTargetUI() = default;
    std::string TypeName() const override { return "TrackTargetUI"; }
    SPELLRAIL_CLONABLE(TrackTargetUI)

    // Shows or hides the marker's object (this one).
    void Toggle(bool state);
    // Puts the marker over `worldPosition`. Without a camera (none set and no main camera) the
    // marker stays where it is.
    void TrackPosition(Engine::Vector3 worldPosition);

    template <class V>
    void Reflect(V& v) {
        v("_markerParent", _markerParent);
        v("_targetMarker", _targetMarker);
        v("_screenSpaceIsOverlay", _screenSpaceIsOverlay);
        v("_camera", _camera);
    }

private:
    Engine::Ref<Engine::RectTransform> _markerParent;
    Engine::Ref<Engine::RectTransform> _targetMarker;
    bool _screenSpaceIsOverlay = true;
    Engine::Ref<Engine::Camera> _camera;  // the main camera when not set
};

}  // namespace UI
