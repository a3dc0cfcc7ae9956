#pragma once
// Perspective projection of a camera placed at a pose: the maths behind Camera, usable on its own.
//
// Spaces: world space is left-handed with y up; the camera looks along its rotation's forward (+z).
// Viewport: x and y from 0 (left, bottom) to 1 (right, top) across the view, z the depth in front of
// the camera (world units along its forward). Screen: the same in pixels, origin at the bottom-left.
// Points behind the camera get a negative z (their x and y are mirrored, as a projection gives).

#include "engine/core/Math.h"

namespace Engine {

struct PerspectiveProjection {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60.0f;     // vertical, degrees
    float nearClipPlane = 0.3f;    // world units
    float farClipPlane = 1000.0f;  // world units
    float pixelWidth = 1080.0f;
    float pixelHeight = 1920.0f;

    float aspect() const { return pixelHeight > 0 ? pixelWidth / pixelHeight : 1.0f; }

    Vector3 WorldToViewportPoint(Vector3 world) const;
    // `viewport.z` is the depth in front of the camera.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const {
        return ViewportToScreenPoint(WorldToViewportPoint(world));
    }
    // `screen.z` is the depth in front of the camera; a screen point at depth 0 is the camera position.
    Vector3 ScreenToWorldPoint(Vector3 screen) const {
        return ViewportToWorldPoint(ScreenToViewportPoint(screen));
    }
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // The ray from the camera through a viewport or screen point (z ignored); it starts on the near
    // plane and its direction has unit length.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

    // Half extents of the view at depth 1: tan(fov / 2) × aspect, tan(fov / 2).
    Vector2 HalfExtentsAtUnitDepth() const;
};

}  // namespace Engine
