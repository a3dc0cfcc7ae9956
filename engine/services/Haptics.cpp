/*
 * Forwards each pulse to the installed device only while the switch is on; switch and device are
 * independent, so either can be set first.
 */
#include "engine/services/Haptics.h"

namespace Engine {

namespace {
IHaptics* g_device = nullptr;
bool g_enabled = true;
}  // namespace

void Haptics::Pulse(HapticStrength strength) {
    if (g_enabled && g_device) g_device->Pulse(strength);
}
bool Haptics::Enabled() {
    return g_enabled;
}
void Haptics::SetEnabled(bool enabled) {
    g_enabled = enabled;
}
void Haptics::Install(IHaptics* device) {
    g_device = device;
}

}  // namespace Engine
