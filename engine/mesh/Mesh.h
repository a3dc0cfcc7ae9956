#pragma once
// Mesh: a model as designer data (kind "mesh" in the content pack): triangles with a position, a
// normal and a colour per vertex. A mesh is written as data (positions, triangles and optionally
// normals and colours), or as parts, simple shapes placed and coloured in the mesh's own space that
// the loader turns into triangles; both may be given, the parts coming first. Triangles without
// normals get smooth ones, each vertex the mean of its faces' Cross(b - a, c - a). Renderers draw it, and
// a static mesh collider can use its triangles as level geometry.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Math.h"

namespace Engine {

namespace Assets {
class AssetTypes;
}

struct MeshVertex {
    Vector3 position;
    Vector3 normal;  // unit length
    Color color = Color::white();
};

// The shapes a mesh is made of. Each is centred on its part's position with extents `size`: a box,
// a sphere, a cylinder or a cone (point up) standing along y, a capsule (x = diameter, y = height,
// like a capsule collider), the upper half of a sphere, and a plane in x-z facing +y.
enum class MeshShape { Box, Sphere, Cylinder, Cone, Capsule, Hemisphere, Plane };

struct MeshPart {
    MeshShape shape = MeshShape::Box;
    Vector3 position;
    Vector3 rotation;  // Euler angles in degrees
    Vector3 size = Vector3::one();
    Color color = Color::white();
    int segments = 10;  // around round shapes: low for a faceted look

    template <class V>
    void Reflect(V& v) {
        v("shape", shape);
        v("position", position);
        v("rotation", rotation);
        v("size", size);
        v("color", color);
        v("segments", segments, {.min = 3, .max = 64});
    }
};

class Mesh final : public Assets::Asset {
public:
    static constexpr std::string_view AssetKind = "mesh";

    Mesh() = default;
    // A mesh built in code from parts (generators, tests).
    explicit Mesh(std::vector<MeshPart> parts);

    const std::vector<MeshVertex>& vertices() const { return _vertices; }
    const std::vector<uint32_t>& indices() const { return _indices; }  // triangles
    // The box around every vertex, in the mesh's space.
    Vector3 boundsMin() const { return _min; }
    Vector3 boundsMax() const { return _max; }
    // Whether the mesh is made of closed shapes only (no planes, no half spheres, no raw triangles):
    // its inside is never seen, so a renderer may skip the faces turned away from the eye.
    bool closed() const;

    // Reads "Mesh" assets: the fields below, then checks the raw triangles (indices in range, one
    // normal and colour per position when given) and builds the vertices.
    static void RegisterWith(Assets::AssetTypes& types);

    template <class V>
    void Reflect(V& v) {
        v("parts", _parts);
        v("positions", _positions);
        v("normals", _normals);
        v("colors", _colors);
        v("triangles", _triangles);
    }

private:
    void Build();

    std::vector<MeshPart> _parts;
    std::vector<Vector3> _positions, _normals;
    std::vector<Color> _colors;
    std::vector<int32_t> _triangles;  // three vertex indices each

    std::vector<MeshVertex> _vertices;
    std::vector<uint32_t> _indices;
    Vector3 _min, _max;
};

// Appends one shape, placed by `part`, to a vertex and index list.
void AppendMeshPart(const MeshPart& part, std::vector<MeshVertex>& vertices, std::vector<uint32_t>& indices);

}  // namespace Engine

template <>
struct Engine::Assets::EnumInfo<Engine::MeshShape> {
    static constexpr std::string_view What = "mesh shape";
    static constexpr std::pair<Engine::MeshShape, std::string_view> Names[] = {
        {Engine::MeshShape::Box, "Box"},           {Engine::MeshShape::Sphere, "Sphere"},
        {Engine::MeshShape::Cylinder, "Cylinder"}, {Engine::MeshShape::Cone, "Cone"},
        {Engine::MeshShape::Capsule, "Capsule"},   {Engine::MeshShape::Hemisphere, "Hemisphere"},
        {Engine::MeshShape::Plane, "Plane"},
    };
};
