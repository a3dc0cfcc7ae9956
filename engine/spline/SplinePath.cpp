/*
 * Measures a curve through control points and answers queries by distance along it. The
 * constructor sums short chords into two cumulative tables, one entry per control point and
 * kSamples + 1 per segment. Locate searches these tables to turn a distance into a segment and a
 * curve parameter, and Evaluate turns that pair into a point; position and direction queries chain
 * the two. ParameterOfPosition goes the other way, from a point in space to a share of the length.
 * The tables are filled only at construction, so queries depend on no earlier call.
 */
#include "engine/spline/SplinePath.h"

#include <algorithm>
#include <cmath>

namespace Engine {

SplinePath::SplinePath(std::vector<Vector3> points, Interpolation interpolation)
    : _points(std::move(points)), _interpolation(interpolation) {
    int segments = std::max(0, pointCount() - 1);
    _pointDistance.assign(_points.size(), 0.0f);
    // Four points make 3 segments and 3 * 33 = 99 entries; with no point or one point the table
    // stays empty.
    _sampleDistance.assign(static_cast<size_t>(segments) * (kSamples + 1), 0.0f);
    // Accumulated in double so long paths do not drift; stored in float like everything else.
    double total = 0;
    for (int k = 0; k < segments; ++k) {
        float* s = &_sampleDistance[static_cast<size_t>(k) * (kSamples + 1)];
        // Repeats the end of the previous segment, so each block of 33 entries can be searched
        // without its neighbours.
        s[0] = static_cast<float>(total);
        Vector3 previous = _points[static_cast<size_t>(k)];
        for (int j = 1; j <= kSamples; ++j) {
            Vector3 p = j == kSamples ? _points[static_cast<size_t>(k) + 1]
                                      : Evaluate(k, static_cast<float>(j) / kSamples);
            total += Vector3::Distance(previous, p);
            s[j] = static_cast<float>(total);
            previous = p;
        }
        _pointDistance[static_cast<size_t>(k) + 1] = static_cast<float>(total);
    }
    _length = static_cast<float>(total);
}

float SplinePath::DistanceOfPoint(int index) const {
    return _pointDistance.at(static_cast<size_t>(index));
}

float SplinePath::ParameterOfPoint(int index) const {
    if (_length <= 0) return 0;
    if (index == pointCount() - 1) return 1.0f;
    return DistanceOfPoint(index) / _length;
}

int SplinePath::NextPointAfter(float distance) const {
    // With point distances 0, 2 and 5, a distance of 2 gives index 2 and a distance of 5 gives -1.
    auto it = std::upper_bound(_pointDistance.begin(), _pointDistance.end(), distance);
    return it == _pointDistance.end() ? -1 : static_cast<int>(it - _pointDistance.begin());
}

Vector3 SplinePath::Evaluate(int k, float u) const {
    const Vector3& p1 = _points[static_cast<size_t>(k)];
    const Vector3& p2 = _points[static_cast<size_t>(k) + 1];
    if (_interpolation == Interpolation::Linear) return Vector3::LerpUnclamped(p1, p2, u);
    // End segments get a mirrored phantom neighbour so the curve keeps its direction there.
    Vector3 p0 = k > 0 ? _points[static_cast<size_t>(k) - 1] : p1 * 2.0f - p2;
    Vector3 p3 = k + 2 < pointCount() ? _points[static_cast<size_t>(k) + 2] : p2 * 2.0f - p1;
    // Centripetal knots: t(i+1) = t(i) + |P(i+1) - P(i)|^0.5, never a zero step.
    auto knot = [](Vector3 a, Vector3 b) { return std::max(std::sqrt(Vector3::Distance(a, b)), 1e-4f); };
    // Points 4 units apart get a knot step of 2; the 1e-4 floor keeps coincident points from
    // causing a division by zero below.
    float t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
    // Maps u onto the middle knot span, so 0 gives p1 and 1 gives p2; the outer points only shape
    // the bend.
    float t = t1 + (t2 - t1) * u;
    Vector3 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
    Vector3 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
    Vector3 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
    Vector3 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
    Vector3 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
    return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
}

void SplinePath::Locate(float distance, int& segment, float& u) const {
    int segments = pointCount() - 1;
    distance = Mathf::Clamp(distance, 0.0f, _length);
    // The segment whose end lies at or beyond the distance; a control point starts its segment.
    auto it = std::upper_bound(_pointDistance.begin() + 1, _pointDistance.end(), distance);
    // With point distances 0, 2 and 5, a distance of 2 finds the 5 and gives segment 1; a distance
    // of 5 finds nothing, and the min brings the result back to the last segment.
    segment = std::min(static_cast<int>(it - _pointDistance.begin()) - 1, segments - 1);
    const float* s = &_sampleDistance[static_cast<size_t>(segment) * (kSamples + 1)];
    int j = static_cast<int>(std::upper_bound(s, s + kSamples + 1, distance) - s) - 1;
    j = std::clamp(j, 0, kSamples - 1);
    float span = s[j + 1] - s[j];
    float f = span > 0 ? (distance - s[j]) / span : 0.0f;
    u = (static_cast<float>(j) + Mathf::Clamp01(f)) / kSamples;
}

Vector3 SplinePath::PositionAtDistance(float distance) const {
    if (_points.empty()) return {};
    if (pointCount() == 1) return _points[0];
    int k;
    float u;
    Locate(distance, k, u);
    // Returns the stored control point at either end, so Evaluate's rounding does not move it.
    if (u <= 0) return _points[static_cast<size_t>(k)];
    if (u >= 1) return _points[static_cast<size_t>(k) + 1];
    return Evaluate(k, u);
}

Vector3 SplinePath::DirectionAtDistance(float distance) const {
    if (pointCount() < 2 || _length <= 0) return Vector3::forward();
    int k;
    float u;
    Locate(distance, k, u);
    // A short chord around u, one-sided at the ends of the segment.
    constexpr float h = 1e-3f;
    float a = std::max(0.0f, u - h), b = std::min(1.0f, u + h);
    Vector3 d = (Evaluate(k, b) - Evaluate(k, a)).normalized();
    // The chord can vanish, for example where points coincide; the straight line between the
    // control points is tried next, then forward.
    if (d.sqrMagnitude() == 0)
        d = (_points[static_cast<size_t>(k) + 1] - _points[static_cast<size_t>(k)]).normalized();
    return d.sqrMagnitude() == 0 ? Vector3::forward() : d;
}

float SplinePath::ParameterOfPosition(Vector3 position) const {
    if (pointCount() < 2 || _length <= 0) return 0;
    // Nearest point on the polyline of arc-length samples, refined within its sample span.
    float bestDistance = 0, bestSq = INFINITY;
    int segments = pointCount() - 1;
    for (int k = 0; k < segments; ++k) {
        const float* s = &_sampleDistance[static_cast<size_t>(k) * (kSamples + 1)];
        Vector3 a = _points[static_cast<size_t>(k)];
        for (int j = 1; j <= kSamples; ++j) {
            Vector3 b = j == kSamples ? _points[static_cast<size_t>(k) + 1]
                                      : Evaluate(k, static_cast<float>(j) / kSamples);
            Vector3 ab = b - a;
            float len2 = ab.sqrMagnitude();
            // Projects the position onto the chord and clamps to its ends; a chord of no length
            // counts as its start point.
            float f = len2 > 0 ? Mathf::Clamp01(Vector3::Dot(position - a, ab) / len2) : 0.0f;
            float sq = (a + ab * f - position).sqrMagnitude();
            // Strictly less, so of equally near spots the one earliest on the path wins.
            if (sq < bestSq) {
                bestSq = sq;
                bestDistance = s[j - 1] + (s[j] - s[j - 1]) * f;
            }
            a = b;
        }
    }
    return bestDistance / _length;
}

}  // namespace Engine
