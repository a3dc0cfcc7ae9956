#pragma once
// Renderers: what a front end draws for an object. Headless builds only keep the state (material,
// per-renderer properties, shape, line points); a window front end reads it each frame.
//
// The shared material is designer data and is never changed through a renderer; per-renderer values
// (a scrolling texture offset, a tint) go into the renderer's property block, which overrides the
// material's value of the same name when drawn.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/Math.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

// Named values that override a material's properties for one renderer.
class MaterialPropertyBlock {
public:
    void SetVector(std::string_view name, Vector4 value);
    void SetFloat(std::string_view name, float value);
    void SetColor(std::string_view name, Color value);
    // The value set under `name`, else `fallback`.
    Vector4 GetVector(std::string_view name, Vector4 fallback = {}) const;
    float GetFloat(std::string_view name, float fallback = 0) const;
    Color GetColor(std::string_view name, Color fallback = Color::white()) const;
    bool isEmpty() const { return _vectors.empty() && _floats.empty() && _colors.empty(); }
    void Clear();

private:
    std::vector<std::pair<std::string, Vector4>> _vectors;
    std::vector<std::pair<std::string, float>> _floats;
    std::vector<std::pair<std::string, Color>> _colors;
};

class Renderer : public Behaviour {
public:
    std::string TypeName() const override { return "Renderer"; }

    // The designer material (null: the front end's default look).
    const Material* sharedMaterial() const { return _material.get(); }
    void SetSharedMaterial(const Material* material) { _material = Assets::AssetRef<Material>(material); }

    // Whether the surface casts shadows (the material may also turn them off with "_CastShadows" 0).
    bool castShadows() const { return _castShadows; }
    void SetCastShadows(bool value) { _castShadows = value; }

    // Copies of the renderer's block: read, change, write back (as engines with shared GPU state do).
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = _properties; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) {
        _properties = block;
        ++_blockVersion;
    }
    const MaterialPropertyBlock& propertyBlock() const { return _properties; }
    // How many times SetPropertyBlock was called; front ends and tests see that a value was applied.
    uint64_t propertyBlockVersion() const { return _blockVersion; }

    // The material property as drawn: the block's value when it has one, else the material's.
    Vector4 GetDrawnVector(std::string_view name, Vector4 fallback = {}) const;
    float GetDrawnFloat(std::string_view name, float fallback = 0) const;
    // The main colour as drawn: the block's "_Color" when it has one, else the material's colour,
    // else `fallback` (no material).
    Color GetDrawnColor(Color fallback) const;

    template <class V>
    void Reflect(V& v) {
        v("material", _material);
        v("castShadows", _castShadows);
    }

protected:
    Renderer() = default;
    Renderer(const Renderer&) = default;

private:
    Assets::AssetRef<Material> _material;
    bool _castShadows = true;
    MaterialPropertyBlock _properties;
    uint64_t _blockVersion = 0;
};

// A solid lit by the front end in its drawn colour: a model from the pack (`mesh`, its vertex colours
// times the drawn colour, scaled by `size` and moved by `offset`) or else a primitive shape centred at
// `offset` in the object's local space; a cylinder stands along local y like a capsule, and a plane
// lies flat in local x-z facing +y (size.y unused).
//
// Blend shapes are named deformations with weights 0..100 (numbers outside are kept as given). Our
// shapes are simple enough to deform by a scale: a shape at weight w scales the drawn shape by
// lerp(1, `scale`, w / 100) about its centre, and several shapes multiply.
class MeshRenderer final : public Renderer {
public:
    enum class Primitive { Box, Sphere, Capsule, Cylinder, Plane };

    struct BlendShape {
        std::string name;
        Vector3 scale = Vector3::one();  // the drawn shape's scale at weight 100
        template <class V>
        void Reflect(V& v) {
            v("name", name, {.required = true, .nonEmpty = true});
            v("scale", scale, {.required = true});
        }
    };

    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;
    SPELLRAIL_CLONABLE(MeshRenderer)
    std::string TypeName() const override { return "MeshRenderer"; }

    Primitive primitive() const { return _primitive; }
    void SetPrimitive(Primitive p) { _primitive = p; }
    // Size in the object's local units (box edges; sphere and capsule: x = diameter, y = height;
    // cylinder: x and z diameters, y height; plane: x by z).
    Vector3 size() const { return _size; }
    void SetSize(Vector3 size) { _size = size; }
    // Centre of the shape in the object's local space (default: the object's origin).
    Vector3 offset() const { return _offset; }
    void SetOffset(Vector3 offset) { _offset = offset; }
    // The model drawn in place of the primitive; null for the primitive.
    const Mesh* mesh() const { return _mesh.get(); }
    void SetMesh(const Mesh* mesh) { _mesh = Assets::AssetRef<Mesh>(mesh); }

