#pragma once
// A float range that designers set, with a uniform random roll inside it (sound volumes and pitches).

#include "engine/core/Random.h"

namespace EditorExtensions::Data {

class RangedFloat {
public:
    RangedFloat() = default;
    // min, max: the range rolled in; rangeMin, rangeMax: the outer bounds the editor offers.
    RangedFloat(float min, float max, float rangeMin, float rangeMax)
        : MinValue(min), MaxValue(max), _rangeMin(rangeMin), _rangeMax(rangeMax) {}

    float Min() const { return MinValue; }
    void SetMin(float v) { MinValue = v; }
    float Max() const { return MaxValue; }
    void SetMax(float v) { MaxValue = v; }

    // Uniform in [MinValue, MaxValue], both included, from the engine's generator.
    float Roll() const { return Engine::Random::Range(MinValue, MaxValue); }

    float RangeMin() const { return _rangeMin; }
    float RangeMax() const { return _rangeMax; }

    template <class V>
    void Reflect(V& v) {
        v("MinValue", MinValue);
        v("MaxValue", MaxValue);
        v("_rangeMin", _rangeMin);
        v("_rangeMax", _rangeMax);
    }

    float MinValue = 0.0f;
    float MaxValue = 1.0f;

private:
    float _rangeMin = 0.0f;
    float _rangeMax = 1.0f;
};

}  // namespace EditorExtensions::Data
