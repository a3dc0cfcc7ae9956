/*
 * Produces repeatable random numbers from a table of 55 entries. SetSeed fills and mixes the
 * table, then InternalSample walks two positions through it, and the ranges scale its draws. Each
 * draw changes the table, so the number and order of calls shape the sequence.
 */
#include "game/frame/CRandom.h"

#include <chrono>
#include <cstdlib>
#include <limits>

namespace Utility {

namespace {
constexpr int32_t kBig = std::numeric_limits<int32_t>::max();
constexpr int32_t kSeedConstant = 161803398;

// Two's-complement wrap-around, as the reference generator computes: the most negative seed gives a
// negative first entry, and the differences of the seeding loops may then leave the 32-bit range.
int32_t Sub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t Add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
}  // namespace

CRandom::CRandom() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now().time_since_epoch())
                  .count();
    // The tick count wraps like a 32-bit counter.
    SetSeed(static_cast<int32_t>(static_cast<uint32_t>(ms)));
}

void CRandom::SetSeed(int32_t seed) {
    _seed = seed;
    // The most negative seed has no positive 32-bit counterpart, so abs would overflow on it.
    int32_t subtraction = seed == std::numeric_limits<int32_t>::min() ? kBig : std::abs(seed);
    int32_t mj = kSeedConstant - subtraction;
    _seedArray[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so i = 1, 2, 3 gives slots 21, 42, 8 and the loop fills 1 to
        // 54 once each. Slot 0 stays unused.
        int ii = (21 * i) % 55;
        _seedArray[ii] = mk;
        mk = Sub(mj, mk);
        if (mk < 0) mk = Add(mk, kBig);
        mj = _seedArray[ii];
    }
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            _seedArray[i] = Sub(_seedArray[i], _seedArray[1 + (i + 30) % 55]);
            if (_seedArray[i] < 0) _seedArray[i] = Add(_seedArray[i], kBig);
        }
    }
    _inext = 0;
    _inextp = 21;
}

int32_t CRandom::InternalSample() {
    int32_t next = _inext + 1;
    if (next >= 56) next = 1;
    int32_t nextp = _inextp + 1;
    if (nextp >= 56) nextp = 1;
    int32_t r = Sub(_seedArray[next], _seedArray[nextp]);
    // Keeps the draw below 2147483647, so Sample cannot reach 1.
    if (r == kBig) --r;
    if (r < 0) r = Add(r, kBig);
    _seedArray[next] = r;
    _inext = next;
    _inextp = nextp;
    return r;
}

double CRandom::GetSampleForLargeRange() {
    int32_t r = InternalSample();
    // The second draw only picks the sign. The shift and division then map a first draw of 0 to
    // about 0.5.
    if (InternalSample() % 2 == 0) r = -r;
    double d = r;
    d += kBig - 1;
    d /= 2.0 * kBig - 1;
    return d;
}

int32_t CRandom::Range(int32_t min, int32_t max) {
    // Widened first because the full int span, 4294967295, overflows 32 bits.
    int64_t range = static_cast<int64_t>(max) - min;
    // Range(-5, 5) with a sample of 0.37 truncates 3.7 to 3 and returns -2.
    if (range <= kBig) return static_cast<int32_t>(Sample() * static_cast<double>(range)) + min;
    return static_cast<int32_t>(static_cast<int64_t>(GetSampleForLargeRange() * static_cast<double>(range)) +
                                min);
}

float CRandom::Range(float min, float max) {
    return static_cast<float>(Sample() * (max - min) + min);
}

}  // namespace Utility
