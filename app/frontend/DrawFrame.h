#pragma once
// A finished frame as the renderer draws it: plain data read from the engine's state (see
// CollectFrame), with no GL in it, so what is drawn can be checked without a GPU.

#include <cstdint>
#include <optional>
#include <vector>

#include "app/frontend/Mat4.h"
#include "app/frontend/Primitives.h"
#include "engine/core/Math.h"

namespace Frontend {

struct MeshDraw {
    UnitMesh mesh;
    Mat4 model;
    Engine::Color color;
    float depth;  // distance from the camera, for ordering see-through shapes
};

// Vertex of unlit geometry: lines, particles and the interface.
struct FlatVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

// How a run of FlatVertex triangles is filled.
enum class FlatFill : uint8_t {
    Solid,  // the vertex colour
    Glyph,  // the vertex colour masked by a font atlas
    Round,  // the vertex colour in a soft disc (particles)
};

struct FlatBatch {
    FlatFill fill = FlatFill::Solid;
    int atlasSize = 0;                 // pixel size of the font atlas for Glyph
    uint32_t first = 0, count = 0;     // vertices
    std::optional<Engine::Rect> clip;  // pixels, from the bottom-left; none draws everywhere
};

// Triangles sharing one projection, drawn in order.
struct FlatLayer {
    std::vector<FlatVertex> vertices;
    std::vector<FlatBatch> batches;

    // Starts a batch unless the last one has the same fill, atlas and clip.
    void Begin(FlatFill fill, int atlasSize = 0, std::optional<Engine::Rect> clip = std::nullopt);
    // Appends a quad (corners in order around it) to the current batch.
    void Quad(const Engine::Vector3 (&corners)[4], const Engine::Vector2 (&uv)[4], Engine::Color color);
    void Triangle(Engine::Vector3 a, Engine::Vector3 b, Engine::Vector3 c, Engine::Color color);
    void Clear() {
        vertices.clear();
        batches.clear();
    }
};

struct DrawFrame {
    int width = 1, height = 1;  // pixels
    Engine::Color skyTop, skyHorizon;

    bool hasCamera = false;
    Mat4 view, projection;
    // The camera's axes in world space, right and up scaled by the half extents of the view at
    // depth 1, so the sky can turn each pixel into a view direction.
    Engine::Vector3 cameraRight, cameraUp, cameraForward;

    std::vector<MeshDraw> solid;       // depth-tested and written
    std::vector<MeshDraw> seeThrough;  // far to near, after the solid ones
    FlatLayer world;                   // lines, particles, world-space canvases (depth-tested)
    FlatLayer overlay;                 // screen-space canvases, pixels with the origin bottom-left

    void Clear();
};

}  // namespace Frontend
