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
    _maxRotationDegrees = std::clamp(degrees, 0.0f, 180.0f);
    const float radians = _maxRotationDegrees * Mathf::Deg2Rad;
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

void GestureMatcher::Describe(const float (&raw)[2 * kPoints], int start, bool reverse, Shape& out) {
    double cx = 0, cy = 0, lo[2] = {raw[0], raw[1]}, hi[2] = {raw[0], raw[1]};
    for (int i = 0; i < kPoints; ++i) {
        const int j = reverse ? (start - i + 2 * kPoints) % kPoints : (start + i) % kPoints;
        out.points[2 * i] = raw[2 * j];
        out.points[2 * i + 1] = raw[2 * j + 1];
        cx += raw[2 * j];
        cy += raw[2 * j + 1];
        for (int a = 0; a < 2; ++a) {
            lo[a] = std::min(lo[a], double(raw[2 * j + a]));
            hi[a] = std::max(hi[a], double(raw[2 * j + a]));
        }
    }
    for (int i = 0; i + 1 < kPoints; ++i) {
        const float dx = out.points[2 * i + 2] - out.points[2 * i],
                    dy = out.points[2 * i + 3] - out.points[2 * i + 1];
        const float d = std::sqrt(dx * dx + dy * dy);
        out.steps[2 * i] = d > 0 ? dx / d : 0;
        out.steps[2 * i + 1] = d > 0 ? dy / d : 0;
    }
    const float ex = out.points[2 * kPoints - 2] - out.points[0],
                ey = out.points[2 * kPoints - 1] - out.points[1];
    out.closed = std::sqrt(ex * ex + ey * ey) < 0.35 * std::max(hi[0] - lo[0], hi[1] - lo[1]);
    cx /= kPoints;
    cy /= kPoints;
    double norm = 0;
    for (int i = 0; i < kPoints; ++i) {
        out.points[2 * i] = static_cast<float>(out.points[2 * i] - cx);
        out.points[2 * i + 1] = static_cast<float>(out.points[2 * i + 1] - cy);
        norm += double(out.points[2 * i]) * out.points[2 * i] +
                double(out.points[2 * i + 1]) * out.points[2 * i + 1];
    }
    norm = std::sqrt(norm);
    for (float& v : out.points) v = norm > 0 ? static_cast<float>(v / norm) : 0;
}

// Both cosines at the best turn of the candidate within the limit.
float GestureMatcher::Similarity(const Shape& templ, const Shape& candidate) const {
    float a = 0, b = 0;
    for (int i = 0; i < 2 * kPoints; i += 2) {
        a += templ.points[i] * candidate.points[i] + templ.points[i + 1] * candidate.points[i + 1];
        b += templ.points[i] * candidate.points[i + 1] - templ.points[i + 1] * candidate.points[i];
    }
    float turn = std::atan2(b, a);
    const float limit = _maxRotationDegrees * Mathf::Deg2Rad;
    turn = std::clamp(turn, -limit, limit);
    const float c = std::cos(turn), s = std::sin(turn);
    float da = 0, db = 0;
    for (int i = 0; i < 2 * (kPoints - 1); i += 2) {
        da += templ.steps[i] * candidate.steps[i] + templ.steps[i + 1] * candidate.steps[i + 1];
        db += templ.steps[i] * candidate.steps[i + 1] - templ.steps[i + 1] * candidate.steps[i];
    }
    const float points = a * c + b * s;
    const float steps = (da * c + db * s) / (kPoints - 1);
    return 0.5f * (points + steps);
}

bool GestureMatcher::AddTemplate(int label, std::span<const Stroke> strokes) {
    if (label < 0 || !Resample(strokes, _raw)) return false;
    Shape shape;
    Describe(_raw, 0, false, shape);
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
    Describe(_raw, 0, false, _candidate);
    const bool closed = _candidate.closed;
    // Every second starting point of a closed drawing: a sixteenth of its length apart.
    const int starts = closed ? kPoints : 1, step = 2;
    for (int start = 0; start < starts; start += step)
        for (bool reverse : {false, true}) {
            Describe(_raw, reverse ? (start + kPoints - 1) % kPoints : start, reverse, _candidate);
            for (size_t t = 0; t < _labels.size(); ++t) {
                if (start > 0 && !_templates[t].closed) continue;
                const float score = Similarity(_templates[t], _candidate);
                if (score > best.score) best = {_labels[t], score};
            }
        }
    return best;
}

}  // namespace Engine::Gestures
