/*
 * Synthesizes short clips from recipes and measures the samples, since an exact waveform would be
 * awkward to compare. Pitch is judged by counting zero crossings and loudness by the largest
 * absolute sample in a range; both helpers take sample indices, so times must be multiplied by the
 * rate. Further tests cover repeatable noise, rejected recipes and the volumes of mixer groups and
 * listener. The listener's volume is global and has to be restored after a change.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Errors.h"

using namespace Engine;

namespace {

// Attack and release are zeroed so a tone has full level from its first sample to its last. An end
// frequency of -1 leaves the pitch constant; fields not set here keep the defaults of SynthLayer.
SynthLayer Layer(SynthLayer::Wave wave, float start, float duration, float f0, float f1 = -1) {
    SynthLayer l;
    l.wave = wave;
    l.start = start;
    l.duration = duration;
    l.frequency = f0;
    l.endFrequency = f1;
    l.attack = 0;
    l.release = 0;
    return l;
}

// Sign changes from negative to non-negative between samples [from, to): one per period of a tone.
int RisingCrossings(const AudioClip& c, int from, int to) {
    // Starts one past from because each step compares a sample with the one before it.
    int n = 0;
    for (int i = from + 1; i < to; ++i)
        if (c.data()[i - 1] < 0 && c.data()[i] >= 0) ++n;
    return n;
}

// Gives 0 for an empty range as well as for silence.
float Peak(const AudioClip& c, int from, int to) {
    float p = 0;
    for (int i = from; i < to; ++i) p = std::max(p, std::fabs(c.data()[i]));
    return p;
}

}  // namespace

TEST(AudioClip, ToneHasItsLengthSampleCountAndPitch) {
    SynthRecipe r;
    r.sampleRate = 22050;
    // 22050 samples a second for 0.5 s is 11025 samples, and 441 Hz makes a period of exactly 50
    // samples.
    r.layers = {Layer(SynthLayer::Wave::Sine, 0, 0.5f, 441)};
    auto clip = AudioClip::Synthesize("beep", r);
    EXPECT_EQ(clip->samples(), 11025);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->name(), "beep");
    EXPECT_NEAR(RisingCrossings(*clip, 0, clip->samples()), 220, 1);  // 441 Hz over 0.5 s
    // The crest falls at 12.5 samples, between two of them, so the largest sample is about 0.998
    // and not quite 1.
    EXPECT_NEAR(Peak(*clip, 0, clip->samples()), 1.0f, 5e-3f);
}

TEST(AudioClip, SweepRisesAndLayersStartLate) {
    SynthRecipe r;
    r.sampleRate = 20000;
    r.layers = {Layer(SynthLayer::Wave::Square, 0.5f, 1.0f, 100, 900)};
    auto clip = AudioClip::Synthesize("sweep", r);
    EXPECT_EQ(clip->samples(), 30000);  // until the late layer ends
    // The layer starts at 0.5 s, which is sample 10000 at this rate; before it there must be pure
    // silence.
    EXPECT_EQ(Peak(*clip, 0, 10000), 0.0f);
    // Frequency over the first and last tenth of the sweep: about 140 Hz and 860 Hz.
    EXPECT_NEAR(RisingCrossings(*clip, 10000, 12000), 14, 2);
    // The last 2000 samples are 0.1 s, so about 860 Hz gives 86 periods.
    EXPECT_NEAR(RisingCrossings(*clip, 28000, 30000), 86, 2);
}

TEST(AudioClip, EnvelopeShapesTheLayer) {
    // At 10000 samples a second the attack ends at sample 1000, the decay at 2000, and the release
    // runs from 8000 to 10000. The windows below are placed around these points.
    SynthLayer l = Layer(SynthLayer::Wave::Triangle, 0, 1.0f, 200);
    l.attack = 0.1f;
    l.decay = 0.1f;
    l.sustain = 0.5f;
    l.release = 0.2f;
    l.volume = 0.8f;
    SynthRecipe r;
    r.sampleRate = 10000;
    r.layers = {l};
    auto clip = AudioClip::Synthesize("env", r);
    // A tenth of the way into the attack the level is about 0.1 * 0.8 = 0.08.
    EXPECT_LT(Peak(*clip, 0, 100), 0.1f);               // rising from silence
    EXPECT_NEAR(Peak(*clip, 900, 1100), 0.8f, 0.02f);   // at the peak
    EXPECT_NEAR(Peak(*clip, 3000, 7000), 0.4f, 0.01f);  // sustained at half
    EXPECT_LT(Peak(*clip, 9950, 10000), 0.01f);         // released to silence at the end
}

TEST(AudioClip, NoiseIsDeterministicAndLayersSum) {
    SynthRecipe r;
    r.layers = {Layer(SynthLayer::Wave::Noise, 0, 0.2f, 0)};
    r.layers[0].volume = 0.5f;
    auto a = AudioClip::Synthesize("n", r);
    auto b = AudioClip::Synthesize("n", r);
    // Compares every sample: the same recipe, seed included, must give identical noise.
    EXPECT_EQ(a->data(), b->data());
    double mean = 0;
    for (float s : a->data()) mean += s;
    // The noise must be centred on zero, without a constant offset.
    EXPECT_NEAR(mean / a->samples(), 0.0, 0.02);
    EXPECT_LE(Peak(*a, 0, a->samples()), 0.5f);
    r.layers[0].seed = 2;
    EXPECT_NE(AudioClip::Synthesize("n", r)->data(), a->data());

    // Two full-volume layers in phase clip at 1 instead of overflowing.
    r.layers = {Layer(SynthLayer::Wave::Saw, 0, 0.1f, 100), Layer(SynthLayer::Wave::Saw, 0, 0.1f, 100)};
    auto sum = AudioClip::Synthesize("sum", r);
    EXPECT_EQ(Peak(*sum, 0, sum->samples()), 1.0f);
}

TEST(AudioClip, BadRecipesAreClearErrors) {
    // Starts from a valid recipe and makes one edit, so each case can be refused for one reason
    // only.
    auto bad = [](auto edit) {
        SynthRecipe r;
        r.layers = {Layer(SynthLayer::Wave::Sine, 0, 0.1f, 440)};
        edit(r);
        return r;
    };
    const SynthRecipe cases[] = {
        bad([](SynthRecipe& r) { r.layers[0].duration = 0; }),
        bad([](SynthRecipe& r) { r.layers[0].frequency = -5; }),
        bad([](SynthRecipe& r) { r.layers[0].frequency = 20000; }),  // above half the rate
        bad([](SynthRecipe& r) { r.layers[0].volume = 1.5f; }),
        bad([](SynthRecipe& r) { r.layers[0].start = -1; }),
        bad([](SynthRecipe& r) { r.sampleRate = 10; }),
    };
    for (const SynthRecipe& r : cases) EXPECT_THROW(AudioClip::Synthesize("x", r), ArgumentError);
    try {
        // The case with frequency -5; the message must name the clip, the layer's index and the
        // allowed range.
        AudioClip::Synthesize("hit", cases[1]);
    } catch (const ArgumentError& e) {
        EXPECT_STREQ(e.what(), "AudioClip 'hit' layer 0: frequency outside (0, rate/2]");
    }
    // A recipe without layers is valid and gives an empty clip.
    EXPECT_EQ(AudioClip::Synthesize("silence", SynthRecipe{})->samples(), 0);
    EXPECT_THROW(AudioClip("raw", {0.0f, NAN}, 8000), ArgumentError);
}

TEST(AudioMixer, GroupsMultiplyAndListenerVolumeClamps) {
    auto master = std::make_shared<AudioMixerGroup>("Master");
    // The effective volume is the group's own times its parent's: 1 * 0.5.
    auto sfx = std::make_shared<AudioMixerGroup>("SFX", master);
    master->SetVolume(0.5f);
    sfx->SetVolume(2.0f);  // clamped to 1
    EXPECT_FLOAT_EQ(sfx->EffectiveVolume(), 0.5f);
    AudioListener::SetVolume(-1);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    // Also puts the global volume back for later tests.
    AudioListener::SetVolume(1);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}
