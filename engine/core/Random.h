#pragma once
// The engine's one source of randomness. Xorshift128 with a fixed seeding rule, so a seed gives the
// same numbers on every platform and standard library (the library's distributions do not).
//
// Game code calls the static `Random` facade, which draws from one global generator; tests and the
// harness reseed it with `Random::Seed`. Components that need a private stream hold a
// `RandomGenerator` of their own.

#include <cstdint>

#include "engine/core/Math.h"

namespace Engine {

class RandomGenerator {
public:
    struct State {
        uint32_t s0, s1, s2, s3;
        bool operator==(const State&) const = default;
    };

    explicit RandomGenerator(int32_t seed = 0) { Seed(seed); }

    // Restarts the sequence; equal seeds give equal sequences.
    void Seed(int32_t seed);
    State GetState() const { return _state; }
    // Resumes a sequence captured with GetState. An all-zero state (which xorshift never leaves) is
    // replaced by the state of seed 0.
    void SetState(State state);

    // Next raw 32-bit draw.
    uint32_t NextUInt();
    // Uniform in [0, 1], both ends included (steps of 1 / (2^23 - 1)).
    float value();
    // Uniform in [min, max], both ends included; min > max draws in [max, min].
    float Range(float min, float max);
    // Uniform in [min, max); returns min when min == max. With min > max it draws in (max, min],
    // mirroring the half-open range.
    int Range(int min, int max);
    // Uniform inside the ball / disc of radius 1, and on the sphere of radius 1.
    Vector3 insideUnitSphere();
    Vector2 insideUnitCircle();
    Vector3 onUnitSphere();

private:
    State _state{};
};

class Random {
public:
    static void Seed(int32_t seed) { Global().Seed(seed); }
    static RandomGenerator::State GetState() { return Global().GetState(); }
    static void SetState(RandomGenerator::State s) { Global().SetState(s); }

    static float value() { return Global().value(); }
    static float Range(float min, float max) { return Global().Range(min, max); }
    static int Range(int min, int max) { return Global().Range(min, max); }
    static Vector3 insideUnitSphere() { return Global().insideUnitSphere(); }
    static Vector2 insideUnitCircle() { return Global().insideUnitCircle(); }
    static Vector3 onUnitSphere() { return Global().onUnitSphere(); }

    // The generator behind the facade (seeded with 0 until someone reseeds it).
    static RandomGenerator& Global();
};

}  // namespace Engine
