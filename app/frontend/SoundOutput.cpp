/*
 * Connects a SoundMixer to an SDL audio device, whose thread calls Callback for each buffer. The
 * device stays paused until the constructor's last line, when the mixer has its final rate.
 */
#include "app/frontend/SoundOutput.h"

#include <SDL2/SDL.h>

namespace Frontend {

SoundOutput::SoundOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw std::runtime_error(std::string("cannot start SDL audio: ") + SDL_GetError());
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SoundOutput::Callback;
    want.userdata = this;
    // The mixer exists before the device can call back into it.
    _mixer = std::make_unique<SoundMixer>(want.freq);
    // Only the rate may differ from the request; SDL converts the rest, so Callback can rely on
    // float stereo.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (_device == 0) {
        // Copied before the shutdown call can change it. The destructor does not run after a
        // throw, so the subsystem is released here.
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("cannot open a sound device: " + why);
    }
    if (have.freq != want.freq) {
        SDL_LockAudioDevice(_device);
        _mixer = std::make_unique<SoundMixer>(have.freq);
        SDL_UnlockAudioDevice(_device);
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    _driver = std::string(driver ? driver : "?") + ", " + std::to_string(have.freq) + " Hz";
    SDL_PauseAudioDevice(_device, 0);
}

SoundOutput::~SoundOutput() {
    // Closing comes first, so no callback runs once _mixer is destroyed.
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The last one out lets SDL release what it shares (its D-Bus connection).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

std::string SoundOutput::Describe() const {
    return _driver;
}

void SoundOutput::Callback(void* self, uint8_t* stream, int bytes) {
    auto* out = static_cast<SoundOutput*>(self);
    // A frame is 8 bytes: 8192 bytes are 1024 frames.
    out->_mixer->Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace Frontend
