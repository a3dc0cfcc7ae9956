/*
 * Turns a drawing into timed finger samples by reworking one polyline in stages: the joined
 * strokes are scaled, stretched and turned, their ends cut or extended, the result swayed sideways
 * and then sampled over time. Stages find places on the line by distance, through a table of
 * cumulative lengths that must be rebuilt whenever the points change. The random draws are part of
 * the result: adding or reordering one changes the trace that a given seed produces.
 */
#include "engine/gestures/HumanTracing.h"

#include <algorithm>
#include <cmath>

namespace Engine::Gestures {

namespace {

float Spread(RandomGenerator& random, float fraction) {
    return random.Range(-fraction, fraction);
}

// The point at distance `s` along the polyline whose cumulative lengths are `along`.
Vector2 PointAt(const std::vector<Vector2>& path, const std::vector<float>& along, float s) {
    if (s <= 0) return path.front();
    if (s >= along.back()) return path.back();
    // The first entry beyond s ends the segment, and since along starts at 0 and s is positive, i
    // is at least 1. Repeated points are stepped over: with lengths 0, 3, 3, 7 and s = 3, i is 3
    // and the answer is path[2].
    auto it = std::upper_bound(along.begin(), along.end(), s);
    size_t i = static_cast<size_t>(it - along.begin());
    float d = along[i] - along[i - 1];
    float t = d > 0 ? (s - along[i - 1]) / d : 0;
    return Vector2::Lerp(path[i - 1], path[i], t);
}

void Lengths(const std::vector<Vector2>& path, std::vector<float>& along) {
    along.assign(path.size(), 0);
    for (size_t i = 1; i < path.size(); ++i) along[i] = along[i - 1] + (path[i] - path[i - 1]).magnitude();
}

}  // namespace

void TraceLikeAHand(std::span<const Stroke> drawing, Vector2 centre, const TracingStyle& style,
                    RandomGenerator& random, std::vector<TracedPoint>& out) {
    out.clear();
    std::vector<Vector2> path;
    for (const Stroke& s : drawing) path.insert(path.end(), s.begin(), s.end());
    // A positive length means two points differ, so extent below cannot be zero; the negated test
    // also turns away NaN.
    if (path.size() < 2 || !(GestureMatcher::PathLength(drawing) > 0)) return;

    // Place, size, proportion and turn.
    Vector2 lo = path.front(), hi = path.front();
    for (Vector2 p : path) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const Vector2 mid = (lo + hi) * 0.5f;
    const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
    const float size = style.size * (1 + Spread(random, style.sizeVariation));
    // One axis is multiplied by the root and the other divided by it, so a draw of 0.15 changes
    // their ratio by 1.15 and keeps the area.
    const float aspect = std::sqrt(1 + Spread(random, style.aspectVariation));
    const float turn = Spread(random, style.maxRotation) * Mathf::Deg2Rad;
    const float c = std::cos(turn), s = std::sin(turn);
    for (Vector2& p : path) {
        Vector2 q = (p - mid) * (size / extent);
        q = {q.x * aspect, q.y / aspect};
        p = {q.x * c - q.y * s, q.y * c + q.x * s};
    }
    std::vector<float> along;
    Lengths(path, along);

    // Ends: a negative change stops short, a positive one runs on along the end's direction.
    const float length = along.back();
    const float startChange = Spread(random, style.endVariation) * length;
    const float endChange = Spread(random, style.endVariation) * length;
    auto direction = [&](float from, float to) {
        return (PointAt(path, along, to) - PointAt(path, along, from)).normalized();
    };
    // Directions are taken over a short stretch, not the last segment, which may be tiny. Both
    // point outwards from the path.
    const float probe = std::min(length * 0.05f, 20.0f);
    const Vector2 startDir = direction(probe, 0), endDir = direction(length - probe, length);
    const float first = std::max(-startChange, 0.0f), last = length - std::max(-endChange, 0.0f);

    // Dense samples of the changed path with the sway, every pixel or so.
    const float runOnStart = std::max(startChange, 0.0f), runOnEnd = std::max(endChange, 0.0f);
    // With length 1000, a start change of -40 and an end change of 30, first is 40, last is 1000
    // and total is 0 + 960 + 30 = 990.
    const float total = runOnStart + (last - first) + runOnEnd;
    const int dense = std::max(64, static_cast<int>(total));
    const float swayAmplitude = style.wobble * size * random.Range(0.5f, 1.0f);
    const float swayCycles = random.Range(0.5f, 2.0f), swayPhase = random.Range(0.0f, 2 * Mathf::PI);
    std::vector<Vector2> traced(static_cast<size_t>(dense) + 1);
    for (int i = 0; i <= dense; ++i) {
        float d = total * static_cast<float>(i) / static_cast<float>(dense);
        Vector2 p;
        if (d < runOnStart)
            p = path.front() + startDir * (runOnStart - d);
        else if (d > runOnStart + (last - first))
            p = path.back() + endDir * (d - runOnStart - (last - first));
        else
            p = PointAt(path, along, first + d - runOnStart);
        traced[static_cast<size_t>(i)] = p;
    }
    const std::vector<Vector2> smooth = traced;  // the sway's normals come from the unswayed path
    for (int i = 0; i <= dense; ++i) {
        const size_t k = static_cast<size_t>(i);
        Vector2 tangent = smooth[std::min(k + 1, smooth.size() - 1)] - smooth[k > 0 ? k - 1 : 0];
        Vector2 normal = Vector2{-tangent.y, tangent.x}.normalized();
        float u = static_cast<float>(i) / static_cast<float>(dense);
        traced[k] =
            smooth[k] + normal * (swayAmplitude * std::sin(2 * Mathf::PI * swayCycles * u + swayPhase));
    }
    // The sway lengthened or shortened the path, so duration and positions need fresh lengths.
    Lengths(traced, along);

    // Timing: half steady, half the bell-shaped speed of a reaching hand.
    const float speed = std::max(style.speed * (1 + Spread(random, style.speedVariation)), 1.0f);
    const float duration = along.back() / speed;
    const float dt = std::max(style.sampleInterval, 1e-4f);
    // The extra sample holds the lift, its time cut to duration: 0.25 s at 0.1 s steps gives 4
    // samples, at 0, 0.1, 0.2 and 0.25.
    const int samples = std::max(2, static_cast<int>(std::ceil(duration / dt)) + 1);
    out.reserve(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        float t = std::min(static_cast<float>(i) * dt, duration);
        float tau = duration > 0 ? t / duration : 1;
        // Runs from 0 to 1 with zero slope at both ends. Mixed half and half with tau, the speed
        // is half the average at the ends and about 1.44 times it in the middle.
        float bell = tau * tau * tau * (10 - 15 * tau + 6 * tau * tau);
        Vector2 p = PointAt(traced, along, along.back() * (0.5f * tau + 0.5f * bell));
        Vector2 tremor = random.insideUnitCircle() * style.jitter;
        out.push_back({centre + p + tremor, t});
    }
}

}  // namespace Engine::Gestures
