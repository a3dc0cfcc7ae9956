#pragma once
// Records what the sound device would play: at the end of every frame the engine's voices go to a
// mixer of its own, which renders that frame's length of stereo samples; the whole take is written
// as a 16-bit WAV file when the recorder ends (`spellrail --record-audio FILE`). It runs headless as
// well as in the window, so a take of scripted play can be listened to or checked.

#include <memory>
#include <string>
#include <vector>

#include "app/frontend/SoundMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Rx.h"

namespace Engine {
class Runtime;
}

namespace Frontend {

class AudioRecorder {
public:
    static constexpr int kSampleRate = 44100;

    AudioRecorder(Engine::Runtime& runtime, std::string path);
    // Writes the file; a failure is logged.
    ~AudioRecorder();
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    // Interleaved left/right samples so far, -1..1.
    const std::vector<float>& samples() const { return _samples; }

    // A 16-bit stereo PCM WAV file of `interleaved` samples at `rate`.
    static std::vector<uint8_t> EncodeWav(const std::vector<float>& interleaved, int rate);

private:
    void EndOfFrame();

    std::string _path;
    SoundMixer _mixer{kSampleRate};
    std::vector<Engine::AudioVoice> _voices;
    std::vector<MixVoice> _mix;
    std::vector<float> _samples;
    double _owedFrames = 0;  // the fraction of a sample frame each frame leaves over
    Engine::Disposable _hook;
};

}  // namespace Frontend
