#pragma once
// Column-major 4x4 matrices as OpenGL reads them, for the renderer.

#include <array>

#include "engine/core/Math.h"
#include "engine/render/Projection.h"

namespace Engine {
class Transform;
}

namespace Frontend {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[column * 4 + row]

    static Mat4 Identity() { return {}; }
    // Columns: the images of x, y, z and the translation.
    static Mat4 FromColumns(Engine::Vector3 x, Engine::Vector3 y, Engine::Vector3 z, Engine::Vector3 t);
    static Mat4 TRS(Engine::Vector3 t, Engine::Quaternion r, Engine::Vector3 s);
    // Pixels with the origin at the bottom-left: x 0..width, y 0..height, z -1..1.
    static Mat4 Ortho(float width, float height);
    // World to camera space of a camera at `p` (left-handed, looking along its +z).
    static Mat4 View(const Engine::PerspectiveProjection& p);
    // Camera space to clip space; depth maps near..far to -1..1.
    static Mat4 Perspective(const Engine::PerspectiveProjection& p);
    // The object's local-to-world matrix, exact for any chain of parents.
    static Mat4 LocalToWorld(const Engine::Transform& t);

    Mat4 operator*(const Mat4& o) const;
    Engine::Vector3 MultiplyPoint(Engine::Vector3 p) const;
    Engine::Vector3 MultiplyVector(Engine::Vector3 v) const;
    // Clip-space position of a point (x, y, z, w).
    Engine::Vector4 Project(Engine::Vector3 p) const;
    float& at(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }
    float at(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }
};

// The space a clip matrix sees (a camera's view-projection, the sun's box), as six planes; for
// leaving out what cannot appear in a picture before it is drawn.
class Frustum {
public:
    explicit Frustum(const Mat4& clip);
    // Whether a sphere (world centre and radius in metres) reaches into the space, conservatively.
    bool Overlaps(Engine::Vector3 centre, float radius) const;

private:
    Engine::Vector4
        _planes[6];  // inside where x * p.x + y * p.y + z * p.z + p.w >= 0, normals of unit length
};

// The sphere around a mesh's bounding box placed by `model`: its centre, and a radius in metres.
void BoundingSphere(const Mat4& model, Engine::Vector3 boundsMin, Engine::Vector3 boundsMax,
                    Engine::Vector3& centre, float& radius);

// 3x3 matrix that turns normals the way `model` turns surfaces (inverse transpose of its 3x3 part),
// column-major. A singular matrix gives the plain 3x3 part.
std::array<float, 9> NormalMatrix(const Mat4& model);

}  // namespace Frontend
