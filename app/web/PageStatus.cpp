/*
 * Passes the game's state and frame figures on to the page's script as C strings and numbers.
 * Nothing is kept here: each state report sends the state, message and exit code together.
 */
#include "app/web/PageStatus.h"

// In page-library.js.
extern "C" {
void spellrail_page_state(const char* state, const char* message, int exitCode);
void spellrail_page_frames(double gameFrames, double gameSeconds, double perSecond, double gamePerSecond,
                           double meanMs, double worstMs);
}

namespace Web {

void ReportRunning() {
    // There is no exit code yet, so -1 goes in its place.
    spellrail_page_state("running", "", -1);
}

void ReportFinished(int exitCode) {
    spellrail_page_state("finished", exitCode == 0 ? "" : "the game ended with an error", exitCode);
}

void ReportFailure(const std::string& message) {
    spellrail_page_state("failed", message.c_str(), 1);
}

void ReportFrameTimes(const FrameFigures& f) {
    // The count goes as a double, which reaches the script as an ordinary number whatever the
    // width of long.
    spellrail_page_frames(static_cast<double>(f.gameFrames), f.gameSeconds, f.perSecond, f.gamePerSecond,
                          f.meanMs, f.worstMs);
}

}  // namespace Web
