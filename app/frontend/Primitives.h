#pragma once
// The unit primitive shapes the renderer draws MeshRenderers without a mesh with. Each is centred on
// the origin: a box of extents 1, a sphere of diameter 1, a cylinder of diameter 1 and height 1
// along y, the upper half of a sphere of diameter 1 (the round cap of a capsule, y >= 0) and a
// 1 x 1 plane in x-z facing +y.

#include <cstdint>

#include "engine/mesh/Mesh.h"

namespace Frontend {

enum class UnitMesh : uint8_t { Box, Sphere, Cylinder, Hemisphere, Plane };
constexpr int kUnitMeshCount = 5;

// Built once, white, smooth enough for close-ups.
const Engine::Mesh& UnitMeshModel(UnitMesh mesh);
// A capsule along y of diameter 1 whose height is `heightOverDiameter` (at least 1), rounded to
// 1/32: one mesh, so a capsule is one draw. Each proportion is built the first time it is asked for.
const Engine::Mesh& CapsuleModel(float heightOverDiameter);

}  // namespace Frontend
