#pragma once
// Audio clips: mono float samples at a sample rate. The content pack ships no recordings; each clip
// is a small synthesis recipe (layers of tones, noise and sweeps under an envelope, through filters,
// note patterns for music, a room reverb), checked when the pack loads and rendered to samples the
// first time they are asked for, so every sound is real data that a front end can play while a run
// that plays nothing (headless, tests) never pays for the rendering.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

// One voice of a recipe: a waveform from `start` for `duration` seconds, its pitch sliding from
// `frequency` to `endFrequency`, shaped by an attack-decay-sustain-release envelope that fits inside
// the duration (release ends at start + duration).
struct SynthLayer {
    enum class Wave { Sine, Square, Triangle, Saw, Noise };

    Wave wave = Wave::Sine;
    float start = 0;          // seconds from the clip's start
    float duration = 0.25f;   // seconds, > 0
    float frequency = 440;    // Hz at the layer's start (ignored by Noise)
    float endFrequency = -1;  // Hz at the layer's end; negative = no sweep
    float volume = 1;         // peak amplitude, 0..1
    float attack = 0.005f;    // seconds to reach the peak
    float decay = 0;          // seconds from the peak down to `sustain`
    float sustain = 1;        // level held after the decay, 0..1 of the peak
    float release = 0.05f;    // seconds of fade at the end
    uint32_t seed = 1;        // noise stream, so a clip renders the same everywhere
    float lowpass = 0;        // Hz: cutoff of a resonant low-pass at the start; 0 = none
    float endLowpass = -1;    // Hz: the cutoff at the end (a filter sweep); negative = no sweep
    float highpass = 0;       // Hz: cutoff of a gentle high-pass; 0 = none
    float resonance = 0;      // 0..0.95: emphasis at the low-pass cutoff

    template <class V>
    void Reflect(V& v) {
        v("wave", wave);
        v("start", start);
        v("duration", duration);
        v("frequency", frequency);
        v("endFrequency", endFrequency);
        v("volume", volume);
        v("attack", attack);
        v("decay", decay);
        v("sustain", sustain);
        v("release", release);
        v("seed", seed);
        v("lowpass", lowpass);
        v("endLowpass", endLowpass);
        v("highpass", highpass);
        v("resonance", resonance);
    }
};

// A line of music: `notes` is a row of steps, each `step` seconds long, separated by spaces: a note
// name with its octave ("C4", "F#3", "Bb2"), several joined by '+' for a chord ("C4+E4+G4"), "." for
// a rest, or "-" to hold the step before. Every note is a layer of `voice` (its frequency set by the
// note; a Noise voice plays a hit on any note name) sounding for `gate` of its steps. The row plays
// `repeat` times from `start`.
struct SynthNotes {
    SynthLayer voice;
    float start = 0;  // seconds
    float step = 0.25f;
    float gate = 0.9f;  // 0..1 of a note's length
    int repeat = 1;
    std::string notes;

    template <class V>
    void Reflect(V& v) {
        v("voice", voice);
        v("start", start);
        v("step", step);
        v("gate", gate);
        v("repeat", repeat);
        v("notes", notes);
    }
};

// A room: a few feedback echoes blurred together (Schroeder reverb).
struct SynthReverb {
    float mix = 0;         // 0..1: share of the reverberated sound; 0 = dry
    float roomSize = 0.5;  // 0..1: how long the tail rings
    float damping = 0.3f;  // 0..1: how fast the high end of the tail dies

    template <class V>
    void Reflect(V& v) {
        v("mix", mix);
        v("roomSize", roomSize);
        v("damping", damping);
    }
};

struct SynthRecipe {
    int sampleRate = 22050;  // Hz
    std::vector<SynthLayer> layers;
    std::vector<SynthNotes> patterns;
    SynthReverb reverb;
    // A clip meant to loop: it ends exactly where its layers do (`length` when set, seconds) and the
    // reverb's tail wraps round to its start, so the loop has no seam.
    bool loop = false;
    float length = 0;
    // Output gain after mixing; the result is clamped to -1..1.
    float gain = 1;

    template <class V>
    void Reflect(V& v) {
        v("sampleRate", sampleRate);
        v("layers", layers);
        v("patterns", patterns);
        v("reverb", reverb);
        v("loop", loop);
        v("length", length);
        v("gain", gain);
    }
};

class AudioClip : public Object {
public:
    // A clip over given samples (values -1..1) at `frequency` samples per second. A rate below 1 or
    // a non-finite sample is an ArgumentError.
    AudioClip(std::string name, std::vector<float> samples, int frequency);

    ~AudioClip() override;

    // A clip of `recipe`, checked now and rendered on the first data(); it lasts until its last layer
    // or pattern ends (plus the reverb's tail, unless it loops). Layers with a non-positive duration,
    // a bad frequency, filter or volume, a pattern with an unknown note or a bad step, and a sample
    // rate outside 1000..192000, are ArgumentErrors naming the clip and the layer or pattern.
    static std::shared_ptr<AudioClip> Synthesize(std::string name, const SynthRecipe& recipe);

    // Seconds.
    float length() const { return _frequency > 0 ? static_cast<float>(_samples) / _frequency : 0.0f; }
    // Sample frames (mono: one value each), known before rendering.
    int samples() const { return static_cast<int>(_samples); }
    // Samples per second.
    int frequency() const { return _frequency; }
    int channels() const { return 1; }
    // The samples. A synthesised clip renders them on the first call, once, whichever thread asks;
    // a front end asks from its game thread so that its audio thread never waits on a rendering.
    const std::vector<float>& data() const;
    std::string TypeName() const override { return "AudioClip"; }

private:
    struct Render;  // what a synthesised clip is rendered from
    AudioClip(std::string name, std::unique_ptr<Render> render, size_t samples, int frequency);

    mutable std::once_flag _rendered;
    mutable std::unique_ptr<Render> _render;  // gone once rendered
    mutable std::vector<float> _data;
    size_t _samples;
    int _frequency;
};

}  // namespace Engine
