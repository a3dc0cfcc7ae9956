#pragma once
// SplinePath: the curve of a path through control points, with an arc-length table so that motion
// along it runs at an even speed. The curve passes through every control point: a centripetal
// Catmull-Rom curve (no cusps or loops where points are unevenly spaced), or straight segments.
//
// Distances are along the curve, in the units of the points (metres); the relative position ("path
// parameter") is distance / length, 0 at the first point and 1 at the last. The distance of a control
// point is exact: moving to it lands exactly on the point.

#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class SplinePath {
public:
    enum class Interpolation { CatmullRom, Linear };

    SplinePath() = default;
    explicit SplinePath(std::vector<Vector3> points, Interpolation interpolation = Interpolation::CatmullRom);

    int pointCount() const { return static_cast<int>(_points.size()); }
    Vector3 point(int index) const { return _points.at(static_cast<size_t>(index)); }
    const std::vector<Vector3>& points() const { return _points; }
    Interpolation interpolation() const { return _interpolation; }
    // Total length along the curve; 0 with fewer than two points.
    float length() const { return _length; }

    // Distance along the curve of control point `index` (0 for the first).
    float DistanceOfPoint(int index) const;
    // Relative position of control point `index`: 0 for the first, 1 for the last (0 when the path
    // has no length).
    float ParameterOfPoint(int index) const;
    // Index of the first control point lying beyond `distance` (strictly), or -1 when none does.
    int NextPointAfter(float distance) const;

    // Point and unit direction at a distance along the curve, clamped to [0, length].
    Vector3 PositionAtDistance(float distance) const;
    Vector3 DirectionAtDistance(float distance) const;
    // The same at a relative position, clamped to [0, 1].
    Vector3 PositionAt(float t) const { return PositionAtDistance(t * _length); }
    Vector3 DirectionAt(float t) const { return DirectionAtDistance(t * _length); }
    // Relative position of the curve point nearest to `position`.
    float ParameterOfPosition(Vector3 position) const;

private:
    // Curve point of segment `k` (from point k to k + 1) at curve parameter u in [0, 1].
    Vector3 Evaluate(int segment, float u) const;
    // Segment and curve parameter at a distance.
    void Locate(float distance, int& segment, float& u) const;

    static constexpr int kSamples = 32;  // arc-length samples per segment
    std::vector<Vector3> _points;
    Interpolation _interpolation = Interpolation::CatmullRom;
    std::vector<float> _pointDistance;   // per control point
    std::vector<float> _sampleDistance;  // per segment, kSamples + 1 cumulative distances
    float _length = 0;
};

}  // namespace Engine
