/*
 * Converts points between world, viewport and screen space and builds view rays. Both directions
 * scale by HalfExtentsAtUnitDepth, so they undo each other except near zero depth.
 */
#include "engine/render/Projection.h"

#include <cmath>

namespace Engine {

namespace {
// Keeps a division by the depth finite for points in the camera's own plane.
float SafeDepth(float z) {
    constexpr float kMin = 1e-6f;
    if (std::fabs(z) >= kMin) return z;
    return z < 0 ? -kMin : kMin;
}
}  // namespace

Vector2 PerspectiveProjection::HalfExtentsAtUnitDepth() const {
    // The limit stays below 180, where the half angle would reach 90 degrees and the tangent would
    // blow up. At 60 degrees h is about 0.577, and a 1080 by 1920 view makes the x extent about
    // 0.325.
    float fov = Mathf::Clamp(fieldOfView, 1e-3f, 179.0f);
    float h = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    return {h * aspect(), h};
}

Vector3 PerspectiveProjection::WorldToViewportPoint(Vector3 world) const {
    Vector3 local = Quaternion::Inverse(rotation.normalized()) * (world - position);
    Vector2 half = HalfExtentsAtUnitDepth();
    float z = SafeDepth(local.z);
    // Only the divisor uses the adjusted depth; the z returned is the real one, so its sign still
    // tells front from behind.
    return {0.5f + 0.5f * local.x / (z * half.x), 0.5f + 0.5f * local.y / (z * half.y), local.z};
}

Vector3 PerspectiveProjection::ViewportToWorldPoint(Vector3 viewport) const {
    Vector2 half = HalfExtentsAtUnitDepth();
    float z = viewport.z;
    Vector3 local{(viewport.x * 2.0f - 1.0f) * half.x * z, (viewport.y * 2.0f - 1.0f) * half.y * z, z};
    return position + rotation.normalized() * local;
}

Vector3 PerspectiveProjection::ScreenToViewportPoint(Vector3 screen) const {
    float w = pixelWidth > 0 ? pixelWidth : 1.0f, h = pixelHeight > 0 ? pixelHeight : 1.0f;
    return {screen.x / w, screen.y / h, screen.z};
}

Vector3 PerspectiveProjection::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * pixelWidth, viewport.y * pixelHeight, viewport.z};
}

Ray PerspectiveProjection::ViewportPointToRay(Vector3 viewport) const {
    Vector2 half = HalfExtentsAtUnitDepth();
    // With z left at 1, scaling by the near distance puts the origin exactly on the near plane.
    // Normalizing first would pull off-centre origins short of it.
    Vector3 dirLocal{(viewport.x * 2.0f - 1.0f) * half.x, (viewport.y * 2.0f - 1.0f) * half.y, 1.0f};
    Quaternion q = rotation.normalized();
    float near = nearClipPlane > 0 ? nearClipPlane : 0.0f;
    return Ray(position + q * (dirLocal * near), q * dirLocal);
}

}  // namespace Engine
