/*
 * Builds the matrices that carry points from an object through the world and camera to clip space,
 * and the tests that decide what lies in view. Most builders go through FromColumns, which fixes
 * the bottom row at 0, 0, 0, 1; Perspective fills its own so that w carries the depth. Products
 * apply the right-hand matrix first, so a chain reads projection * view * model. Frustum takes its
 * planes from such a product, and BoundingSphere yields the centre and radius that Overlaps
 * expects.
 */
#include "app/frontend/Mat4.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace Frontend {

using Engine::Quaternion;
using Engine::Vector3;
using Engine::Vector4;

Mat4 Mat4::FromColumns(Vector3 x, Vector3 y, Vector3 z, Vector3 t) {
    Mat4 r;
    r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
    return r;
}

// Scales first, then rotates, then moves: each column is a scaled axis after the rotation.
Mat4 Mat4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    return FromColumns(q * Vector3{s.x, 0, 0}, q * Vector3{0, s.y, 0}, q * Vector3{0, 0, s.z}, t);
}

// Starts from the identity, so only the differing entries are set. With width 800, x = 0 maps to
// -1, 400 to 0 and 800 to 1. The sign of z is flipped.
Mat4 Mat4::Ortho(float width, float height) {
    Mat4 r;
    r.at(0, 0) = 2.0f / width;
    r.at(1, 1) = 2.0f / height;
    r.at(2, 2) = -1.0f;
    r.at(0, 3) = -1.0f;
    r.at(1, 3) = -1.0f;
    return r;
}

Mat4 Mat4::View(const Engine::PerspectiveProjection& p) {
    Quaternion inv = Quaternion::Inverse(p.rotation);
    // Undoing the camera means subtracting its position before the inverse rotation, so the
    // translation is the negated position already rotated.
    Vector3 t = inv * (Vector3{} - p.position);
    return FromColumns(inv * Vector3::right(), inv * Vector3::up(), inv * Vector3::forward(), t);
}

Mat4 Mat4::Perspective(const Engine::PerspectiveProjection& p) {
    float f = 1.0f / std::tan(p.fieldOfView * 0.5f * Engine::Mathf::Deg2Rad);
    float n = p.nearClipPlane, fa = p.farClipPlane;
    Mat4 r;
    // A new matrix is the identity; without clearing it, the 1 in the last corner would make w
    // equal z + 1.
    r.m.fill(0);
    r.at(0, 0) = f / p.aspect();
    r.at(1, 1) = f;
    // Camera space is left-handed (+z forward), so w is +z and depth grows with z.
    r.at(2, 2) = (fa + n) / (fa - n);
    // With near 1 and far 3 the depth row is 2z - 3: z = 1 gives -1 / 1 = -1 and z = 3 gives 3 / 3
    // = 1.
    r.at(2, 3) = -2.0f * fa * n / (fa - n);
    r.at(3, 2) = 1.0f;
    return r;
}

Mat4 Mat4::LocalToWorld(const Engine::Transform& t) {
    // Subtracting the transformed origin leaves just the direction each axis takes, including
    // scale and shear from parents.
    Vector3 o = t.TransformPoint({});
    return FromColumns(t.TransformPoint(Vector3::right()) - o, t.TransformPoint(Vector3::up()) - o,
                       t.TransformPoint(Vector3::forward()) - o, o);
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

// Leaves out the bottom row and does not divide by w, so it suits affine matrices; a perspective
// matrix needs Project, whose caller does the division.
Vector3 Mat4::MultiplyPoint(Vector3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vector3 Mat4::MultiplyVector(Vector3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Vector4 Mat4::Project(Vector3 p) const {
    Vector4 r;
    r.x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    r.y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    r.z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    r.w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    return r;
}

std::array<float, 9> NormalMatrix(const Mat4& m) {
    float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    // Too close to singular to divide by. The determinant shrinks with the cube of the scale, so a
    // uniform scale below 1e-4 also lands here.
    if (std::fabs(det) < 1e-12f) return {a, d, g, b, e, h, c, f, i};
    // The inverse transpose is the cofactor matrix over the determinant.
    float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    // Stretching x by 2 gives cofactors 1, 2, 2 and determinant 2, so the diagonal becomes 0.5, 1,
    // 1. The results are not unit length in general.
    float s = 1.0f / det;
    // A..I are the cofactors row by row; stored column by column.
    return {A * s, D * s, G * s, B * s, E * s, H * s, C * s, F * s, I * s};
}

Frustum::Frustum(const Mat4& clip) {
    // Each side is where a clip coordinate equals ±w: w + x >= 0, w - x >= 0, and so on.
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            float sign = side == 0 ? 1.0f : -1.0f;
            Vector4 p{clip.at(3, 0) + sign * clip.at(axis, 0), clip.at(3, 1) + sign * clip.at(axis, 1),
                      clip.at(3, 2) + sign * clip.at(axis, 2), clip.at(3, 3) + sign * clip.at(axis, 3)};
            float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            // w is divided too, so the plane's value becomes a true distance to compare with a
            // radius. For Ortho of width 4, the right side (-0.5, 0, 0, 2) becomes (-1, 0, 0, 4),
            // zero at x = 4.
            if (length > 0) p = {p.x / length, p.y / length, p.z / length, p.w / length};
            _planes[axis * 2 + side] = p;
        }
}

bool Frustum::Overlaps(Vector3 c, float radius) const {
    // A sphere wholly behind one plane is out. One near a corner may pass all six tests without
    // touching the space, which costs a draw but loses nothing visible.
    for (const Vector4& p : _planes)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
    return true;
}

void BoundingSphere(const Mat4& model, Vector3 boundsMin, Vector3 boundsMax, Vector3& centre, float& radius) {
    // The placed box is the hull of its placed corners, whatever the matrix shears or mirrors.
    centre = model.MultiplyPoint((boundsMin + boundsMax) * 0.5f);
    float farthest = 0;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of `corner` choose min or max per axis: 5 is max x, min y, max z.
        Vector3 p{corner & 1 ? boundsMax.x : boundsMin.x, corner & 2 ? boundsMax.y : boundsMin.y,
                  corner & 4 ? boundsMax.z : boundsMin.z};
        farthest = std::max(farthest, (model.MultiplyPoint(p) - centre).sqrMagnitude());
    }
    radius = std::sqrt(farthest);
}

}  // namespace Frontend
