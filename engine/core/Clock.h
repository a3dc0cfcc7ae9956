#pragma once
// Clock: every time base of the engine, written only by the frame loop (or a test through it).
// Nothing here reads the OS clock: the front end hands each frame its duration, and the UTC time and
// tick count start from values the front end (or a test) injects and advance with real time.
//
//   time / deltaTime            game time: scaled by timeScale, frame delta capped at
//                               maximumDeltaTime; inside a fixed step they read fixedTime and
//                               fixedDeltaTime
//   unscaledTime / ...DeltaTime the same without timeScale (still capped)
//   realtimeSinceStartup        the sum of the frame durations handed in, uncapped
//   smoothDeltaTime             deltaTime smoothed over recent frames
//   utcSeconds / tickCountMs    injected start + real time since start-up

#include <cstdint>

namespace Engine {

class Clock {
public:
    // The clock of the running Runtime (a zero clock when there is none).
    static Clock& Main();
    // The runtime names its clock here for as long as it runs (nullptr: none).
    static void SetMain(Clock* clock);

    float time() const { return static_cast<float>(_inFixedStep ? _fixedTime : _time); }
    double timeAsDouble() const { return _inFixedStep ? _fixedTime : _time; }
    float deltaTime() const { return _inFixedStep ? _fixedDeltaTime : static_cast<float>(_deltaTime); }
    float unscaledTime() const { return static_cast<float>(_unscaledTime); }
    float unscaledDeltaTime() const { return static_cast<float>(_unscaledDeltaTime); }
    float fixedTime() const { return static_cast<float>(_fixedTime); }
    float fixedDeltaTime() const { return _fixedDeltaTime; }
    float smoothDeltaTime() const { return static_cast<float>(_smoothDeltaTime); }
    float realtimeSinceStartup() const { return static_cast<float>(_realtime); }
    double realtimeAsDouble() const { return _realtime; }
    // 0 before the first frame, then 1, 2, ...
    int64_t frameCount() const { return _frameCount; }
    bool inFixedStep() const { return _inFixedStep; }
    float timeScale() const { return _timeScale; }
    float maximumDeltaTime() const { return _maximumDeltaTime; }

    // Seconds since 1970-01-01 UTC.
    double utcSeconds() const { return _utcStart + _realtime; }
    // Milliseconds of a monotonic counter (like a system tick count).
    int64_t tickCountMs() const { return _tickStart + static_cast<int64_t>(_realtime * 1000.0); }

    // Seconds per fixed step, > 0 (default 0.02). Bad values are ignored with a logged error.
    void SetFixedDeltaTime(float seconds);
    // >= 0 (default 1). The game never changes it; tools may.
    void SetTimeScale(float scale);
    // Cap of one frame's game delta, > 0 (default 1/3 s), so a stall does not run hundreds of steps.
    void SetMaximumDeltaTime(float seconds);
    void SetUtcStart(double secondsSinceEpoch) { _utcStart = secondsSinceEpoch; }
    void SetTickStart(int64_t ms) { _tickStart = ms; }

    // --- the frame loop ---
    // Starts frame n+1 lasting `frameSeconds` of real time; returns the game delta.
    double BeginFrame(double frameSeconds);
    void BeginFixedStep();
    void EndFixedStep() { _inFixedStep = false; }
    // Back to the state before the first frame, keeping nothing.
    void Reset() { *this = Clock(); }

private:
    double _time = 0, _deltaTime = 0, _unscaledTime = 0, _unscaledDeltaTime = 0;
    double _fixedTime = 0, _realtime = 0, _smoothDeltaTime = 0;
    float _fixedDeltaTime = 0.02f, _timeScale = 1, _maximumDeltaTime = 1.0f / 3.0f;
    int64_t _frameCount = 0;
    double _utcStart = 0;
    int64_t _tickStart = 0;
    bool _inFixedStep = false;
};

}  // namespace Engine
