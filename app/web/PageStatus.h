#pragma once
// What the page shows and its scripts (and the browser test) read about the game, in
// `window.spellrail`: `state` ("loading", "running", "finished" or "failed"), `message`, `exitCode`,
// and `frames` with the frame times of the last second.

#include <string>

namespace Web {

// The game runs.
void ReportRunning();
// The game ended by itself (--levels N reached): exit code 0 on a normal end.
void ReportFinished(int exitCode);
// The game cannot run; the page shows `message` in place of the canvas.
void ReportFailure(const std::string& message);
// Frames run so far, and the time spent in the last second's frames: mean and worst milliseconds
// of work per frame, and frames per second of the page.
void ReportFrameTimes(long frames, double meanMs, double worstMs, double framesPerSecond);

}  // namespace Web
