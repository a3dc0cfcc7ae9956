#pragma once
// MeshRenderer: draws its object as a lit primitive shape. Headless builds only carry it; a front end
// reads the enabled renderers at the end of the frame and draws them with the main camera.
//
// The shape sits at `offset` in the object's local space, turned by `rotation` and sized by `size`
// (local units, before the object's own scale):
//   Box       extents x, y, z
//   Sphere    diameters along x, y, z (an ellipsoid when they differ)
//   Capsule   along local y: diameter min(x, z), total height y (at least the diameter); the end caps
//             stay round
//   Cylinder  along local y: diameters x and z, height y
//   Plane     flat in local x-z, facing +y: x by z (y is ignored)
// A colour with alpha below 1 is drawn see-through, after the solid shapes.

#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Plane };

class MeshRenderer final : public Behaviour {
public:
    MeshRenderer() = default;
    MeshRenderer(PrimitiveShape shape, Vector3 size, Color color)
        : _shape(shape), _size(size), _color(color) {}
    MeshRenderer(const MeshRenderer& other)
        : Behaviour(other),
          _shape(other._shape),
          _size(other._size),
          _offset(other._offset),
          _rotation(other._rotation),
          _color(other._color) {}
    SPELLRAIL_CLONABLE(MeshRenderer)
    std::string TypeName() const override { return "MeshRenderer"; }

    // Enabled renderers on active objects, in the order they were enabled.
    static const std::vector<MeshRenderer*>& allRenderers();

    PrimitiveShape shape() const { return _shape; }
    void SetShape(PrimitiveShape shape) { _shape = shape; }
    // Local units (default 1, 1, 1); negative or non-finite parts become 0.
    Vector3 size() const { return _size; }
    void SetSize(Vector3 size);
    // Centre of the shape in the object's local space (default 0, 0, 0).
    Vector3 offset() const { return _offset; }
    void SetOffset(Vector3 offset) { _offset = offset; }
    Quaternion rotation() const { return _rotation; }
    void SetRotation(Quaternion rotation) { _rotation = rotation; }
    Color color() const { return _color; }
    void SetColor(Color color) { _color = color; }

    template <class V>
    void Reflect(V& v) {
        v("shape", _shape);
        v("size", _size);
        v("offset", _offset);
        v("rotation", _rotation);
        v("color", _color);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    PrimitiveShape _shape = PrimitiveShape::Box;
    Vector3 _size = Vector3::one();
    Vector3 _offset;
    Quaternion _rotation = Quaternion::identity();
    Color _color = Color::white();
};

}  // namespace Engine

template <>
struct Engine::Assets::EnumInfo<Engine::PrimitiveShape> {
    using S = Engine::PrimitiveShape;
    static constexpr std::string_view What = "primitive shape";
    static constexpr std::pair<S, std::string_view> Names[] = {{S::Box, "Box"},
                                                               {S::Sphere, "Sphere"},
                                                               {S::Capsule, "Capsule"},
                                                               {S::Cylinder, "Cylinder"},
                                                               {S::Plane, "Plane"}};
};
