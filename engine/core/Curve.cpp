/*
 * Builds, edits and evaluates curves over a key list held in strictly increasing time, provided no
 * key time is NaN. The constructor sorts and drops duplicates, AddKey refuses a taken time, and
 * removal cannot disturb the order. Evaluate relies on this for its binary search and for a
 * non-zero gap between neighbours.
 */
#include "engine/core/Curve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    // Stable, so among equal times the key given first stays first and survives the filter below.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    _keys.reserve(keys.size());
    for (const Keyframe& k : keys)
        if (_keys.empty() || _keys.back().time != k.time) _keys.push_back(k);
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    // NaN compares false with each key, so without this test the search would run off the end.
    if (time <= _keys.front().time || std::isnan(time)) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;

    // First key strictly after `time`; the loop above guarantees one exists past index 0.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;

    // Tangents are per unit of time, so dt rescales them to the 0..1 segment. Linear(0, 0, 2, 10)
    // has slope 5; at time 1 the tangent terms cancel (1.25 - 1.25), leaving 5.
    float dt = b.time - a.time;
    float s = (time - a.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

int AnimationCurve::AddKey(Keyframe key) {
    auto at = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != _keys.end() && at->time == key.time) return -1;
    auto index = at - _keys.begin();
    _keys.insert(at, key);
    return static_cast<int>(index);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length())
        throw ArgumentOutOfRangeError("AnimationCurve::RemoveKey: index " + std::to_string(index) +
                                      " outside 0.." + std::to_string(length() - 1));
    _keys.erase(_keys.begin() + index);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
    float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe(t0, v0, 0, slope), Keyframe(t1, v1, slope, 0)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve({Keyframe(t0, v), Keyframe(t1, v)});
}

}  // namespace Engine
