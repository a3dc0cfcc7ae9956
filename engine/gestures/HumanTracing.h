#pragma once
// HumanTracing: a drawing traced the way a hand traces it, for the built-in player and for measuring
// the recogniser. The drawing's strokes are followed as one path, at a size, turn and proportion that
// vary from trace to trace, with a slow wobble, a little jitter, ends that stop short or run on, and
// the speed of a real stroke (slow at the ends, fastest in the middle). Everything comes from the
// generator it is given, so a seed repeats a trace.

#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/gestures/GestureMatcher.h"

namespace Engine::Gestures {

struct TracingStyle {
    float size = 260;               // pixels: the longer side of the traced drawing, on average
    float sizeVariation = 0.25f;    // the size varies by up to this fraction either way
    float aspectVariation = 0.15f;  // one axis is stretched against the other by up to this fraction
    float maxRotation = 15;         // degrees either way
    float wobble = 0.03f;           // slow sideways sway, as a fraction of the size
    float jitter = 1.5f;            // pixels of tremor per sample
    float endVariation = 0.06f;     // each end stops short or runs on by up to this fraction of the path
    float speed = 900;              // pixels per second, on average
    float speedVariation = 0.3f;    // the speed varies by up to this fraction either way
    float sampleInterval = 1.0f / 60.0f;  // seconds between two samples of the finger
};

struct TracedPoint {
    Vector2 position;  // pixels, y up
    float time = 0;    // seconds since the finger went down
};

// Traces `drawing` (any unit, y up) centred on `centre`; `out` is replaced by the samples, the first
// at time 0 and the last where the finger lifts. Empty when the drawing has no length.
void TraceLikeAHand(std::span<const Stroke> drawing, Vector2 centre, const TracingStyle& style,
                    RandomGenerator& random, std::vector<TracedPoint>& out);

}  // namespace Engine::Gestures
