/*
 * Turns synthesis recipes into mono samples in two stages. Synthesize expands note patterns into
 * plain layers, checks every layer and fixes the sample count, so a bad recipe throws before a
 * clip exists. The first data() call then mixes the layers, applies the reverb and gain, and
 * clamps. Between the two, the work waits in a Render object that the clip owns and drops once
 * rendered. The rendering helpers rely on the limits CheckLayer enforces, such as a positive
 * duration, and do not test them again.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/core/Errors.h"
#include "engine/core/Math.h"

namespace Engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Gain at `t` seconds into the layer, for t from 0 to the duration. The strict comparisons skip
// stages of zero length, so no division here meets a zero.
float Envelope(const SynthLayer& l, float t) {
    // Attack and release are shortened together when they do not fit in the duration.
    float attack = std::max(0.0f, l.attack), release = std::max(0.0f, l.release);
    // With duration 0.1 and both times 0.1, k is 0.5 and each becomes 0.05. Decay is not scaled,
    // so the release may cut into it.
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
    // The fade multiplies the current level instead of replacing it, so a release that begins
    // during the decay causes no jump.
    if (untilEnd < release) level *= std::max(0.0f, untilEnd / release);
    return level;
}

// One sample in -1..1; `phase` counts periods. Noise ignores the phase and advances `noise`, the
// generator state the caller keeps between samples.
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

void Check(bool ok, const std::string& clip, const std::string& where, const char* what) {
    if (!ok) throw ArgumentError("AudioClip '" + clip + "' " + where + ": " + what);
}

// The conditions state what is allowed, so a NaN in a tested field fails them too. Negative attack
// and release pass, because Envelope raises them to 0.
void CheckLayer(const SynthLayer& l, float nyquist, const std::string& clip, const std::string& where) {
    Check(std::isfinite(l.duration) && l.duration > 0, clip, where, "duration must be positive");
    Check(std::isfinite(l.start) && l.start >= 0, clip, where, "start must not be negative");
    Check(l.volume >= 0 && l.volume <= 1, clip, where, "volume outside 0..1");
    Check(l.sustain >= 0 && l.sustain <= 1, clip, where, "sustain outside 0..1");
    Check(std::isfinite(l.attack) && std::isfinite(l.decay) && std::isfinite(l.release) && l.decay >= 0, clip,
          where, "envelope times must be finite, decay not negative");
    bool tonal = l.wave != SynthLayer::Wave::Noise;
    Check(!tonal || (l.frequency > 0 && l.frequency <= nyquist), clip, where,
          "frequency outside (0, rate/2]");
    // Negative means no sweep, but 0 is refused rather than read as unset.
    Check(!tonal || l.endFrequency < 0 || (l.endFrequency > 0 && l.endFrequency <= nyquist), clip, where,
          "end frequency outside (0, rate/2]");
    Check(l.lowpass >= 0 && l.lowpass <= nyquist && l.highpass >= 0 && l.highpass <= nyquist, clip, where,
          "filter cutoff outside [0, rate/2]");
    Check(l.endLowpass < 0 || (l.endLowpass > 0 && l.endLowpass <= nyquist && l.lowpass > 0), clip, where,
          "low-pass sweep needs a start cutoff and an end inside (0, rate/2]");
    Check(l.resonance >= 0 && l.resonance <= 0.95f, clip, where, "resonance outside 0..0.95");
}

// "C4" = 261.63 Hz, "A4" = 440 Hz, "F#3", "Bb2"; nullopt for anything else.
std::optional<float> NoteFrequency(std::string_view note) {
    // Counted from C, because octave numbers change there: A4 lies nine semitones above C4.
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return std::nullopt;
    int semitone = kSemitones[note[0] - 'A'];
    size_t i = 1;
    if (note[i] == '#')
        ++semitone, ++i;
    else if (note[i] == 'b')
        --semitone, ++i;
    // Exactly one character must remain. That is tested first, so "C#" ends here without a read
    // past its end.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') return std::nullopt;
    // MIDI numbering, where A4 is 69: C4 gives 12 * 5 + 0 = 60. An accidental may cross the
    // octave, so "Cb4" gives 59, the same as B3.
    int midi = 12 * (note[i] - '0' + 1) + semitone;
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

// Empty pieces are dropped, so doubled spaces add no step. The views point into `text`, which must
// outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    while (from <= text.size()) {
        size_t to = text.find(separator, from);
        if (to == std::string_view::npos) to = text.size();
        if (to > from) parts.push_back(text.substr(from, to - from));
        from = to + 1;
    }
    return parts;
}

// The pattern's notes as layers of its voice, appended to `layers`.
void ExpandPattern(const SynthNotes& p, const std::string& clip, size_t index,
                   std::vector<SynthLayer>& layers) {
    const std::string where = "pattern " + std::to_string(index);
    Check(std::isfinite(p.step) && p.step > 0 && std::isfinite(p.start) && p.start >= 0, clip, where,
          "step must be positive and start not negative");
    Check(p.gate > 0 && p.gate <= 1, clip, where, "gate outside (0, 1]");
    Check(p.repeat >= 1 && p.repeat <= 1000, clip, where, "repeat outside 1..1000");
    std::vector<std::string_view> steps = Split(p.notes, ' ');
    // Each step: the notes that start there and how many steps they last.
    struct Strike {
        size_t step;
        std::vector<float> frequencies;
        size_t length = 1;
    };
    std::vector<Strike> strikes;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i] == ".") continue;
        if (steps[i] == "-") {
            // A hold counts when it directly follows the note or its earlier holds. In "C4 - . -"
            // the note has step 0 and length 2; at step 3 the sum 0 + 2 does not match, so the
            // last hold is silent.
            if (!strikes.empty() && strikes.back().step + strikes.back().length == i) ++strikes.back().length;
            continue;
        }
        Strike strike{i, {}};
        for (std::string_view name : Split(steps[i], '+')) {
            std::optional<float> f = NoteFrequency(name);
            Check(f.has_value(), clip, where, ("unknown note \"" + std::string(name) + "\"").c_str());
            strike.frequencies.push_back(*f);
        }
        strikes.push_back(std::move(strike));
    }
    // Keeps the voice's slide as an interval, not a fixed target: a voice going from 440 to 220
    // has ratio 0.5, so each note falls an octave from its own pitch.
    const float ratio = p.voice.endFrequency > 0 ? p.voice.endFrequency / p.voice.frequency : -1.0f;
    uint32_t seed = p.voice.seed;
    for (int r = 0; r < p.repeat; ++r)
        for (const Strike& strike : strikes)
            for (float f : strike.frequencies) {
                SynthLayer layer = p.voice;
                // steps.size() includes rests and holds, so a row ending in rests keeps its length
                // when repeated. With 8 steps of 0.25 s, step 2 of the second pass starts (8 + 2)
                // * 0.25 = 2.5 s after p.start.
                layer.start = p.start + (static_cast<float>(r * steps.size() + strike.step)) * p.step;
                layer.duration = static_cast<float>(strike.length) * p.step * p.gate;
                if (layer.wave != SynthLayer::Wave::Noise) {
                    layer.frequency = f;
                    layer.endFrequency = ratio > 0 ? f * ratio : -1.0f;
                }
                // Separate seeds keep noise hits from being identical copies of one another.
                layer.seed = seed++;
                layers.push_back(layer);
            }
}

// A resonant low-pass (a biquad, its coefficients following a sweep every few samples) and a
// one-pole high-pass, run sample by sample.
class LayerFilter {
public:
    // Keeps a reference to the layer, which must outlive the filter. The stored history belongs to
    // one layer, so each needs its own instance.
    LayerFilter(const SynthLayer& l, double rate) : _l(l), _rate(rate) {
        _q = 0.7071 + 10.0 * l.resonance;
        if (l.highpass > 0) {
            double rc = 1.0 / (kTwoPi * l.highpass);
            _hpCoef = static_cast<float>(rc / (rc + 1.0 / rate));
        }
    }
    // Must be called once per sample and in order, as the result depends on earlier inputs and
    // outputs.
    float Process(float x, float t) {
        if (_l.lowpass > 0) {
            if (_untilUpdate > 0) {
                --_untilUpdate;
            } else if (_untilUpdate == 0) {
                float cutoff = _l.endLowpass > 0
                                   ? _l.lowpass + (_l.endLowpass - _l.lowpass) * (t / _l.duration)
                                   : _l.lowpass;
                // CheckLayer lets a cutoff reach rate / 2, where sin(w) is 0 and the filter would
                // lose its damping. The cap keeps it lower: 9922.5 Hz at a rate of 22050.
                SetLowpass(std::min(static_cast<double>(cutoff), _rate * 0.45));
                // A sweep recomputes on every 33rd call: one sets the coefficients, then 32 count
                // down.
                _untilUpdate = _l.endLowpass > 0 ? 32 : -1;  // -1: a fixed cutoff, set once
            }
            // The history carries over when coefficients change, so a sweep does not restart the
            // filter from silence.
            double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
            _x2 = _x1;
            _x1 = x;
            _y2 = _y1;
            _y1 = y;
            x = static_cast<float>(y);
        }
        if (_l.highpass > 0) {
            float y = _hpCoef * (_hpOut + x - _hpIn);
            _hpIn = x;
            _hpOut = y;
            x = y;
        }
        return x;
    }

private:
    // Dividing by a0 here spares Process the division. A constant input passes with gain 1
    // whatever the cutoff.
    void SetLowpass(double cutoff) {
        double w = kTwoPi * cutoff / _rate;
        double alpha = std::sin(w) / (2 * _q), c = std::cos(w), a0 = 1 + alpha;
        _b0 = (1 - c) / 2 / a0;
        _b1 = (1 - c) / a0;
        _b2 = _b0;
        _a1 = -2 * c / a0;
        _a2 = (1 - alpha) / a0;
    }

    const SynthLayer& _l;
    double _rate, _q;
    int _untilUpdate = 0;
    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0, _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
    float _hpCoef = 0, _hpIn = 0, _hpOut = 0;
};

// Adds the layer into `out`; with `wrap` > 0 samples past it continue from the start (a loop).
void RenderLayer(const SynthLayer& l, double rate, size_t wrap, std::vector<float>& out) {
    // The 1e-9 stops a product that lands a rounding error above a whole number from adding a
    // sample.
    size_t first = static_cast<size_t>(std::ceil(l.start * rate - 1e-9));
    size_t count = static_cast<size_t>(std::ceil(l.duration * rate - 1e-9));
    float endFrequency = l.endFrequency < 0 ? l.frequency : l.endFrequency;
    // Seed 0 would leave the generator stuck at 0, which Wave turns into a constant -1.
    uint32_t noise = l.seed ? l.seed : 1u;
    double phase = 0;
    LayerFilter filter(l, rate);
    for (size_t k = 0; k < count; ++k) {
        size_t at = first + k;
        // With wrap 1000, a layer of 300 samples starting at 900 puts its last 200 at 0..199.
        if (wrap > 0) at %= wrap;
        // A recipe's set length can be shorter than its layers; without wrapping, what passes the
        // end is cut.
        if (at >= out.size()) break;
        float t = static_cast<float>(k / rate);
        // Linear sweep: the phase integrates the instantaneous frequency.
        float f = l.frequency + (endFrequency - l.frequency) * (t / l.duration);
        // The envelope follows the filter, so the release also fades whatever the filter still
        // rings with.
        out[at] += l.volume * Envelope(l, t) * filter.Process(Wave(l.wave, phase, noise), t);
        phase += f / rate;
    }
}

float ReverbTail(const SynthReverb& r) {
    return 0.3f + 2.0f * Mathf::Clamp01(r.roomSize);
}

// Four damped feedback combs in parallel, then two all-pass stages. A looping clip is run twice, the
// first time only to fill the echoes, so its tail wraps round to the start.
void ApplyReverb(const SynthReverb& r, double rate, bool loop, std::vector<float>& out) {
    struct Delay {
        std::vector<float> line;
        size_t at = 0;
        float filtered = 0;
    };
    const double scale = rate / 44100.0;
    std::vector<Delay> combs, passes;
    // Lengths are samples at 44100 Hz, scaled to keep the same delay times: at 22050 the first
    // comb has 558. They differ so that the echoes do not pile up together.
    for (int length : {1116, 1188, 1277, 1356})
        combs.push_back({std::vector<float>(std::max<size_t>(1, static_cast<size_t>(length * scale)), 0.0f)});
    for (int length : {556, 441})
        passes.push_back(
            {std::vector<float>(std::max<size_t>(1, static_cast<size_t>(length * scale)), 0.0f)});
    // Ranges from 0.7 to 0.98; staying below 1 is what makes the echoes die out.
    const float feedback = 0.7f + 0.28f * Mathf::Clamp01(r.roomSize);
    const float damping = Mathf::Clamp01(r.damping);
    const float mix = Mathf::Clamp01(r.mix);
    std::vector<float> dry = out;
    // Both passes read the same dry samples, and the delay lines keep their contents from one to
    // the next.
    for (int pass = loop ? 0 : 1; pass < 2; ++pass)
        for (size_t i = 0; i < dry.size(); ++i) {
            float in = dry[i], wet = 0;
            for (Delay& c : combs) {
                float echo = c.line[c.at];
                // A low-pass inside the feedback path, so each round trip dulls the echo further.
                // At damping 1 nothing is fed back and a comb gives a single echo.
                c.filtered = echo * (1 - damping) + c.filtered * damping;
                c.line[c.at] = in + c.filtered * feedback;
                c.at = (c.at + 1) % c.line.size();
                wet += echo;
            }
            wet *= 0.25f;
            for (Delay& a : passes) {
                float echo = a.line[a.at];
                a.line[a.at] = wet + echo * 0.5f;
                a.at = (a.at + 1) % a.line.size();
                wet = echo - wet;
            }
            if (pass == 1) out[i] = in * (1 - mix) + wet * mix;
        }
}

}  // namespace

struct AudioClip::Render {
    std::vector<SynthLayer> layers;  // the recipe's, with its patterns' notes
    SynthReverb reverb;
    bool loop = false;
    float gain = 1;
    double rate = 0;
    // Where layers wrap when `loop` is set; it then equals the clip's sample count, as no tail is
    // added.
    size_t loopLength = 0;
};

// _samples takes its size from _data, not from the moved-from parameter, which needs _data to be
// declared first. The messages use this->name() because `name` has been moved from as well.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : Object(std::move(name)), _data(std::move(samples)), _samples(_data.size()), _frequency(frequency) {
    if (frequency < 1) throw ArgumentError("AudioClip '" + this->name() + "': sample rate must be positive");
    for (float s : _data)
        if (!std::isfinite(s)) throw ArgumentError("AudioClip '" + this->name() + "': sample is not finite");
}

AudioClip::AudioClip(std::string name, std::unique_ptr<Render> render, size_t samples, int frequency)
    : Object(std::move(name)), _render(std::move(render)), _samples(samples), _frequency(frequency) {}

// Defined here because unique_ptr needs the complete Render type to delete it.
AudioClip::~AudioClip() = default;

const std::vector<float>& AudioClip::data() const {
    // Callers arriving during the rendering wait for it. If it throws, say for lack of memory, the
    // flag stays unset and _render is still there, so a later call tries again.
    std::call_once(_rendered, [this] {
        if (!_render) return;
        const Render& r = *_render;
        std::vector<float> out(_samples, 0.0f);
        for (const SynthLayer& l : r.layers) RenderLayer(l, r.rate, r.loop ? r.loopLength : 0, out);
        if (r.reverb.mix > 0) ApplyReverb(r.reverb, r.rate, r.loop, out);
        // Clamping comes last, so layers may add up past 1 and be brought back by a gain below 1.
        for (float& s : out) s = std::isfinite(s) ? Mathf::Clamp(s * r.gain, -1.0f, 1.0f) : 0.0f;
        _data = std::move(out);
        _render.reset();
    });
    return _data;
}

std::shared_ptr<AudioClip> AudioClip::Synthesize(std::string name, const SynthRecipe& recipe) {
    if (recipe.sampleRate < 1000 || recipe.sampleRate > 192000)
        throw ArgumentError("AudioClip '" + name + "': sample rate " + std::to_string(recipe.sampleRate) +
                            " outside 1000..192000");
    // The negated comparisons refuse NaN as well.
    if (!(recipe.gain >= 0) || !std::isfinite(recipe.gain) || !(recipe.length >= 0))
        throw ArgumentError("AudioClip '" + name + "': gain and length must not be negative");
    auto render = std::make_unique<Render>();
    render->layers = recipe.layers;
    // Notes join the layers before the checks below, as pitch limits depend on the rate: at 1000
    // Hz the limit is 500, so "C5" (523 Hz) is rejected.
    for (size_t i = 0; i < recipe.patterns.size(); ++i)
        ExpandPattern(recipe.patterns[i], name, i, render->layers);
    const float nyquist = recipe.sampleRate / 2.0f;
    double end = recipe.length;
    for (size_t i = 0; i < render->layers.size(); ++i) {
        const SynthLayer& l = render->layers[i];
        CheckLayer(l, nyquist, name,
                   i < recipe.layers.size() ? "layer " + std::to_string(i) : "pattern note");
        // A set length wins; otherwise the latest end counts, so layers ending at 1 and 1.5 s give
        // 1.5.
        if (recipe.length <= 0) end = std::max(end, static_cast<double>(l.start) + l.duration);
    }
    const double rate = recipe.sampleRate;
    // Extra samples would leave a gap at a loop's seam, so a looping clip gets no tail.
    const float tail = recipe.reverb.mix > 0 && !recipe.loop ? ReverbTail(recipe.reverb) : 0.0f;
    const auto samples = static_cast<size_t>(std::ceil((end + tail) * rate - 1e-9));
    render->reverb = recipe.reverb;
    render->loop = recipe.loop;
    render->gain = recipe.gain;
    render->rate = rate;
    render->loopLength = static_cast<size_t>(std::ceil(end * rate - 1e-9));
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(render), samples, recipe.sampleRate));
}

}  // namespace Engine
