#include "engine/core/Random.h"

namespace Engine {

void RandomGenerator::Seed(int32_t seed) {
    // Each word from the previous by the Mersenne Twister's initialisation multiplier: spreads small
    // seeds over the whole state and never yields the all-zero state.
    _state.s0 = static_cast<uint32_t>(seed);
    _state.s1 = _state.s0 * 1812433253u + 1u;
    _state.s2 = _state.s1 * 1812433253u + 1u;
    _state.s3 = _state.s2 * 1812433253u + 1u;
}

void RandomGenerator::SetState(State state) {
    if (state.s0 == 0 && state.s1 == 0 && state.s2 == 0 && state.s3 == 0) {
        Seed(0);
        return;
    }
    _state = state;
}

uint32_t RandomGenerator::NextUInt() {
    uint32_t t = _state.s0 ^ (_state.s0 << 11);
    _state.s0 = _state.s1;
    _state.s1 = _state.s2;
    _state.s2 = _state.s3;
    _state.s3 = _state.s3 ^ (_state.s3 >> 19) ^ t ^ (t >> 8);
    return _state.s3;
}

float RandomGenerator::value() {
    constexpr uint32_t kMax = 0x7FFFFFu;
    return static_cast<float>(NextUInt() & kMax) / static_cast<float>(kMax);
}

float RandomGenerator::Range(float min, float max) {
    float t = value();
    // Exact ends: t == 1 must give max, which a + (b - a) * t does not promise in floats.
    if (t >= 1.0f) return max;
    float r = min + (max - min) * t;
    // Rounding may step just past an end; keep the promise of the closed range.
    return min <= max ? Mathf::Clamp(r, min, max) : Mathf::Clamp(r, max, min);
}

int RandomGenerator::Range(int min, int max) {
    if (min == max) return min;
    // Widths up to 2^32 - 1 fit in 32 bits; the multiply-shift maps a draw onto [0, width) without the
    // modulo's bias toward low values.
    bool reversed = min > max;
    int64_t lo = reversed ? max : min;
    int64_t hi = reversed ? min : max;
    uint64_t width = static_cast<uint64_t>(hi - lo);
    uint64_t offset = (static_cast<uint64_t>(NextUInt()) * width) >> 32;
    return reversed ? static_cast<int>(hi - static_cast<int64_t>(offset))
                    : static_cast<int>(lo + static_cast<int64_t>(offset));
}

Vector3 RandomGenerator::insideUnitSphere() {
    // Rejection keeps the distribution uniform and the number of draws deterministic for a seed.
    for (;;) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 RandomGenerator::insideUnitCircle() {
    for (;;) {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 RandomGenerator::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        float sq = p.sqrMagnitude();
        // Points near the centre have no reliable direction.
        if (sq > 1e-4f) return p / std::sqrt(sq);
    }
}

RandomGenerator& Random::Global() {
    static RandomGenerator generator(0);
    return generator;
}

}  // namespace Engine
