#include "app/frontend/DrawFrame.h"

namespace Frontend {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

void FlatLayer::Begin(FlatFill fill, int atlasSize, std::optional<Engine::Rect> clip) {
    if (!batches.empty()) {
        const FlatBatch& last = batches.back();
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

void DrawFrame::Clear() {
    hasCamera = false;
    solid.clear();
    seeThrough.clear();
    world.Clear();
    overlay.Clear();
}

}  // namespace Frontend
