/*
 * Holds a single shake as a strength, a length and a start time, and works out the sway from the
 * clock whenever it is asked, so nothing has to be updated per frame. Add replaces the shake,
 * Strength gives its faded size, and Rotation turns that size into angles.
 */
#include "engine/render/ScreenShake.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/ModuleState.h"

namespace Engine {

namespace {
struct State {
    float degrees = 0, seconds = 0;
    double start = 0;
};
State& Get() {
    static State state;
    return state;
}
const bool registered =
    ModuleState::AddResetHook(ModuleState::ResetStage::Modules, [] { ScreenShake::Reset(); });

double Now() {
    return Clock::Main().realtimeAsDouble();
}
}  // namespace

float ScreenShake::Strength() {
    const State& s = Get();
    if (s.seconds <= 0) return 0;
    double t = (Now() - s.start) / s.seconds;
    if (t < 0 || t >= 1) return 0;
    // Eases out: the hit lands hard and settles.
    auto left = static_cast<float>(1 - t);
    // Halfway through a 2 degree shake this gives 2 * 0.5 * 0.5 = 0.5 degrees.
    return s.degrees * left * left;
}

void ScreenShake::Add(float degrees, float seconds) {
    // The negated tests also refuse NaN. The new shake is compared with the faded strength, so 1
    // degree replaces that 2 degree shake at its halfway point.
    if (!(degrees > 0) || !(seconds > 0) || degrees < Strength()) return;
    State& s = Get();
    s.degrees = degrees;
    s.seconds = seconds;
    s.start = Now();
}

Quaternion ScreenShake::Rotation() {
    float k = Strength();
    if (k <= 0) return Quaternion::identity();
    // Incommensurate frequencies (about 9 to 21 Hz), so the sway does not read as a wobble.
    auto t = static_cast<float>(Now());
    // The weights add up to 1, which keeps pitch and yaw within k degrees; roll stays within half
    // of that.
    float pitch = k * (0.7f * std::sin(t * 83.0f) + 0.3f * std::sin(t * 131.0f + 1.0f));
    float yaw = k * (0.7f * std::sin(t * 97.0f + 2.0f) + 0.3f * std::sin(t * 59.0f + 0.5f));
    float roll = k * 0.5f * std::sin(t * 71.0f + 4.0f);
    return Quaternion::Euler(pitch, yaw, roll);
}

void ScreenShake::Reset() {
    Get() = State{};
}

}  // namespace Engine
