#pragma once
// The sound device: SDL audio pulling stereo samples from a SoundMixer on its own thread.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/frontend/SoundMixer.h"

namespace Frontend {

class SoundOutput {
public:
    // Opens the default device (float stereo, its preferred rate). Throws std::runtime_error with
    // SDL's reason when there is none.
    SoundOutput();
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    SoundMixer& mixer() { return *_mixer; }
    // "pulseaudio, 48000 Hz".
    std::string Describe() const;

private:
    static void Callback(void* self, uint8_t* stream, int bytes);
    uint32_t _device = 0;
    std::unique_ptr<SoundMixer> _mixer;
    std::string _driver;
};

}  // namespace Frontend
