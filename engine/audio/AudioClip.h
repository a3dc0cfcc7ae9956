#pragma once
// Audio clips: mono float samples at a sample rate. The content pack ships no recordings; each clip
// is a small synthesis recipe (layers of tones, noise and sweeps under an envelope) rendered to
// samples when the pack loads, so every sound is real data that a front end can play.

#include <cstdint>
#include <memory>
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
    }
};

struct SynthRecipe {
    int sampleRate = 22050;  // Hz
    std::vector<SynthLayer> layers;

    template <class V>
    void Reflect(V& v) {
        v("sampleRate", sampleRate);
        v("layers", layers);
    }
};

class AudioClip : public Object {
public:
    // A clip over given samples (values -1..1) at `frequency` samples per second. A rate below 1 or
    // a non-finite sample is an ArgumentError.
    AudioClip(std::string name, std::vector<float> samples, int frequency);

    // Renders `recipe`; the clip lasts until its last layer ends. Layers with a non-positive
    // duration, a bad frequency or a volume outside 0..1, and a sample rate outside 1000..192000,
    // are ArgumentErrors naming the clip and the layer.
    static std::shared_ptr<AudioClip> Synthesize(std::string name, const SynthRecipe& recipe);

    // Seconds.
    float length() const { return _frequency > 0 ? static_cast<float>(_data.size()) / _frequency : 0.0f; }
    // Sample frames (mono: one value each).
    int samples() const { return static_cast<int>(_data.size()); }
    // Samples per second.
    int frequency() const { return _frequency; }
    int channels() const { return 1; }
    const std::vector<float>& data() const { return _data; }
    std::string TypeName() const override { return "AudioClip"; }

private:
    std::vector<float> _data;
    int _frequency;
};

}  // namespace Engine
