/*
 * Collects names that Request adds and Take hands over, behind a flag that decides whether Request
 * keeps anything. Turning the flag off empties the list, so names left from one capture can't turn
 * up in the next.
 */
#include "engine/render/ScreenshotRequests.h"

#include "engine/core/ModuleState.h"

namespace Engine {

namespace {
struct State {
    bool capturing = false;
    std::vector<std::string> pending;
};
State& Get() {
    static State state;
    return state;
}
}  // namespace

bool ScreenshotRequests::Request(std::string_view name) {
    State& s = Get();
    if (!s.capturing) return false;
    s.pending.emplace_back(name);
    return true;
}

bool ScreenshotRequests::capturing() {
    return Get().capturing;
}

void ScreenshotRequests::SetCapturing(bool capturing) {
    State& s = Get();
    s.capturing = capturing;
    if (!capturing) s.pending.clear();
}

void ScreenshotRequests::Take(std::vector<std::string>& out) {
    out.clear();
    // Swapping leaves the caller's emptied vector as the new pending list. Without the clear
    // above, its old names would be waiting again.
    out.swap(Get().pending);
}

size_t ScreenshotRequests::pendingCount() {
    return Get().pending.size();
}

void ScreenshotRequests::Reset() {
    SetCapturing(false);
}

namespace {
[[maybe_unused]] const bool g_resetRegistered =
    ModuleState::AddResetHook(ModuleState::ResetStage::Modules, [] { ScreenshotRequests::Reset(); });
}  // namespace

}  // namespace Engine
