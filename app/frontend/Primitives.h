#pragma once
// Triangle meshes of the unit primitive shapes the renderer draws MeshRenderers with. Each is
// centred on the origin: a box of extents 1, a sphere of diameter 1, a cylinder of diameter 1 and
// height 1 along y, the upper half of a sphere of diameter 1 (the round cap of a capsule, y >= 0)
// and a 1 x 1 plane in x-z facing +y.

#include <cstdint>
#include <vector>

namespace Frontend {

enum class UnitMesh : uint8_t { Box, Sphere, Cylinder, Hemisphere, Plane };
constexpr int kUnitMeshCount = 5;

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;  // unit normal
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // triangles
};

MeshData BuildUnitMesh(UnitMesh mesh);

}  // namespace Frontend
