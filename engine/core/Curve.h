#pragma once
// Animation curves: designer-made functions of time, keyed with values and tangents and evaluated
// with cubic Hermite interpolation between keys. Outside the keyed range the curve holds the value
// of its first or last key.

#include <cstddef>
#include <vector>

namespace Engine {

struct Keyframe {
    float time = 0;  // seconds or any unit the curve's user picks
    float value = 0;
    float inTangent = 0;   // slope (value per time) arriving at the key
    float outTangent = 0;  // slope leaving the key

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v, float inT = 0, float outT = 0)
        : time(t), value(v), inTangent(inT), outTangent(outT) {}

    template <class V>
    void Reflect(V& v) {
        v("time", time);
        v("value", value);
        v("inTangent", inTangent);
        v("outTangent", outTangent);
    }
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time, and of keys with equal times the first is kept.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Value at `time`: 0 for an empty curve, the key's value for a single key, clamped to the first
    // and last key's values outside the keyed range. An infinite tangent on either side of a segment
    // makes it a step that holds the left key's value.
    float Evaluate(float time) const;

    // Inserts a key in time order; returns its index, or -1 when a key already sits at that time.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    void RemoveKey(int index);
    void SetKeys(std::vector<Keyframe> keys) { *this = AnimationCurve(std::move(keys)); }

    const std::vector<Keyframe>& keys() const { return _keys; }
    int length() const { return static_cast<int>(_keys.size()); }
    const Keyframe& operator[](int index) const { return _keys.at(static_cast<size_t>(index)); }
    // Time of the last key; 0 for an empty curve.
    float LastKeyTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

    // A straight line from (t0, v0) to (t1, v1); a single key when the times are equal.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // The value `v` from t0 to t1 (and, by clamping, everywhere).
    static AnimationCurve Constant(float t0, float t1, float v);

private:
    std::vector<Keyframe> _keys;
};

}  // namespace Engine
