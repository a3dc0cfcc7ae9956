/*
 * Keeps the list of enabled line renderers and guards edits to their points and widths.
 * GetPosition holds the one bounds check, which SetPosition and WorldPosition share by calling it.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Errors.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {
std::vector<LineRenderer*>& Enabled() {
    static std::vector<LineRenderer*> renderers;
    return renderers;
}
float Width(float w) {
    // Infinity would pass the second test, so it needs the isfinite check.
    return std::isfinite(w) && w > 0 ? w : 0.0f;
}
}  // namespace

const std::vector<LineRenderer*>& LineRenderer::allRenderers() {
    return Enabled();
}

void LineRenderer::OnEnable() {
    Enabled().push_back(this);
}
void LineRenderer::OnDisable() {
    std::erase(Enabled(), this);
}

void LineRenderer::SetPositionCount(int count) {
    size_t n = static_cast<size_t>(std::max(0, count));
    // Taken before the resize, while the last point still exists. Growing two points to four
    // repeats the second one twice, so the new segments have no length until they are set.
    Vector3 fill = _positions.empty() ? Vector3{} : _positions.back();
    _positions.resize(n, fill);
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount())
        throw ArgumentOutOfRangeError("LineRenderer position index " + std::to_string(index) +
                                      " outside 0.." + std::to_string(positionCount() - 1));
    return _positions[static_cast<size_t>(index)];
}

// GetPosition is called only for its range check, so a bad index throws before anything is
// written.
void LineRenderer::SetPosition(int index, Vector3 position) {
    (void)GetPosition(index);
    _positions[static_cast<size_t>(index)] = position;
}

void LineRenderer::SetStartWidth(float width) {
    _startWidth = Width(width);
}
void LineRenderer::SetEndWidth(float width) {
    _endWidth = Width(width);
}

Vector3 LineRenderer::WorldPosition(int index) const {
    Vector3 p = GetPosition(index);
    return _useWorldSpace ? p : transform()->TransformPoint(p);
}

}  // namespace Engine
