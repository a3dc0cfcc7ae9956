#include "engine/gestures/GestureMatcher.h"

#include <algorithm>
#include <cmath>

namespace Engine::Gestures {

namespace {

// Calls `segment(a, b)` for each step of the path through every point of every stroke.
template <class F>
void ForEachSegment(std::span<const Stroke> strokes, F&& segment) {
    const Vector2* previous = nullptr;
    for (const Stroke& stroke : strokes)
        for (const Vector2& p : stroke) {
            if (previous) segment(*previous, p);
            previous = &p;
        }
}

const Vector2* FirstPoint(std::span<const Stroke> strokes) {
    for (const Stroke& s : strokes)
        if (!s.empty()) return &s.front();
    return nullptr;
}

}  // namespace

void GestureMatcher::SetMaxRotation(float degrees) {
    const float radians = std::clamp(degrees, 0.0f, 180.0f) * Mathf::Deg2Rad;
    _cosLimit = std::cos(radians);
    _sinLimit = std::sin(radians);
}

float GestureMatcher::PathLength(std::span<const Stroke> strokes) {
    double length = 0;
    ForEachSegment(strokes, [&](Vector2 a, Vector2 b) { length += (b - a).magnitude(); });
    return static_cast<float>(length);
}

// Resampled to kPoints evenly spaced points.
bool GestureMatcher::Resample(std::span<const Stroke> strokes, float (&out)[2 * kPoints]) {
    const Vector2* first = FirstPoint(strokes);
    const double length = PathLength(strokes);
    if (!first || !(length > 0) || !std::isfinite(length)) return false;
    const double interval = length / (kPoints - 1);
    out[0] = first->x;
    out[1] = first->y;
    int k = 1;
    double along = 0;  // path distance at the start of the current segment
    Vector2 last = *first;
    ForEachSegment(strokes, [&](Vector2 a, Vector2 b) {
        const double d = (b - a).magnitude();
        if (d > 0)
            while (k < kPoints && along + d >= k * interval) {
                const float t = static_cast<float>((k * interval - along) / d);
                out[2 * k] = a.x + (b.x - a.x) * t;
                out[2 * k + 1] = a.y + (b.y - a.y) * t;
                ++k;
            }
        along += d;
        last = b;
    });
    for (; k < kPoints; ++k) {  // rounding may leave the end short of a point
        out[2 * k] = last.x;
        out[2 * k + 1] = last.y;
    }
    return true;
}

void GestureMatcher::Describe(const float (&raw)[2 * kPoints], Loop& out) {
    double cx = 0, cy = 0, lo[2] = {raw[0], raw[1]}, hi[2] = {raw[0], raw[1]};
    for (int i = 0; i < kPoints; ++i)
        for (int a = 0; a < 2; ++a) {
            (a == 0 ? cx : cy) += raw[2 * i + a];
            lo[a] = std::min(lo[a], double(raw[2 * i + a]));
            hi[a] = std::max(hi[a], double(raw[2 * i + a]));
        }
    // Step i goes from point i to point i + 1; the last one closes the loop back to point 0.
    for (int i = 0; i < kPoints; ++i) {
        const int j = (i + 1) % kPoints;
        const float dx = raw[2 * j] - raw[2 * i], dy = raw[2 * j + 1] - raw[2 * i + 1];
        const float d = std::sqrt(dx * dx + dy * dy);
        out.steps[2 * i] = d > 0 ? dx / d : 0;
        out.steps[2 * i + 1] = d > 0 ? dy / d : 0;
        if (i == kPoints - 1) out.closed = d < 0.35 * std::max(hi[0] - lo[0], hi[1] - lo[1]);
    }
    cx /= kPoints;
    cy /= kPoints;
    double norm = 0;
    for (int i = 0; i < kPoints; ++i) {
        out.points[2 * i] = static_cast<float>(raw[2 * i] - cx);
        out.points[2 * i + 1] = static_cast<float>(raw[2 * i + 1] - cy);
        norm += double(out.points[2 * i]) * out.points[2 * i] +
                double(out.points[2 * i + 1]) * out.points[2 * i + 1];
    }
    norm = std::sqrt(norm);
    for (float& v : out.points) v = norm > 0 ? static_cast<float>(v / norm) : 0;
}

// The loop read from point `first` on, backwards when `reverse`. A shift or a reversal only reorders
// the points and steps: the centroid and the scale stay.
void GestureMatcher::Arrange(const Loop& loop, int first, bool reverse, Shape& out) {
    for (int i = 0; i < kPoints; ++i) {
        const int j = reverse ? (first - i + kPoints) % kPoints : (first + i) % kPoints;
        out.points[2 * i] = loop.points[2 * j];
        out.points[2 * i + 1] = loop.points[2 * j + 1];
    }
    for (int i = 0; i + 1 < kPoints; ++i) {
        const int j = reverse ? (first - i - 1 + kPoints) % kPoints : (first + i) % kPoints;
        const float sign = reverse ? -1.0f : 1.0f;
        out.steps[2 * i] = sign * loop.steps[2 * j];
        out.steps[2 * i + 1] = sign * loop.steps[2 * j + 1];
    }
    out.closed = loop.closed;
}

namespace {

// Over `Pairs` (x, y) pairs: a = sum of t . c, b = sum of t x c; four sums at a time, which the
// compiler keeps in flight together.
template <int Pairs>
void Correlate(const float* t, const float* c, float& a, float& b) {
    float a4[4] = {}, b4[4] = {};
    auto add = [&](int i, int k) {
        const float tx = t[2 * i], ty = t[2 * i + 1], cx = c[2 * i], cy = c[2 * i + 1];
        a4[k] += tx * cx + ty * cy;
        b4[k] += tx * cy - ty * cx;
    };
    for (int i = 0; i < Pairs / 4 * 4; i += 4)
        for (int k = 0; k < 4; ++k) add(i + k, k);
    for (int i = Pairs / 4 * 4; i < Pairs; ++i) add(i, 0);
    a = (a4[0] + a4[1]) + (a4[2] + a4[3]);
    b = (b4[0] + b4[1]) + (b4[2] + b4[3]);
}

}  // namespace

// Both cosines at the best turn of the candidate within the limit.
float GestureMatcher::Similarity(const Shape& templ, const Shape& candidate) const {
    float a, b, da, db;
    Correlate<kPoints>(templ.points, candidate.points, a, b);
    Correlate<kPoints - 1>(templ.steps, candidate.steps, da, db);
    // The best turn is atan2(b, a); past the limit, the limit on b's side.
    const float r = std::sqrt(a * a + b * b);
    float c = _cosLimit, s = b < 0 ? -_sinLimit : _sinLimit;
    if (r > 0 && a >= r * _cosLimit) {
        c = a / r;
        s = b / r;
    }
    const float points = a * c + b * s;
    const float steps = (da * c + db * s) / (kPoints - 1);
    return 0.5f * (points + steps);
}

bool GestureMatcher::AddTemplate(int label, std::span<const Stroke> strokes) {
    if (label < 0 || !Resample(strokes, _raw)) return false;
    Shape shape;
    Describe(_raw, _loop);
    Arrange(_loop, 0, false, shape);
    _templates.push_back(shape);
    _labels.push_back(label);
    return true;
}

void GestureMatcher::Clear() {
    _templates.clear();
    _labels.clear();
}

GestureMatch GestureMatcher::Match(std::span<const Stroke> strokes) const {
    GestureMatch best;
    if (_labels.empty() || !Resample(strokes, _raw)) return best;
    Describe(_raw, _loop);
    const bool closed = _loop.closed;
    int bestStart = 0;
    bool bestReverse = false;
    auto tryStart = [&](int start, bool reverse) {
        Arrange(_loop, reverse ? (start + kPoints - 1) % kPoints : start, reverse, _candidate);
        for (size_t t = 0; t < _labels.size(); ++t) {
            if (start != 0 && !_templates[t].closed) continue;
            const float score = Similarity(_templates[t], _candidate);
            if (score > best.score) {
                best = {_labels[t], score};
                bestStart = start;
                bestReverse = reverse;
            }
        }
    };
    // A closed drawing starts every eighth of its length, then two points either side of the best.
    constexpr int kCoarse = kPoints / 8;
    for (int start = 0; start < (closed ? kPoints : 1); start += kCoarse)
        for (bool reverse : {false, true}) tryStart(start, reverse);
    if (closed) {
        const int around = bestStart;
        const bool reverse = bestReverse;
        for (int offset : {-2, 2}) tryStart((around + offset + kPoints) % kPoints, reverse);
    }
    return best;
}

}  // namespace Engine::Gestures