    int blendShapeCount() const { return static_cast<int>(_blendShapes.size()); }
    void AddBlendShape(BlendShape shape) { _blendShapes.push_back(std::move(shape)); }
    // Indices outside 0..blendShapeCount()-1 throw ArgumentOutOfRangeError.
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);
    // The scale the blend shapes at their weights give the drawn shape (one without shapes).
    Vector3 BlendShapeScale() const;

    // Enabled mesh renderers on active objects, in the order they were enabled (what is drawn).
    static const std::vector<MeshRenderer*>& enabledRenderers();

    template <class V>
    void Reflect(V& v) {
        Renderer::Reflect(v);
        v("primitive", _primitive);
        v("size", _size);
        v("offset", _offset);
        v("mesh", _mesh);
        v("blendShapes", _blendShapes);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Primitive _primitive = Primitive::Box;
    Vector3 _size = Vector3::one();
    Vector3 _offset;
    Assets::AssetRef<Mesh> _mesh;
    std::vector<BlendShape> _blendShapes;
    std::vector<float> _weights;  // by shape index; shapes past its end weigh 0
};

// A polyline through its points, drawn as a textured strip facing the camera.
class LineRenderer final : public Renderer {
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer&) = default;
    SPELLRAIL_CLONABLE(LineRenderer)
    std::string TypeName() const override { return "LineRenderer"; }

    int positionCount() const { return static_cast<int>(_positions.size()); }
    // Grows with points at the origin or drops the last points; negative counts are taken as 0.
    void SetPositionCount(int count);
    // Points outside 0..positionCount()-1 throw ArgumentOutOfRangeError.
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 position);
    const std::vector<Vector3>& positions() const { return _positions; }
    // World space (default), or the object's local space.
    bool useWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool value) { _useWorldSpace = value; }
    float startWidth() const { return _startWidth; }
    float endWidth() const { return _endWidth; }
    void SetWidth(float start, float end) {
        _startWidth = start;
        _endWidth = end;
    }

    // Enabled line renderers on active objects, in the order they were enabled (what is drawn).
    static const std::vector<LineRenderer*>& enabledRenderers();

    template <class V>
    void Reflect(V& v) {
        Renderer::Reflect(v);
        v("positions", _positions);
        v("useWorldSpace", _useWorldSpace);
        v("startWidth", _startWidth, {.min = 0});
        v("endWidth", _endWidth, {.min = 0});
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Vector3> _positions;
    bool _useWorldSpace = true;
    float _startWidth = 0.1f;
    float _endWidth = 0.1f;
};

// A ribbon left behind a moving object: while emitting, the object's world position is added as a
// point whenever it has moved `minVertexDistance` from the last one, and each point lives `time`
// seconds (game time). At most kMaxPoints are kept, so a trail never allocates after it is made.
class TrailRenderer final : public Renderer {
public:
    static constexpr size_t kMaxPoints = 64;

    TrailRenderer() { _points.reserve(kMaxPoints); }
    TrailRenderer(const TrailRenderer& other)
        : Renderer(other),
          _time(other._time),
          _minVertexDistance(other._minVertexDistance),
          _startWidth(other._startWidth),
          _endWidth(other._endWidth),
          _emitting(other._emitting) {
        _points.reserve(kMaxPoints);
    }
    SPELLRAIL_CLONABLE(TrailRenderer)
    std::string TypeName() const override { return "TrailRenderer"; }

    bool emitting() const { return _emitting; }
    void SetEmitting(bool value) { _emitting = value; }
    // Drops every point.
    void Clear() { _points.clear(); }
    // World positions, oldest first; the start width is the newest point's, where the trail leaves the
    // object.
    int positionCount() const { return static_cast<int>(_points.size()); }
    Vector3 GetPosition(int index) const { return _points.at(static_cast<size_t>(index)).position; }
    float startWidth() const { return _startWidth; }
    float endWidth() const { return _endWidth; }
    // Ages the points by `dt` seconds and adds the object's position when emitting (the late phase
    // calls it every frame).
    void Advance(float dt);

    // Enabled trail renderers on active objects, in the order they were enabled (what is drawn).
    static const std::vector<TrailRenderer*>& enabledRenderers();

    template <class V>
    void Reflect(V& v) {
        Renderer::Reflect(v);
        v("time", _time, {.positive = true});
        v("minVertexDistance", _minVertexDistance, {.min = 0});
        v("startWidth", _startWidth, {.min = 0});
        v("endWidth", _endWidth, {.min = 0});
        v("emitting", _emitting);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Point {
        Vector3 position;
        float age = 0;
    };
    std::vector<Point> _points;
    float _time = 0.5f;
    float _minVertexDistance = 0.02f;
    float _startWidth = 0.05f;
    float _endWidth = 0;
    bool _emitting = true;
};

}  // namespace Engine

template <>
struct Engine::Assets::EnumInfo<Engine::MeshRenderer::Primitive> {
    static constexpr std::string_view What = "primitive";
    static constexpr std::pair<Engine::MeshRenderer::Primitive, std::string_view> Names[] = {
        {Engine::MeshRenderer::Primitive::Box, "Box"},
        {Engine::MeshRenderer::Primitive::Sphere, "Sphere"},
        {Engine::MeshRenderer::Primitive::Capsule, "Capsule"},
        {Engine::MeshRenderer::Primitive::Cylinder, "Cylinder"},
        {Engine::MeshRenderer::Primitive::Plane, "Plane"},
    };
};
