/*
 * Keeps one width and height for the whole process and announces changes through a subject. Reset
 * takes the same path as any other change, so the size check and the notification live in
 * SetResolution alone.
 */
#include "engine/render/Screen.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/ModuleState.h"

namespace Engine {

namespace {
constexpr int kDefaultWidth = 1080, kDefaultHeight = 1920;
struct ScreenState {
    int width = kDefaultWidth, height = kDefaultHeight;
    Subject<Vector2> changed;
};
ScreenState& State() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}

void Screen::SetResolution(int width, int height) {
    if (width < 1 || height < 1)
        throw ArgumentOutOfRangeError("Screen::SetResolution: " + std::to_string(width) + " x " +
                                      std::to_string(height) + " is not a screen size");
    ScreenState& s = State();
    // Setting the current size again stays silent: a Reset while already at 1080 x 1920 fires
    // nothing.
    if (s.width == width && s.height == height) return;
    s.width = width;
    s.height = height;
    // Sent after both fields are stored, so a handler that reads width() or height() sees the new
    // size.
    s.changed.OnNext(size());
}

Subject<Vector2>& Screen::ResolutionChanged() {
    return State().changed;
}

void Screen::Reset() {
    SetResolution(kDefaultWidth, kDefaultHeight);
}

namespace {
[[maybe_unused]] const bool g_resetRegistered =
    ModuleState::AddResetHook(ModuleState::ResetStage::Modules, [] { Screen::Reset(); });
}  // namespace

}  // namespace Engine
