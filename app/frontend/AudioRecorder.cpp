/*
 * Samples the engine's voices at the end of each frame, renders as much stereo sound as the
 * unscaled clock has moved on, and appends it to one buffer in memory. Destruction stops the
 * sampling, encodes the whole buffer as WAV bytes and writes them through the engine's file
 * system.
 */
#include "app/frontend/AudioRecorder.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/FileSystem.h"

namespace Frontend {

namespace {
// After the front end's own end of frame, so both hear the same voices.
constexpr int kRecordPriority = 1000;

// Lowest byte first, as WAV requires: 44100 (0xAC44) in four bytes becomes 44 AC 00 00.
void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
}  // namespace

AudioRecorder::AudioRecorder(Engine::Runtime& runtime, std::string path) : _path(std::move(path)) {
    _hook = runtime.AddPhaseHook(Engine::Phase::FrameEnd, kRecordPriority, [this] { EndOfFrame(); });
}

AudioRecorder::~AudioRecorder() {
    // The hook's callback holds `this`, so it must go before the samples are encoded and the
    // members die.
    _hook.Dispose();
    // An exception leaving a destructor would end the program.
    try {
        std::vector<uint8_t> wav = EncodeWav(_samples, kSampleRate);
        Engine::FileSystem::Current().WriteAll(_path, wav);
    } catch (const std::exception& e) {
        Engine::Log::Error("recorded sound " + _path + " not written: " + e.what());
    }
}

void AudioRecorder::EndOfFrame() {
    SoundMixer::FromEngineNow(_voices, _mix);
    _mixer.SetVoices(_mix);
    // At 1/144 s a frame owes 306.25 sample frames: 306 are rendered and 0.25 waits, so the take
    // does not drift from the clock.
    _owedFrames += Engine::Clock::Main().unscaledDeltaTime() * kSampleRate;
    int frames = static_cast<int>(_owedFrames);
    if (frames <= 0) return;
    _owedFrames -= frames;
    size_t at = _samples.size();
    _samples.resize(at + 2 * static_cast<size_t>(frames));
    _mixer.Render(_samples.data() + at, frames);
}

std::vector<uint8_t> AudioRecorder::EncodeWav(const std::vector<float>& interleaved, int rate) {
    const uint32_t dataBytes = static_cast<uint32_t>(interleaved.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36.
    Put(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 2, 2);  // stereo
    Put(out, static_cast<uint32_t>(rate), 4);
    Put(out, static_cast<uint32_t>(rate) * 4, 4);  // bytes per second
    Put(out, 4, 2);                                // bytes per frame
    Put(out, 16, 2);                               // bits per sample
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put(out, dataBytes, 4);
    for (float s : interleaved) {
        // Without the clamp a loud mix beyond 1 would not fit 16 bits; 1.0 becomes 32767 and -1.0
        // becomes -32767.
        auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put(out, static_cast<uint16_t>(v), 2);
    }
    return out;
}

}  // namespace Frontend
