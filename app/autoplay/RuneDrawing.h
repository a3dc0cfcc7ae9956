#pragma once
// RuneDrawing: the built-in player's hand when it draws a rune. It picks one of the runes of the
// spells the player owns (as the game's drawing surface knows them), traces it like a hand would
// (engine/gestures HumanTracing: size, turn, wobble, speed) in the part of the drawing surface that
// the hand regions leave free, and plays the trace as one finger, one sample per frame.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/gestures/GesturePattern.h"
#include "engine/gestures/HumanTracing.h"

namespace Engine {
class ScriptedTouchSource;
}
class SpellCaster;

namespace Autoplay {

class RuneDrawing {
public:
    // `framesPerSecond`: the game's frame rate, which sets the trace's sampling.
    RuneDrawing(Engine::RandomGenerator& random, float framesPerSecond);

    // Plans a trace of `rune`, or else of an owned spell's rune, on `caster`'s surface, above
    // `freeBottom` (pixels); false when there is nothing to draw (no owned rune, or no room).
    bool Plan(const SpellCaster& caster, float freeBottom,
              const Engine::Gestures::GesturePattern* rune = nullptr);
    bool active() const { return !_trace.empty() && _next <= _trace.size(); }

    // This frame's touch of finger `fingerId`: down on the first frame, then a move per frame, then
    // up. Returns false once the finger has lifted.
    bool Step(Engine::ScriptedTouchSource& touches, int fingerId, int64_t frame);
    // Lifts the finger now (the screen changed under it).
    void Abort(Engine::ScriptedTouchSource& touches, int fingerId, int64_t frame);

private:
    Engine::RandomGenerator& _random;
    float _framesPerSecond;
    Engine::Gestures::TracingStyle _style;
    std::vector<Engine::Gestures::TracedPoint> _trace;
    size_t _next = 0;  // index of the next sample to play; _trace.size() is the lift
};

}  // namespace Autoplay
