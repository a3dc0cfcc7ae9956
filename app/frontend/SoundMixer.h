#pragma once
// Mixes the engine's playing audio sources into stereo samples for a sound device.
//
// The game thread hands over what plays at the end of each frame (SetVoices); the device's thread
// pulls samples (Render) in between. Each voice keeps its own play position, so sound runs smoothly
// between frames; it jumps to the engine's position only when the two part by more than
// kResyncSeconds (the game restarted or moved the source). A voice that is no longer playing fades
// out over a few milliseconds instead of clicking.

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace Engine {
struct AudioVoice;
}

namespace Frontend {

struct MixVoice {
    uint64_t key;  // the source's instance id
    std::shared_ptr<const Engine::AudioClip> clip;
    float time;   // seconds into the clip, as the engine has it
    float pitch;  // playback speed; negative plays backwards
    float gain;   // 0..1
    float pan;    // -1 left .. 1 right
    bool loop;
};

class SoundMixer {
public:
    static constexpr float kResyncSeconds = 0.15f;

    // `sampleRate`: output samples per second per channel (44100, 48000).
    explicit SoundMixer(int sampleRate);

    // The voices playing now (any thread; usually the game's at the end of a frame).
    void SetVoices(std::span<const MixVoice> voices);
    // `frames` stereo frames, interleaved left/right, values -1..1 (the device's thread).
    void Render(float* out, int frames);

    int sampleRate() const { return _rate; }
    // Voices the mixer still holds (fading and finished ones included until they are let go).
    size_t activeVoiceCount() const;

    // The engine's voices as this mixer plays them: distance and direction from the listener (at
    // `listenerPosition`, facing with `listenerRight` to its right) attenuate and pan the positional
    // part of each (1 / distance past 1 unit, as a point source falls off).
    static void FromEngine(std::span<const Engine::AudioVoice> voices, Engine::Vector3 listenerPosition,
                           Engine::Vector3 listenerRight, std::vector<MixVoice>& out);
    // What plays now, heard from the main camera: the engine's voices (gathered in `scratch`) as
    // FromEngine turns them into `out`.
    static void FromEngineNow(std::vector<Engine::AudioVoice>& scratch, std::vector<MixVoice>& out);

private:
    struct Playing {
        MixVoice voice;
        double position;            // samples into the clip
        float gainLeft, gainRight;  // current, moving towards the voice's each buffer
        bool fading = false;        // not among the voices last set
        bool ended = false;         // a one-shot past its end, or faded out
    };
    static void TargetGains(const MixVoice& v, float& left, float& right);

    int _rate;
    mutable std::mutex _mutex;
    std::vector<Playing> _playing;
};

}  // namespace Frontend
