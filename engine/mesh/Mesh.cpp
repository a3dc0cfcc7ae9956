/*
 * Turns a mesh's placed shapes and optional raw triangles into one vertex list and one index list.
 * Each shape is written at unit size around its own origin, and a small writer scales, turns and
 * moves every vertex as it appends it. The build takes the parts first, then the raw triangles
 * with their indices shifted, then the bounds. It indexes the raw arrays unchecked, so loaded data
 * is checked before it; a mesh made from parts in code builds at once.
 */
#include "engine/mesh/Mesh.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/AssetDatabase.h"

namespace Engine {

namespace {

// Writes unit-sized shapes through a part's placement: scaled by its size, turned, moved.
class ShapeWriter {
public:
    ShapeWriter(Vector3 position, Quaternion rotation, Vector3 size, Color color,
                std::vector<MeshVertex>& vertices, std::vector<uint32_t>& indices)
        : _position(position),
          _rotation(rotation),
          _size(size),
          _color(color),
          _vertices(vertices),
          _indices(indices) {}

    // Returns the index of the new vertex. With size (2, 1, 1) the normal (0.707, 0.707, 0)
    // becomes (0.354, 0.707, 0), then (0.447, 0.894, 0) at unit length: stretching along x tips it
    // toward y.
    uint32_t Vertex(Vector3 p, Vector3 n) {
        // Normals go through the inverse scale so that stretched shapes keep them perpendicular.
        Vector3 scaledNormal{n.x / Safe(_size.x), n.y / Safe(_size.y), n.z / Safe(_size.z)};
        _vertices.push_back({_position + _rotation * Vector3::Scale(p, _size),
                             (_rotation * scaledNormal).normalized(), _color});
        return static_cast<uint32_t>(_vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        // Mirroring sizes turn the winding around; keep triangles facing outward.
        bool mirrored = _size.x * _size.y * _size.z < 0;
        // Swapping two corners reverses the winding. Two negative sizes give a positive product
        // and need no swap, since mirroring twice is a half turn.
        _indices.insert(_indices.end(), {a, mirrored ? c : b, mirrored ? b : c});
    }

    void Box() {
        // One face per axis direction: normal n and two tangents u, v with u x v = n.
        const Vector3 faces[6][3] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                     {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                     {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
        // Each face gets four vertices of its own, 24 in all, so normals are not shared and the
        // edges stay sharp.
        for (const auto& f : faces) Quad(f[0] * 0.5f, f[1] * 0.5f, f[2] * 0.5f, f[0]);
    }
    void Plane() { Quad({}, {0.5f, 0, 0}, {0, 0, -0.5f}, Vector3::up()); }

    // Rings from polar angle `from` to `to` (0 = the +y pole), radius 0.5, centred at `centre`.
    void SphereBand(float from, float to, int rings, int segments, Vector3 centre = {}) {
        uint32_t base = static_cast<uint32_t>(_vertices.size());
        // Both loops run one past the count: the last column repeats the first one's place to
        // close the seam. 5 rings and 10 segments give 6 x 11 = 66 vertices.
        for (int r = 0; r <= rings; ++r) {
            float theta = from + (to - from) * static_cast<float>(r) / static_cast<float>(rings);
            for (int k = 0; k <= segments; ++k) {
                Vector3 n = Around(k, segments) * std::sin(theta) + Vector3{0, std::cos(theta), 0};
                Vertex(centre + n * 0.5f, n);
            }
        }
        auto row = static_cast<uint32_t>(segments + 1);
        for (int r = 0; r < rings; ++r)
            for (int k = 0; k < segments; ++k) {
                // a lies on this row and b straight below it on the next. With 10 segments a row
                // holds 11 vertices, so b = a + 11.
                uint32_t a = base + static_cast<uint32_t>(r) * row + static_cast<uint32_t>(k), b = a + row;
                Triangle(a, b, a + 1);
                Triangle(a + 1, b, b + 1);
            }
    }

    // A tube along y from -0.5 to 0.5 with radii `bottom` and `top`, closed by discs where wide.
    void Tube(float bottom, float top, int segments) {
        uint32_t base = static_cast<uint32_t>(_vertices.size());
        float slope = bottom - top;  // the side's normal leans up as the tube narrows
        for (int k = 0; k <= segments; ++k) {
            Vector3 d = Around(k, segments);
            // For a cone the slope is 0.5 over a height of 1, so the normal at +x is (0.894,
            // 0.447, 0).
            Vector3 n = (d + Vector3{0, slope, 0}).normalized();
            Vertex(d * bottom + Vector3{0, -0.5f, 0}, n);
            Vertex(d * top + Vector3{0, 0.5f, 0}, n);
        }
        for (int k = 0; k < segments; ++k) {
            uint32_t a = base + 2 * static_cast<uint32_t>(k);
            Triangle(a, a + 2, a + 1);
            Triangle(a + 2, a + 3, a + 1);
        }
        // The discs write their own vertices, since their normals point along y and the side's
        // point outward.
        if (top > 0) Disc(0.5f, top, 1, segments);
        if (bottom > 0) Disc(-0.5f, bottom, -1, segments);
    }

private:
    // Keeps the division in Vertex finite for a size of zero; larger sizes keep their sign, so
    // mirrored axes flip their normals too.
    static float Safe(float s) { return std::abs(s) > 1e-6f ? s : 1e-6f; }
    // Starts at +x and turns toward -z, counter-clockwise seen from above. The triangle orders in
    // SphereBand, Tube and Disc depend on this direction.
    static Vector3 Around(int k, int segments) {
        float phi = 2.0f * Mathf::PI * static_cast<float>(k) / static_cast<float>(segments);
        return {std::cos(phi), 0, -std::sin(phi)};
    }
    // u and v are half extents. The corners run counter-clockwise about n only if u x v points
    // along n.
    void Quad(Vector3 centre, Vector3 u, Vector3 v, Vector3 n) {
        uint32_t a = Vertex(centre - u - v, n), b = Vertex(centre + u - v, n), c = Vertex(centre + u + v, n),
                 d = Vertex(centre - u + v, n);
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    void Disc(float y, float radius, float ny, int segments) {
        uint32_t centre = Vertex({0, y, 0}, {0, ny, 0});
        for (int k = 0; k <= segments; ++k)
            Vertex(Around(k, segments) * radius + Vector3{0, y, 0}, {0, ny, 0});
        for (int k = 0; k < segments; ++k) {
            uint32_t a = centre + 1 + static_cast<uint32_t>(k);
            if (ny > 0)
                Triangle(centre, a, a + 1);
            else
                Triangle(centre, a + 1, a);
        }
    }

    Vector3 _position;
    Quaternion _rotation;
    Vector3 _size;
    Color _color;
    std::vector<MeshVertex>& _vertices;
    std::vector<uint32_t>& _indices;
};

}  // namespace

void AppendMeshPart(const MeshPart& part, std::vector<MeshVertex>& vertices, std::vector<uint32_t>& indices) {
    Quaternion q = Quaternion::Euler(part.rotation);
    // Parts built in code do not pass through the limits in Reflect, hence the clamp. 10 segments
    // give 5 rings; 3 would give 1, raised to 2.
    int n = std::clamp(part.segments, 3, 64), rings = std::max(2, n / 2);
    auto writer = [&](Vector3 at, Vector3 size) {
        return ShapeWriter(part.position + q * at, q, size, part.color, vertices, indices);
    };
    Vector3 s = part.size;
    switch (part.shape) {
        case MeshShape::Box:
            writer({}, s).Box();
            break;
        case MeshShape::Plane:
            writer({}, s).Plane();
            break;
        case MeshShape::Sphere:
            writer({}, s).SphereBand(0, Mathf::PI, rings, n);
            break;
        case MeshShape::Hemisphere:
            writer({}, s).SphereBand(0, Mathf::PI * 0.5f, std::max(1, rings / 2), n);
            break;
        case MeshShape::Cylinder:
            writer({}, s).Tube(0.5f, 0.5f, n);
            break;
        case MeshShape::Cone:
            writer({}, s).Tube(0.5f, 0, n);
            break;
        case MeshShape::Capsule: {
            // Round caps keep their shape whatever the height, as a capsule collider's do.
            float d = s.x, body = std::max(s.y, d) - d;
            // The two caps together are as tall as the capsule is wide. Size (1, 3, 1) gives a
            // body of 2 and caps centred at y = 1 and -1 that reach 0.5 further, 3 in total. A
            // height below the width leaves no body, just the two caps.
            Vector3 cap{d, d, s.z};
            auto half = std::max(1, rings / 2);
            if (body > 0) writer({}, {d, body, s.z}).Tube(0.5f, 0.5f, n);
            writer({0, body * 0.5f, 0}, cap).SphereBand(0, Mathf::PI * 0.5f, half, n);
            writer({0, -body * 0.5f, 0}, cap).SphereBand(Mathf::PI * 0.5f, Mathf::PI, half, n);
            break;
        }
    }
}

Mesh::Mesh(std::vector<MeshPart> parts) : _parts(std::move(parts)) {
    Build();
}

// Can run again, since it starts from empty lists. Needs every triangle index within the
// positions, and normals and colours either empty or as many as the positions.
void Mesh::Build() {
    _vertices.clear();
    _indices.clear();
    for (const MeshPart& part : _parts) AppendMeshPart(part, _vertices, _indices);
    auto base = static_cast<uint32_t>(_vertices.size());
    std::vector<Vector3> smooth;
    if (_normals.empty()) {
        // Without normals each vertex takes the mean of its triangles' faces.
        smooth.assign(_positions.size(), Vector3::zero());
        for (size_t t = 0; t + 2 < _triangles.size(); t += 3) {
            const Vector3 &a = _positions[static_cast<size_t>(_triangles[t])],
                          &b = _positions[static_cast<size_t>(_triangles[t + 1])],
                          &c = _positions[static_cast<size_t>(_triangles[t + 2])];
            // Not normalised: its length is twice the triangle's area, so larger faces weigh more
            // in the sum.
            Vector3 face = Vector3::Cross(b - a, c - a);
            for (size_t k = 0; k < 3; ++k) smooth[static_cast<size_t>(_triangles[t + k])] += face;
        }
    }
    for (size_t i = 0; i < _positions.size(); ++i) {
        Vector3 n = _normals.empty() ? smooth[i] : _normals[i];
        // A vertex without triangles, or whose faces cancel out, has no direction to normalise and
        // gets straight up.
        _vertices.push_back({_positions[i], n.magnitude() > 1e-9f ? n.normalized() : Vector3::up(),
                             _colors.empty() ? Color::white() : _colors[i]});
    }
    // Raw indices count from the mesh's own positions; after one Box part, with 24 vertices, index
    // 0 becomes 24.
    for (int32_t index : _triangles) _indices.push_back(base + static_cast<uint32_t>(index));
    // Starting from a real vertex keeps the origin out of the bounds when the mesh lies away from
    // it.
    _min = _max = _vertices.empty() ? Vector3::zero() : _vertices[0].position;
    for (const MeshVertex& v : _vertices) {
        _min = Vector3::Min(_min, v.position);
        _max = Vector3::Max(_max, v.position);
    }
}

bool Mesh::closed() const {
    auto open = [](const MeshPart& p) {
        return p.shape == MeshShape::Plane || p.shape == MeshShape::Hemisphere;
    };
    // none_of is true for an empty list, so a mesh without parts is ruled out separately. Raw
    // triangles are not examined; having some makes the answer false.
    return _triangles.empty() && !_parts.empty() && std::none_of(_parts.begin(), _parts.end(), open);
}

void Mesh::RegisterWith(Assets::AssetTypes& types) {
    types.Register<Mesh>(
        "Mesh", [](Assets::Asset& asset, const Assets::DataValue& data, Assets::ReadContext& ctx) {
            auto& mesh = static_cast<Mesh&>(asset);
            if (!Assets::ReadRecord(data, mesh, ctx, {"type", "id"})) return false;
            bool ok = true;
            auto fail = [&](const Assets::DataValue& at, std::string message) {
                ctx.Error(at, std::move(message));
                ok = false;
            };
            size_t count = mesh._positions.size();
            Assets::DataValue triangles = data.Member("triangles");
            if (mesh._triangles.size() % 3 != 0)
                fail(triangles, "expected three vertex indices per triangle, got " +
                                    std::to_string(mesh._triangles.size()) + " indices");
            // Build uses these as subscripts. The sign is tested before the cast, which would turn
            // -1 into a huge number.
            for (size_t i = 0; i < mesh._triangles.size(); ++i)
                if (mesh._triangles[i] < 0 || static_cast<size_t>(mesh._triangles[i]) >= count)
                    fail(triangles.At(i), "vertex index " + std::to_string(mesh._triangles[i]) +
                                              " is out of range; the mesh has " + std::to_string(count) +
                                              " positions");
            if (!mesh._normals.empty() && mesh._normals.size() != count)
                fail(data.Member("normals"), "expected one normal per position (" + std::to_string(count) +
                                                 "), got " + std::to_string(mesh._normals.size()));
            if (!mesh._colors.empty() && mesh._colors.size() != count)
                fail(data.Member("colors"), "expected one colour per position (" + std::to_string(count) +
                                                "), got " + std::to_string(mesh._colors.size()));
            if (mesh._parts.empty() && mesh._triangles.empty()) fail(data, "a mesh needs parts or triangles");
            if (ok) mesh.Build();
            return ok;
        });
}

}  // namespace Engine
