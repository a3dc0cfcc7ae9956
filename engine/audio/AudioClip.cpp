#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/Math.h"

namespace Engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;

float Envelope(const SynthLayer& l, float t) {
    // Attack and release are shortened together when they do not fit in the duration.
    float attack = std::max(0.0f, l.attack), release = std::max(0.0f, l.release);
    if (attack + release > l.duration) {
        float k = l.duration / (attack + release);
        attack *= k;
        release *= k;
    }
    float level;
    if (t < attack) {
        level = t / attack;
    } else if (t < attack + l.decay) {
        level = 1.0f + (l.sustain - 1.0f) * ((t - attack) / l.decay);
    } else {
        level = l.sustain;
    }
    float untilEnd = l.duration - t;
    if (untilEnd < release) level *= std::max(0.0f, untilEnd / release);
    return level;
}

float Wave(SynthLayer::Wave wave, double phase, uint32_t& noise) {
    double p = phase - std::floor(phase);  // 0..1 within one period
    switch (wave) {
        case SynthLayer::Wave::Sine:
            return static_cast<float>(std::sin(kTwoPi * p));
        case SynthLayer::Wave::Square:
            return p < 0.5 ? 1.0f : -1.0f;
        case SynthLayer::Wave::Triangle:
            return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case SynthLayer::Wave::Saw:
            return static_cast<float>(2.0 * p - 1.0);
        case SynthLayer::Wave::Noise:
            // xorshift32: white noise that renders the same on every platform.
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            return static_cast<float>(noise) / 2147483647.5f - 1.0f;
    }
    return 0.0f;
}

void Check(bool ok, const std::string& clip, size_t layer, const char* what) {
    if (!ok) throw ArgumentError("AudioClip '" + clip + "' layer " + std::to_string(layer) + ": " + what);
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : Object(std::move(name)), _data(std::move(samples)), _frequency(frequency) {
    if (frequency < 1) throw ArgumentError("AudioClip '" + this->name() + "': sample rate must be positive");
    for (float s : _data)
        if (!std::isfinite(s)) throw ArgumentError("AudioClip '" + this->name() + "': sample is not finite");
}

std::shared_ptr<AudioClip> AudioClip::Synthesize(std::string name, const SynthRecipe& recipe) {
    if (recipe.sampleRate < 1000 || recipe.sampleRate > 192000)
        throw ArgumentError("AudioClip '" + name + "': sample rate " + std::to_string(recipe.sampleRate) +
                            " outside 1000..192000");
    double end = 0;
    for (size_t i = 0; i < recipe.layers.size(); ++i) {
        const SynthLayer& l = recipe.layers[i];
        Check(std::isfinite(l.duration) && l.duration > 0, name, i, "duration must be positive");
        Check(std::isfinite(l.start) && l.start >= 0, name, i, "start must not be negative");
        Check(l.volume >= 0 && l.volume <= 1, name, i, "volume outside 0..1");
        Check(l.sustain >= 0 && l.sustain <= 1, name, i, "sustain outside 0..1");
        Check(std::isfinite(l.attack) && std::isfinite(l.decay) && std::isfinite(l.release) && l.decay >= 0,
              name, i, "envelope times must be finite, decay not negative");
        bool tonal = l.wave != SynthLayer::Wave::Noise;
        float nyquist = recipe.sampleRate / 2.0f;
        Check(!tonal || (l.frequency > 0 && l.frequency <= nyquist), name, i,
              "frequency outside (0, rate/2]");
        Check(!tonal || l.endFrequency < 0 || (l.endFrequency > 0 && l.endFrequency <= nyquist), name, i,
              "end frequency outside (0, rate/2]");
        end = std::max(end, static_cast<double>(l.start) + l.duration);
    }
    const double rate = recipe.sampleRate;
    std::vector<float> out(static_cast<size_t>(std::ceil(end * rate - 1e-9)), 0.0f);
    for (const SynthLayer& l : recipe.layers) {
        size_t first = static_cast<size_t>(std::ceil(l.start * rate - 1e-9));
        size_t count = static_cast<size_t>(std::ceil(l.duration * rate - 1e-9));
        float endFrequency = l.endFrequency < 0 ? l.frequency : l.endFrequency;
        uint32_t noise = l.seed ? l.seed : 1u;
        double phase = 0;
        for (size_t k = 0; k < count && first + k < out.size(); ++k) {
            float t = static_cast<float>(k / rate);
            // Linear sweep: the phase integrates the instantaneous frequency.
            float f = l.frequency + (endFrequency - l.frequency) * (t / l.duration);
            out[first + k] += l.volume * Envelope(l, t) * Wave(l.wave, phase, noise);
            phase += f / rate;
        }
    }
    for (float& s : out) s = Mathf::Clamp(s, -1.0f, 1.0f);
    return std::make_shared<AudioClip>(std::move(name), std::move(out), recipe.sampleRate);
}

}  // namespace Engine
