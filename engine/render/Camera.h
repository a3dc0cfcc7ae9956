#pragma once
// Camera: a perspective view from its object's transform onto the screen. The conversions are those
// of PerspectiveProjection (see there for the spaces), with the camera's world pose and the screen's
// pixel size.
//
// Camera::main() is the first enabled camera, in the order they were enabled, whose object is
// tagged "MainCamera".

#include <vector>

#include "engine/assets/RemapFields.h"
#include "engine/render/Projection.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

class Camera final : public Behaviour {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    Camera() = default;
    SPELLRAIL_CLONABLE(Camera)
    std::string TypeName() const override { return "Camera"; }

    // The main camera, or nullptr when none is enabled.
    static Camera* main();
    // Enabled cameras in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    // Vertical field of view in degrees (default 60), clamped to 1e-3..179.
    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    // Clip planes in world units (defaults 0.3 and 1000); near stays above 0 and below far.
    float nearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float distance);
    float farClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float distance);
    // The screen's size in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Vector3 WorldToViewportPoint(Vector3 world) const { return Projection().WorldToViewportPoint(world); }
    Vector3 ViewportToWorldPoint(Vector3 viewport) const {
        return Projection().ViewportToWorldPoint(viewport);
    }
    Vector3 WorldToScreenPoint(Vector3 world) const { return Projection().WorldToScreenPoint(world); }
    Vector3 ScreenToWorldPoint(Vector3 screen) const { return Projection().ScreenToWorldPoint(screen); }
    Vector3 ScreenToViewportPoint(Vector3 screen) const { return Projection().ScreenToViewportPoint(screen); }
    Vector3 ViewportToScreenPoint(Vector3 viewport) const {
        return Projection().ViewportToScreenPoint(viewport);
    }
    Ray ScreenPointToRay(Vector3 screen) const { return Projection().ScreenPointToRay(screen); }
    Ray ViewportPointToRay(Vector3 viewport) const { return Projection().ViewportPointToRay(viewport); }

    // The projection at the camera's current pose.
    PerspectiveProjection Projection() const;

    template <class V>
    void Reflect(V& v) {
        v("fieldOfView", _fieldOfView);
        v("nearClipPlane", _nearClipPlane);
        v("farClipPlane", _farClipPlane);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
};

}  // namespace Engine
