/*
 * Resolves the values a renderer draws with, and keeps the state of mesh, line and trail
 * renderers. A drawn value comes from the property block first, then the material, then the
 * caller's fallback. OnEnable and OnDisable maintain one list of enabled instances per renderer
 * type, and trails age and grow in LateUpdate.
 */
#include "engine/render/Renderer.h"

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Errors.h"
#include "engine/scene/GameObject.h"

namespace Engine {

namespace {
// Overwrites the entry with this name or appends a new one, so a list filled through here has one
// value per name and Find can stop at its first match.
template <class T>
void Put(std::vector<std::pair<std::string, T>>& list, std::string_view name, T value) {
    for (auto& [n, v] : list)
        if (n == name) {
            v = value;
            return;
        }
    list.emplace_back(std::string(name), value);
}
template <class T>
T Find(const std::vector<std::pair<std::string, T>>& list, std::string_view name, T fallback) {
    for (auto& [n, v] : list)
        if (n == name) return v;
    return fallback;
}
}  // namespace

void MaterialPropertyBlock::SetVector(std::string_view name, Vector4 value) {
    Put(_vectors, name, value);
}
void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
    Put(_floats, name, value);
}
void MaterialPropertyBlock::SetColor(std::string_view name, Color value) {
    Put(_colors, name, value);
}
Vector4 MaterialPropertyBlock::GetVector(std::string_view name, Vector4 fallback) const {
    return Find(_vectors, name, fallback);
}
float MaterialPropertyBlock::GetFloat(std::string_view name, float fallback) const {
    return Find(_floats, name, fallback);
}
Color MaterialPropertyBlock::GetColor(std::string_view name, Color fallback) const {
    return Find(_colors, name, fallback);
}
void MaterialPropertyBlock::Clear() {
    _vectors.clear();
    _floats.clear();
    _colors.clear();
}

Vector4 Renderer::GetDrawnVector(std::string_view name, Vector4 fallback) const {
    // The material's answer becomes the fallback for the block's lookup, which gives the block
    // priority. If the material sets a vector and the block does not, the material's value comes
    // through unchanged.
    Vector4 fromMaterial = _material ? _material->GetVector(name, fallback) : fallback;
    return _properties.GetVector(name, fromMaterial);
}

float Renderer::GetDrawnFloat(std::string_view name, float fallback) const {
    float fromMaterial = _material ? _material->GetFloat(name, fallback) : fallback;
    return _properties.GetFloat(name, fromMaterial);
}

Color Renderer::GetDrawnColor(Color fallback) const {
    // The block's override is looked up as "_Color", but the material supplies its main colour
    // rather than a named entry. The fallback therefore counts only when there is no material.
    return _properties.GetColor("_Color", _material ? _material->color() : fallback);
}

namespace {
// The static belongs to the instantiation, so each T gets its own vector, created on first use.
template <class T>
std::vector<T*>& Enabled() {
    static std::vector<T*> renderers;
    return renderers;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::enabledRenderers() {
    return Enabled<MeshRenderer>();
}
namespace {
// Takes the caller's method name in `what` for the error text. With a count of 0 every index
// throws.
void CheckShapeIndex(const char* what, int index, int count) {
    if (index < 0 || index >= count)
        throw ArgumentOutOfRangeError(std::string("MeshRenderer::") + what + ": blend shape " +
                                      std::to_string(index) + " outside 0.." + std::to_string(count - 1));
}
}  // namespace

float MeshRenderer::GetBlendShapeWeight(int index) const {
    CheckShapeIndex("GetBlendShapeWeight", index, blendShapeCount());
    auto i = static_cast<size_t>(index);
    // The weight list can be shorter than the shape list, because it grows only when a weight is
    // set; a shape beyond its end reads as 0.
    return i < _weights.size() ? _weights[i] : 0.0f;
}

void MeshRenderer::SetBlendShapeWeight(int index, float weight) {
    CheckShapeIndex("SetBlendShapeWeight", index, blendShapeCount());
    auto i = static_cast<size_t>(index);
    // Grows just far enough for this index and fills the gap with zeros: setting index 2 first
    // leaves weights 0 and 1 at 0.
    if (i >= _weights.size()) _weights.resize(i + 1);
    _weights[i] = weight;
}

Vector3 MeshRenderer::BlendShapeScale() const {
    Vector3 s = Vector3::one();
    for (size_t i = 0; i < _weights.size() && i < _blendShapes.size(); ++i) {
        Vector3 full = _blendShapes[i].scale;
        float t = _weights[i] / 100.0f;
        s = {s.x * (1 + (full.x - 1) * t), s.y * (1 + (full.y - 1) * t), s.z * (1 + (full.z - 1) * t)};
    }
    return s;
}

void MeshRenderer::OnEnable() {
    Enabled<MeshRenderer>().push_back(this);
}
void MeshRenderer::OnDisable() {
    std::erase(Enabled<MeshRenderer>(), this);
}

const std::vector<LineRenderer*>& LineRenderer::enabledRenderers() {
    return Enabled<LineRenderer>();
}
void LineRenderer::OnEnable() {
    Enabled<LineRenderer>().push_back(this);
}
void LineRenderer::OnDisable() {
    std::erase(Enabled<LineRenderer>(), this);
}

const std::vector<TrailRenderer*>& TrailRenderer::enabledRenderers() {
    return Enabled<TrailRenderer>();
}
void TrailRenderer::OnEnable() {
    Enabled<TrailRenderer>().push_back(this);
}
void TrailRenderer::OnDisable() {
    std::erase(Enabled<TrailRenderer>(), this);
}

void TrailRenderer::LateUpdate() {
    Advance(Clock::Main().deltaTime());
}

// Ages the points, drops the expired ones and then perhaps adds one. Adding comes last, so a new
// point starts at age 0 and is not aged by the step that made it.
void TrailRenderer::Advance(float dt) {
    for (Point& p : _points) p.age += dt;
    std::erase_if(_points, [this](const Point& p) { return p.age >= _time; });
    // Tested after the expiry, so a trail that has stopped emitting still fades out.
    if (!_emitting) return;
    Vector3 at = transform()->position();
    // Distance is measured from the newest stored point, not from last frame's position, so slow
    // movement adds up until it reaches the spacing. An empty trail takes a point at once.
    if (!_points.empty() && (at - _points.back().position).magnitude() < _minVertexDistance) return;
    // New points go on the back, so the front one is the oldest and makes room at the cap.
    if (_points.size() == kMaxPoints) _points.erase(_points.begin());
    _points.push_back({at, 0});
}

void LineRenderer::SetPositionCount(int count) {
    // Points added by growing are default Vector3 values, not copies of the last point.
    _positions.resize(count < 0 ? 0 : static_cast<size_t>(count));
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount())
        throw ArgumentOutOfRangeError("LineRenderer::GetPosition: index " + std::to_string(index) +
                                      " outside 0.." + std::to_string(positionCount() - 1));
    return _positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount())
        throw ArgumentOutOfRangeError("LineRenderer::SetPosition: index " + std::to_string(index) +
                                      " outside 0.." + std::to_string(positionCount() - 1));
    _positions[static_cast<size_t>(index)] = position;
}

}  // namespace Engine
