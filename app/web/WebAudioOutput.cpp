// The front end's sound device in the browser: a Web Audio script node (page-library.js) pulls
// stereo samples from the SoundMixer.
#include <vector>

#include "app/frontend/SoundOutput.h"

// In page-library.js: the context's sample rate, or 0 when the browser has no Web Audio.
extern "C" {
// What the audio node calls for `frames` stereo frames of interleaved samples.
void spellrail_sound_pull(Frontend::SoundOutput* output, float* samples, int frames) {
    output->mixer().Render(samples, frames);
}
int spellrail_audio_open(int device, void* self, void* pull, float* buffer, int frames);
void spellrail_audio_close(int device);
}

namespace {
// Frames per pull: about 43 ms at 48 kHz, a delay a tap does not feel and a busy frame does not break.
constexpr int kPullFrames = 2048;

uint32_t g_nextDevice = 1;
std::vector<float> g_buffer(2 * kPullFrames);
}  // namespace

namespace Frontend {

SoundOutput::SoundOutput() : _device(g_nextDevice++) {
    // The node first calls back after this returns (the page has one thread), by then with a mixer.
    int rate =
        spellrail_audio_open(static_cast<int>(_device), this, reinterpret_cast<void*>(&spellrail_sound_pull),
                             g_buffer.data(), kPullFrames);
    if (rate <= 0) throw std::runtime_error("this browser has no Web Audio");
    _mixer = std::make_unique<SoundMixer>(rate);
    _driver = "Web Audio, " + std::to_string(rate) + " Hz";
}

SoundOutput::~SoundOutput() {
    spellrail_audio_close(static_cast<int>(_device));
}

std::string SoundOutput::Describe() const {
    return _driver;
}

}  // namespace Frontend
