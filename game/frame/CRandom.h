#pragma once
// A seedable random generator whose whole state is plain data, so a copy continues the same sequence.
// It is the classic subtractive generator (seed constant 161803398, 55 entries, lag 21); a seed gives
// the same sequence as the well-known runtime generator built on the same algorithm.

#include <array>
#include <cstdint>

namespace Utility {

class CRandom {
public:
    // Seeds from the system's millisecond tick count; use the seeded form wherever runs must repeat.
    CRandom();
    explicit CRandom(int32_t seed) { SetSeed(seed); }

    // Restarts the sequence; equal seeds give equal sequences. Any 32-bit value is accepted.
    void SetSeed(int32_t seed);
    int32_t Seed() const { return _seed; }

    // Uniform in [0, 1); steps of 1 / 2147483647.
    double Sample() { return InternalSample() * kSampleScale; }
    double NextDouble() { return Sample(); }
    // Uniform in [0, 2147483647).
    int32_t Next() { return InternalSample(); }
    // Uniform in [0, max) for max > 0; 0 for max == 0. A negative max mirrors the range: (max, 0].
    int32_t Next(int32_t max) { return static_cast<int32_t>(Sample() * max); }
    // Uniform in [min, max) for min < max, min when they are equal. Ranges wider than 2^31 - 1 use a
    // finer sample built from two draws.
    int32_t Range(int32_t min, int32_t max);
    // Uniform in [min, max) (floats, computed in double precision).
    float Range(float min, float max);

private:
    int32_t InternalSample();
    double GetSampleForLargeRange();

    // The reciprocal of 2^31 - 1, multiplied rather than divided, as the reference generator does.
    static constexpr double kSampleScale = 1.0 / 2147483647.0;

    int32_t _seed = 0;
    std::array<int32_t, 56> _seedArray{};
    int32_t _inext = 0;
    int32_t _inextp = 0;
};

}  // namespace Utility
