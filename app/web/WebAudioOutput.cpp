// The front end's sound device in the browser: a Web Audio script node pulls stereo samples from
// the SoundMixer. Browsers start audio only after the person touches the page, so the context is
// resumed on the first touch, click or key.
#include <emscripten/emscripten.h>

#include <vector>

#include "app/frontend/SoundOutput.h"

namespace {
// Frames per pull: about 43 ms at 48 kHz, a delay a tap does not feel and a busy frame does not break.
constexpr int kPullFrames = 2048;

// Returns the context's sample rate, or 0 when the browser has no Web Audio. The node calls
// `pull(self, samples, bytes)` from the wasm table for each block of interleaved float stereo.
EM_JS(int, spellrail_audio_open, (int device, void* self, void* pull, float* buffer, int frames), {
    const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context) return 0;
    const context = new Context();
    const node = context.createScriptProcessor(frames, 0, 2);
    const callback = wasmTable.get(pull);
    node.onaudioprocess = (event) = > {
        callback(self, buffer, frames * 8);
        const samples = HEAPF32.subarray(buffer >> 2, (buffer >> 2) + frames * 2);
        const left = event.outputBuffer.getChannelData(0);
        const right = event.outputBuffer.getChannelData(1);
        for (let i = 0; i < frames; ++i) {
            left[i] = samples[2 * i];
            right[i] = samples[2 * i + 1];
        }
    };
    node.connect(context.destination);
    const resume = () = > {
        if (context.state != = 'running') context.resume();
    };
    for (const type of['touchend', 'mouseup', 'keydown']) document.addEventListener(type, resume, true);
    (Module.spellrailAudio = Module.spellrailAudio || {})[device] = {context, node, resume};
    return context.sampleRate;
});

EM_JS(void, spellrail_audio_close, (int device), {
    const audio = Module.spellrailAudio[device];
    for (const type of['touchend', 'mouseup', 'keydown'])
        document.removeEventListener(type, audio.resume, true);
    audio.node.disconnect();
    audio.context.close();
    delete Module.spellrailAudio[device];
});

uint32_t g_nextDevice = 1;
std::vector<float> g_buffer(2 * kPullFrames);
}  // namespace

namespace Frontend {

SoundOutput::SoundOutput() : _device(g_nextDevice++) {
    // The node first calls back after this returns (the page has one thread), by then with a mixer.
    int rate =
        spellrail_audio_open(static_cast<int>(_device), this, reinterpret_cast<void*>(&SoundOutput::Callback),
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

void SoundOutput::Callback(void* self, uint8_t* stream, int bytes) {
    auto* out = static_cast<SoundOutput*>(self);
    out->_mixer->Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace Frontend
