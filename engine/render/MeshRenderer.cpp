/*
 * Tracks the enabled mesh renderers in enable order and cleans the sizes given to SetSize.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
std::vector<MeshRenderer*>& Enabled() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}
float NonNegative(float v) {
    return std::isfinite(v) && v > 0 ? v : 0.0f;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::allRenderers() {
    return Enabled();
}

void MeshRenderer::OnEnable() {
    Enabled().push_back(this);
}
void MeshRenderer::OnDisable() {
    std::erase(Enabled(), this);
}

void MeshRenderer::SetSize(Vector3 size) {
    // Each axis is cleaned on its own, so (2, -1, NaN) becomes (2, 0, 0).
    _size = {NonNegative(size.x), NonNegative(size.y), NonNegative(size.z)};
}

}  // namespace Engine
