#pragma once
// Short device vibrations. The game pulses through the static `Haptics` facade; its switch follows
// the player's vibration setting and applies to whatever device is installed. A device is an
// IHaptics: the phone's motor in a front end, RecordingHaptics in tests. With no device installed
// (a desktop or the headless build) pulses go nowhere.

#include <vector>

namespace Engine {

enum class HapticStrength { Light, Medium, Heavy };

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Pulse(HapticStrength strength) = 0;
};

// Keeps every pulse that reached it, in order.
class RecordingHaptics final : public IHaptics {
public:
    void Pulse(HapticStrength strength) override { pulses.push_back(strength); }
    std::vector<HapticStrength> pulses;
};

class Haptics {
public:
    // One pulse on the installed device, unless vibration is switched off.
    static void Pulse(HapticStrength strength);
    // The global switch; on at start.
    static bool Enabled();
    static void SetEnabled(bool enabled);
    // Installs the device (not owned; it must outlive its use); nullptr removes it.
    static void Install(IHaptics* device);
};

}  // namespace Engine
