/*
 * Gathers coloured triangles into one vertex list per layer, cut into batches that each cover a
 * consecutive run. Begin opens a run for a fill, atlas and clip; the shape methods append vertices
 * and must raise the last batch's count by as many. A shape added before any Begin opens a plain
 * solid batch.
 */
#include "app/frontend/DrawFrame.h"

#include <array>
#include <cmath>

namespace Frontend {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

void FlatLayer::Begin(FlatFill fill, int atlasSize, std::optional<Engine::Rect> clip) {
    if (!batches.empty()) {
        const FlatBatch& last = batches.back();
        // Comparing with the last batch alone keeps the drawing order: solid, glyph, solid stays
        // three batches.
        if (last.fill == fill && last.atlasSize == atlasSize && last.clip == clip) return;
    }
    batches.push_back({fill, atlasSize, static_cast<uint32_t>(vertices.size()), 0, clip});
}

namespace {
FlatVertex Vertex(Vector3 p, Vector2 uv, Color c, Vector3 params = {}) {
    return {p.x, p.y, p.z, uv.x, uv.y, c.r, c.g, c.b, c.a, params.x, params.y, params.z};
}
}  // namespace

void FlatLayer::Quad(const Vector3 (&p)[4], const Vector2 (&uv)[4], Color c, Vector3 params) {
    if (batches.empty()) Begin(FlatFill::Solid);
    for (int i : {0, 1, 2, 0, 2, 3}) vertices.push_back(Vertex(p[i], uv[i], c, params));
    batches.back().count += 6;
}

void FlatLayer::Triangle(Vector3 a, Vector3 b, Vector3 c, Color color) {
    if (batches.empty()) Begin(FlatFill::Solid);
    for (Vector3 p : {a, b, c}) vertices.push_back(Vertex(p, {0, 0}, color));
    batches.back().count += 3;
}

void FlatLayer::Disc(Vector3 centre, Vector3 right, Vector3 up, Color c) {
    if (batches.empty()) Begin(FlatFill::Solid);
    // Corners at 22.5 + 45 k degrees, 1 / cos(22.5 degrees) out: the sides touch the disc.
    static const std::array<Vector2, 8> at = [] {
        std::array<Vector2, 8> corners;
        for (int k = 0; k < 8; ++k) {
            float angle = Engine::Mathf::PI * (0.125f + 0.25f * static_cast<float>(k));
            corners[static_cast<size_t>(k)] = Vector2{std::cos(angle), std::sin(angle)} * 1.0823922f;
        }
        return corners;
    }();
    auto vertex = [&](Vector2 p) {
        return Vertex(centre + right * p.x + up * p.y, {0.5f + 0.5f * p.x, 0.5f + 0.5f * p.y}, c);
    };
    // A fan from corner 0: k from 1 to 6 gives 6 triangles, 18 vertices.
    for (size_t k = 1; k < 7; ++k)
        for (Vector2 p : {at[0], at[k], at[k + 1]}) vertices.push_back(vertex(p));
    batches.back().count += 18;
}

// Size, sky, camera matrices, light, vignette and icons keep their old values, so whoever refills
// the frame must set them.
void DrawFrame::Clear() {
    hasCamera = false;
    solid.clear();
    seeThrough.clear();
    world.Clear();
    overlay.Clear();
}

}  // namespace Frontend
