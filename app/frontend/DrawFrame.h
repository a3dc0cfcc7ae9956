#pragma once
// A finished frame as the renderer draws it: plain data read from the engine's state (see
// CollectFrame), with no GL in it, so what is drawn can be checked without a GPU.

#include <cstdint>
#include <optional>
#include <vector>

#include "app/frontend/Mat4.h"
#include "app/frontend/Primitives.h"
#include "engine/core/Math.h"

namespace Engine {
class Mesh;
}

namespace Frontend {

class IconAtlas;

// How a material asks a surface to be lit, on top of its colour.
struct SurfaceLook {
    float rim = 0;            // light along the silhouette, so figures stand out from the ground (0..1)
    float emission = 0;       // 0: lit; 1: shows its own colour, unlit and unfogged (glows, lamps)
    bool castsShadow = true;  // off for ground, which has nothing below it to shadow
    // Share of the surface cut away in a noise pattern (0: whole, 1: gone); the cut's edge glows in
    // `edge`. Materials set it as "_DissolveAmount" or "_DissolveValue" (coatings, dissolving bodies).
    float dissolve = 0;
    Engine::Color edge = Engine::Color::white();
};

struct MeshDraw {
    UnitMesh mesh;                        // the primitive, when `asset` is null
    const Engine::Mesh* asset = nullptr;  // a mesh of the pack, its vertex colours times `color`
    Mat4 model;
    Engine::Color color;
    float depth;  // distance from the camera, for ordering see-through shapes
    SurfaceLook look;
};

// The scene's light: one sun that casts shadows, ambient light from the sky above and the ground
// below, and fog that fades distant surfaces into the horizon colour.
struct Lighting {
    Engine::Vector3 towardsSun{0.35f, 0.85f, -0.4f};  // unit length
    Engine::Color sun, skyAmbient, groundAmbient, fog;
    float fogStart = 0, fogEnd = 1;  // metres from the camera: clear before, all fog beyond
    // The region whose solids cast shadows: a sphere in front of the camera.
    Engine::Vector3 shadowCentre;
    float shadowRadius = 1;
};

// Vertex of unlit geometry: lines, particles and the interface.
struct FlatVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
    float p, q, s;  // per-fill parameters (Panel: half width, half height, corner radius in pixels)
};

// How a run of FlatVertex triangles is filled.
enum class FlatFill : uint8_t {
    Solid,  // the vertex colour
    Glyph,  // the vertex colour masked by a font atlas
    Round,  // the vertex colour in a soft disc (particles)
    Beam,   // a streaked texture that scrolls along u (beams and lines)
    Glow,   // a soft disc added to what is behind it (halos, sparks)
    Panel,  // a rounded rectangle: u, v are pixels from its centre, the normal holds its half size and corner
    Vignette,  // darkens toward the corners of the screen
    Icon,      // the vertex colour times an icon of the frame's IconAtlas
};
constexpr int kFlatFillCount = 8;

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
    void Quad(const Engine::Vector3 (&corners)[4], const Engine::Vector2 (&uv)[4], Engine::Color color,
              Engine::Vector3 params = {});
    void Triangle(Engine::Vector3 a, Engine::Vector3 b, Engine::Vector3 c, Engine::Color color);
    // Appends a sprite for a disc centred at `centre` with half extents `right` and `up`, u and v
    // running 0..1 across its square: an octagon around the disc, as the square's corners would be
    // clear anyway, with a sixth fewer pixels to blend.
    void Disc(Engine::Vector3 centre, Engine::Vector3 right, Engine::Vector3 up, Engine::Color color);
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
    Engine::Vector3 eye;  // the camera's position
    // The camera's axes in world space, right and up scaled by the half extents of the view at
    // depth 1, so the sky can turn each pixel into a view direction.
    Engine::Vector3 cameraRight, cameraUp, cameraForward;

    Lighting light;

    std::vector<MeshDraw> solid;       // depth-tested and written; they cast shadows
    std::vector<MeshDraw> seeThrough;  // far to near, after the solid ones
    FlatLayer world;                   // lines, particles, world-space canvases (depth-tested)
    FlatLayer overlay;                 // screen-space canvases, pixels with the origin bottom-left
    bool vignette = false;             // darken the screen's edges under the overlay
    const IconAtlas* icons = nullptr;  // what Icon batches sample

    void Clear();
};

}  // namespace Frontend
