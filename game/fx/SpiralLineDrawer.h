#pragma once
// SpiralLineDrawer: draws a helix into a line, along one axis of the line's own space: point i lies
// i x step along the axis, each point turned by the angle step from the one before, at the radius.

#include <cstdint>

#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace FX {

class SpiralLineDrawer final : public Engine::Behaviour {
public:
    enum class Direction : int32_t { X = 0, Y = 1, Z = 2 };

    SpiralLineDrawer() = default;
    SPELLRAIL_CLONABLE(SpiralLineDrawer)
    std::string TypeName() const override { return "SpiralLineDrawer"; }

    // Sets the helix length (world units) and redraws.
    void SetLength(float length);
    // Redraws: round(length / step) points, halves to even; nothing with a step of 0 or less.
    void Draw();

    float Length() const { return _lenght; }
    Engine::LineRenderer* Line() const { return _line.get(); }
    // Set in code (tools, tests).
    void Set(Engine::LineRenderer* line, float radius, float step, float angleStepDegrees,
             Direction direction) {
        _line = line;
        _radius = radius;
        _step = step;
        _angleStep = angleStepDegrees;
        _direction = direction;
    }

    // `point` turned by `angle` radians about the axis (a' = a cos - b sin, b' = b cos + a sin for
    // the two other coordinates in axis order).
    static Engine::Vector3 RotateAroundX(Engine::Vector3 point, float angle);
    static Engine::Vector3 RotateAroundY(Engine::Vector3 point, float angle);
    static Engine::Vector3 RotateAroundZ(Engine::Vector3 point, float angle);

    template <class V>
    void Reflect(V& v) {
        v("_lenght", _lenght);
        v("_radius", _radius);
        v("_step", _step);
        v("_angleStep", _angleStep);
        v("_direction", _direction);
        v("_line", _line, {.nonEmpty = true});
    }

private:
    float _lenght = 5;
    float _radius = 0.5f;
    float _step = 0.2f;
    float _angleStep = 25;  // degrees between consecutive points
    Direction _direction = Direction::Z;
    Engine::Ref<Engine::LineRenderer> _line;
};

}  // namespace FX

template <>
struct Engine::Assets::EnumInfo<FX::SpiralLineDrawer::Direction> {
    static constexpr std::string_view What = "helix axis";
    static constexpr std::pair<FX::SpiralLineDrawer::Direction, std::string_view> Names[] = {
        {FX::SpiralLineDrawer::Direction::X, "X"},
        {FX::SpiralLineDrawer::Direction::Y, "Y"},
        {FX::SpiralLineDrawer::Direction::Z, "Z"},
    };
};
