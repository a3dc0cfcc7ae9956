#pragma once
// Spline: a path as a scene component. Its control points are the object's direct children, in
// sibling order; each child's local position is a point of the curve in the spline's own space.
// Children may carry components of their own (a level's control points do), which is how game code
// recognises special points. The curve is rebuilt whenever a point moves, appears or goes away.
//
// Own-space values (length, PointAtDistance) are in the spline object's local units; world values
// (PositionAt, OrientationAt) go through its transform. Relative positions run from 0 at the first
// control point to 1 at the last.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/scene/Component.h"
#include "engine/spline/SplinePath.h"

namespace Engine {

class GameObject;

class Spline final : public Component {
public:
    Spline() = default;
    SPELLRAIL_CLONABLE(Spline)
    std::string TypeName() const override { return "Spline"; }

    SplinePath::Interpolation interpolation() const { return _interpolation; }
    void SetInterpolation(SplinePath::Interpolation mode);

    // --- control points ---
    int pointCount() const;
    // Throws ArgumentOutOfRangeError outside [0, pointCount).
    GameObject* GetPoint(int index) const;
    // Index of a control point of this spline, or -1.
    int IndexOf(const GameObject* point) const;
    // The first control point; nullptr for a spline without points.
    GameObject* FirstPoint() const;
    // The control point after `point`; nullptr after the last one or for an object that is not one
    // of this spline's points.
    GameObject* NextPoint(const GameObject* point) const;
    // Relative position (0..1) of a control point. Throws ArgumentError for an object that is not
    // one of this spline's points.
    float ParameterOf(const GameObject* point) const;

    // --- own space ---
    // The curve, up to date with the points.
    const SplinePath& path() const;
    float length() const { return path().length(); }
    Vector3 PointAtDistance(float distance) const { return path().PositionAtDistance(distance); }

    // --- world space (t = relative position, clamped to 0..1) ---
    Vector3 PositionAt(float t) const;
    Vector3 DirectionAt(float t) const;
    // Looking along the path with world up.
    Quaternion OrientationAt(float t) const;
    // The same at a distance along the curve (own units): exact at control points.
    Vector3 WorldPositionAtDistance(float distance) const;
    Quaternion WorldOrientationAtDistance(float distance) const;
    // Relative position of the curve point nearest to a world position.
    float ParameterOfPosition(Vector3 worldPosition) const;

    template <class V>
    void Reflect(V& v) {
        v("_interpolation", _interpolation);
    }

private:
    SplinePath::Interpolation _interpolation = SplinePath::Interpolation::CatmullRom;
    // What the cached curve was built from: each point's object id and transform version.
    // Runtime state: a copy starts with its own.
    struct RunState {
        mutable std::vector<std::pair<uint64_t, uint64_t>> _builtFrom;
        mutable bool _built = false;
        mutable SplinePath _path;
    };
    FreshOnCopy<RunState> _run;
};

}  // namespace Engine

template <>
struct Engine::Assets::EnumInfo<Engine::SplinePath::Interpolation> {
    static constexpr std::string_view What = "interpolation";
    static constexpr std::pair<Engine::SplinePath::Interpolation, std::string_view> Names[] = {
        {Engine::SplinePath::Interpolation::CatmullRom, "catmullRom"},
        {Engine::SplinePath::Interpolation::Linear, "linear"}};
};
