#include "app/web/PageStatus.h"

#include <emscripten/emscripten.h>

namespace {
// The page's `spellrailShow(state, message)` draws the state; the page may not have one (a bare
// test page), so it is optional.
EM_JS(void, spellrail_page_state, (const char* state, const char* message, int exitCode), {
    const page = (globalThis.spellrail = globalThis.spellrail || {});
    page.state = UTF8ToString(state);
    page.message = UTF8ToString(message);
    page.exitCode = exitCode;
    if (globalThis.spellrailShow) globalThis.spellrailShow(page.state, page.message);
});

EM_JS(void, spellrail_page_frames, (double frames, double meanMs, double worstMs, double framesPerSecond), {
    const page = (globalThis.spellrail = globalThis.spellrail || {});
    page.frames = {count : frames, meanMs : meanMs, worstMs : worstMs, perSecond : framesPerSecond};
});
}  // namespace

namespace Web {

void ReportRunning() {
    spellrail_page_state("running", "", -1);
}

void ReportFinished(int exitCode) {
    spellrail_page_state("finished", exitCode == 0 ? "" : "the game ended with an error", exitCode);
}

void ReportFailure(const std::string& message) {
    spellrail_page_state("failed", message.c_str(), 1);
}

void ReportFrameTimes(long frames, double meanMs, double worstMs, double framesPerSecond) {
    spellrail_page_frames(static_cast<double>(frames), meanMs, worstMs, framesPerSecond);
}

}  // namespace Web
