/*
 * Turns the frame durations it is given into capped, scaled and fixed-step times. BeginFrame adds
 * the full duration to real time, then caps it and scales the capped value, so its steps must stay
 * in that order. BeginFixedStep advances fixed time separately.
 */
#include "engine/core/Clock.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

namespace {
// Logs and returns false for a value that is not finite or not above (or, with allowZero, at) zero.
bool Accept(float value, bool allowZero, const char* what) {
    bool ok = std::isfinite(value) && (value > 0 || (allowZero && value == 0));
    if (!ok)
        Log::Error(std::string("Clock: ") + what + " must be " + (allowZero ? "zero or more" : "positive") +
                   ", got " + std::to_string(value));
    return ok;
}
// Not owned: whoever sets it must clear it before that clock is destroyed.
Clock* g_main = nullptr;
}  // namespace

Clock& Clock::Main() {
    static Clock idle;
    return g_main ? *g_main : idle;
}
void Clock::SetMain(Clock* clock) {
    g_main = clock;
}

void Clock::SetFixedDeltaTime(float seconds) {
    if (Accept(seconds, false, "the fixed step")) _fixedDeltaTime = seconds;
}
void Clock::SetTimeScale(float scale) {
    if (Accept(scale, true, "the time scale")) _timeScale = scale;
}
void Clock::SetMaximumDeltaTime(float seconds) {
    if (Accept(seconds, false, "the maximum delta")) _maximumDeltaTime = seconds;
}

double Clock::BeginFrame(double frameSeconds) {
    // Negative, NaN and infinite durations become a zero-length frame, which still counts.
    if (!(frameSeconds >= 0) || !std::isfinite(frameSeconds)) frameSeconds = 0;
    ++_frameCount;
    _realtime += frameSeconds;
    // With the default cap, a 2 s frame adds 2 to real time but only a third of a second here.
    _unscaledDeltaTime = std::min(frameSeconds, static_cast<double>(_maximumDeltaTime));
    _unscaledTime += _unscaledDeltaTime;
    _deltaTime = _unscaledDeltaTime * _timeScale;
    _time += _deltaTime;
    // An exponential average over roughly the last five frames.
    _smoothDeltaTime =
        _frameCount == 1 ? _deltaTime : _smoothDeltaTime + (_deltaTime - _smoothDeltaTime) * 0.2;
    return _deltaTime;
}

void Clock::BeginFixedStep() {
    _inFixedStep = true;
    _fixedTime += _fixedDeltaTime;
}

}  // namespace Engine
