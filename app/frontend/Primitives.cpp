#include "app/frontend/Primitives.h"

#include <cmath>

#include "engine/core/Math.h"

namespace Frontend {

namespace {

constexpr int kSegments = 24;  // around the y axis
constexpr int kRings = 16;     // pole to pole of a full sphere

void Quad(MeshData& m, const MeshVertex (&v)[4]) {
    auto base = static_cast<uint16_t>(m.vertices.size());
    for (const auto& x : v) m.vertices.push_back(x);
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) m.indices.push_back(static_cast<uint16_t>(base + i));
}

MeshData Box() {
    MeshData m;
    // One face per axis direction: normal n, two tangents u and v spanning the face.
    const float faces[6][9] = {{1, 0, 0, 0, 0, 1, 0, 1, 0},  {-1, 0, 0, 0, 0, -1, 0, 1, 0},
                               {0, 1, 0, 1, 0, 0, 0, 0, 1},  {0, -1, 0, 1, 0, 0, 0, 0, -1},
                               {0, 0, 1, -1, 0, 0, 0, 1, 0}, {0, 0, -1, 1, 0, 0, 0, 1, 0}};
    for (const auto& f : faces) {
        MeshVertex v[4];
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) {
            float a = corners[i][0] * 0.5f, b = corners[i][1] * 0.5f;
            v[i] = {f[0] * 0.5f + f[3] * a + f[6] * b,
                    f[1] * 0.5f + f[4] * a + f[7] * b,
                    f[2] * 0.5f + f[5] * a + f[8] * b,
                    f[0],
                    f[1],
                    f[2]};
        }
        Quad(m, v);
    }
    return m;
}

// Rings from polar angle `from` to `to` (0 = +y pole, pi = -y pole), radius 0.5.
void SphereBand(MeshData& m, float from, float to, int rings) {
    auto base = static_cast<uint16_t>(m.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        float theta = from + (to - from) * static_cast<float>(r) / static_cast<float>(rings);
        float y = std::cos(theta), s = std::sin(theta);
        for (int k = 0; k <= kSegments; ++k) {
            float phi = 2.0f * Engine::Mathf::PI * static_cast<float>(k) / kSegments;
            float x = s * std::cos(phi), z = s * std::sin(phi);
            m.vertices.push_back({x * 0.5f, y * 0.5f, z * 0.5f, x, y, z});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int k = 0; k < kSegments; ++k) {
            auto a = static_cast<uint16_t>(base + r * (kSegments + 1) + k);
            auto b = static_cast<uint16_t>(a + kSegments + 1);
            for (uint16_t i : {a, b, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 1), b,
                               static_cast<uint16_t>(b + 1)})
                m.indices.push_back(i);
        }
}

void Disc(MeshData& m, float y, float ny) {
    auto center = static_cast<uint16_t>(m.vertices.size());
    m.vertices.push_back({0, y, 0, 0, ny, 0});
    for (int k = 0; k <= kSegments; ++k) {
        float phi = 2.0f * Engine::Mathf::PI * static_cast<float>(k) / kSegments;
        m.vertices.push_back({0.5f * std::cos(phi), y, 0.5f * std::sin(phi), 0, ny, 0});
    }
    for (int k = 0; k < kSegments; ++k)
        for (int i : {0, k + 1, k + 2}) m.indices.push_back(static_cast<uint16_t>(center + i));
}

MeshData Cylinder() {
    MeshData m;
    for (int k = 0; k <= kSegments; ++k) {
        float phi = 2.0f * Engine::Mathf::PI * static_cast<float>(k) / kSegments;
        float x = std::cos(phi), z = std::sin(phi);
        m.vertices.push_back({x * 0.5f, -0.5f, z * 0.5f, x, 0, z});
        m.vertices.push_back({x * 0.5f, 0.5f, z * 0.5f, x, 0, z});
    }
    for (int k = 0; k < kSegments; ++k) {
        auto a = static_cast<uint16_t>(2 * k);
        for (int i : {0, 1, 2, 2, 1, 3}) m.indices.push_back(static_cast<uint16_t>(a + i));
    }
    Disc(m, 0.5f, 1);
    Disc(m, -0.5f, -1);
    return m;
}

}  // namespace

MeshData BuildUnitMesh(UnitMesh mesh) {
    switch (mesh) {
        case UnitMesh::Box:
            return Box();
        case UnitMesh::Sphere: {
            MeshData m;
            SphereBand(m, 0, Engine::Mathf::PI, kRings);
            return m;
        }
        case UnitMesh::Cylinder:
            return Cylinder();
        case UnitMesh::Hemisphere: {
            MeshData m;
            SphereBand(m, 0, Engine::Mathf::PI * 0.5f, kRings / 2);
            return m;
        }
        case UnitMesh::Plane: {
            MeshData m;
            Quad(m, {{-0.5f, 0, -0.5f, 0, 1, 0},
                     {-0.5f, 0, 0.5f, 0, 1, 0},
                     {0.5f, 0, 0.5f, 0, 1, 0},
                     {0.5f, 0, -0.5f, 0, 1, 0}});
            return m;
        }
    }
    return {};
}

}  // namespace Frontend
