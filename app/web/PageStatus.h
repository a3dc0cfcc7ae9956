#pragma once
// What the page shows and its scripts (and the browser test) read about the game, in
// `window.spellrail`: `state` ("loading", "running", "finished" or "failed"), `message`, `exitCode`,
// and `frames`, the frame figures of the last second and the game's own time.

#include <string>

namespace Web {

// The game runs.
void ReportRunning();
// The game ended by itself (--levels N reached): exit code 0 on a normal end.
void ReportFinished(int exitCode);
// The game cannot run; the page shows `message` in place of the canvas.
void ReportFailure(const std::string& message);
// The page's frames over the last second: animation frames (what the browser shows) and game
// frames run per second, and the time spent in each animation frame's game and drawing calls.
struct FrameFigures {
    long gameFrames = 0;     // run so far
    double gameSeconds = 0;  // the game's time so far, which lags the clock on a busy machine
    double perSecond = 0, gamePerSecond = 0;
    double meanMs = 0, worstMs = 0;
};
void ReportFrameTimes(const FrameFigures& figures);

}  // namespace Web
