/*
 * Turns the engine's voices into mixed stereo samples. FromEngineNow gathers the voices and the
 * listener, FromEngine reduces each to a gain and a pan, SetVoices merges the result into
 * _playing, and Render advances and sums what is there. The two conversion functions touch no
 * mixer state; _playing is shared between threads and only used under _mutex.
 */
#include "app/frontend/SoundMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace Frontend {

SoundMixer::SoundMixer(int sampleRate) : _rate(sampleRate > 0 ? sampleRate : 48000) {}

void SoundMixer::TargetGains(const MixVoice& v, float& left, float& right) {
    // Equal-power panning keeps a voice as loud in the middle as at the sides.
    float angle = (std::clamp(v.pan, -1.0f, 1.0f) + 1.0f) * 0.25f * Engine::Mathf::PI;
    // The factor makes a centred voice play at its own level: pan 0 gives 1 and 1 times the gain,
    // pan -1 gives 1.41 and 0.
    float g = std::clamp(v.gain, 0.0f, 1.0f) * std::sqrt(2.0f);
    left = g * std::cos(angle);
    right = g * std::sin(angle);
}

// The span is the full set of voices, not an addition. Everything held is marked as fading first
// and matches are unmarked below, so an empty span fades out all sound.
void SoundMixer::SetVoices(std::span<const MixVoice> voices) {
    // A clip first heard now is rendered here, outside the lock, so the audio thread never waits.
    for (const MixVoice& v : voices)
        if (v.clip) v.clip->data();
    std::lock_guard lock(_mutex);
    for (Playing& p : _playing) p.fading = true;
    for (const MixVoice& v : voices) {
        // An empty clip has no length to wrap positions by in Render.
        if (!v.clip || v.clip->samples() == 0) continue;
        // Matching the clip as well as the key lets a source that changes clips fade out the old
        // one while the new one starts.
        auto it = std::find_if(_playing.begin(), _playing.end(), [&](const Playing& p) {
            return p.voice.key == v.key && p.voice.clip == v.clip;
        });
        double engineAt = static_cast<double>(v.time) * v.clip->frequency();
        // A new voice starts at its full target gains, with no glide from zero.
        if (it == _playing.end()) {
            Playing p{v, engineAt, 0, 0};
            TargetGains(v, p.gainLeft, p.gainRight);
            _playing.push_back(p);
            continue;
        }
        // Compare positions in seconds; a looping clip's positions are the same modulo its length.
        double length = v.clip->length();
        // In a 2 s loop with the mixer at 1.95 s and the engine at 0.05 s, the gap of 1.9 s wraps
        // to 0.1 s, so nothing jumps.
        double apart = std::fabs(it->position / v.clip->frequency() - v.time);
        if (v.loop && length > 0) {
            double wrapped = std::fmod(apart, length);
            apart = std::min(wrapped, length - wrapped);
        }
        if (apart > kResyncSeconds) {
            it->position = engineAt;
            it->ended = false;  // a one-shot that was started again
        }
        it->voice = v;
        it->fading = false;
    }
}

// Needs room for 2 * frames floats in `out`. The lock is held for the whole buffer, so SetVoices
// can wait for it.
void SoundMixer::Render(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    std::lock_guard lock(_mutex);
    // At 48000 Hz a gain of 1 is gone after 240 frames.
    const float fadeStep = 1.0f / (0.005f * static_cast<float>(_rate));  // 5 ms to silence
    for (Playing& p : _playing) {
        const std::vector<float>& data = p.voice.clip->data();
        const double n = static_cast<double>(data.size());
        // Clip samples per output frame: a 24000 Hz clip at pitch 1 moves 0.5 a frame on a 48000
        // Hz device. Negative pitch steps backwards.
        const double step = static_cast<double>(p.voice.pitch) * p.voice.clip->frequency() / _rate;
        float targetL = 0, targetR = 0;
        if (!p.fading) TargetGains(p.voice, targetL, targetR);
        // Gains glide to their targets across the buffer, so changes do not crackle.
        float dl = (targetL - p.gainLeft) / static_cast<float>(std::max(frames, 1));
        float dr = (targetR - p.gainRight) / static_cast<float>(std::max(frames, 1));
        if (p.fading) dl = -std::min(p.gainLeft, fadeStep), dr = -std::min(p.gainRight, fadeStep);
        for (int i = 0; i < frames && !p.ended; ++i) {  // an ended one-shot waits, silent, to be forgotten
            if (p.position < 0 || p.position >= n) {
                if (!p.voice.loop) {
                    p.ended = true;
                    break;
                }
                // fmod keeps the sign, so a loop played backwards needs the length added: -0.5 in
                // 100 samples becomes 99.5.
                p.position = std::fmod(p.position, n);
                if (p.position < 0) p.position += n;
            }
            auto at = static_cast<size_t>(p.position);
            double frac = p.position - static_cast<double>(at);
            // The last sample blends into the first in a loop and into itself in a one-shot.
            size_t next = at + 1 < data.size() ? at + 1 : (p.voice.loop ? 0 : at);
            float s = static_cast<float>(data[at] + (data[next] - data[at]) * frac);
            p.gainLeft = std::max(0.0f, p.gainLeft + dl);
            p.gainRight = std::max(0.0f, p.gainRight + dr);
            out[2 * i] += s * p.gainLeft;
            out[2 * i + 1] += s * p.gainRight;
            p.position += step;
            if (step == 0) break;  // a held voice is silent
        }
        // Being ended is not enough to be erased: a finished one-shot the engine still lists has
        // to stay, or SetVoices would add it again as new.
        if (p.fading && p.gainLeft <= 0 && p.gainRight <= 0) p.ended = true;
    }
    // A voice goes once the engine no longer plays it and it is silent.
    std::erase_if(_playing, [](const Playing& p) { return p.fading && p.ended; });
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

size_t SoundMixer::activeVoiceCount() const {
    std::lock_guard lock(_mutex);
    return _playing.size();
}

void SoundMixer::FromEngine(std::span<const Engine::AudioVoice> voices, Engine::Vector3 listenerPosition,
                            Engine::Vector3 listenerRight, std::vector<MixVoice>& out) {
    out.clear();
    Engine::Vector3 right =
        listenerRight.magnitude() > 1e-6f ? listenerRight.normalized() : Engine::Vector3::right();
    for (const Engine::AudioVoice& v : voices) {
        // The mixer keeps the source's shared pointer, so that has to be the very clip the voice
        // was collected with.
        if (!v.source || !v.clip || v.gain <= 0 || v.source->clip().get() != v.clip) continue;
        Engine::Vector3 toSource = v.position - listenerPosition;
        float distance = toSource.magnitude();
        float falloff = distance > 1 ? 1.0f / distance : 1.0f;
        float side = distance > 1e-4f ? Engine::Vector3::Dot(toSource / distance, right) : 0.0f;
        float blend = std::clamp(v.spatialBlend, 0.0f, 1.0f);
        MixVoice m;
        m.key = v.source->GetInstanceID();
        m.clip = v.source->clip();
        m.time = v.time;
        m.pitch = v.pitch;
        // At distance 4 the falloff is 0.25, so a blend of 0.5 leaves 0.625 of the gain.
        m.gain = v.gain * ((1 - blend) + blend * falloff);
        m.pan = blend * side;
        m.loop = v.source->loop();
        out.push_back(std::move(m));
    }
}

// Without a main camera the listener stays at the default position and orientation.
void SoundMixer::FromEngineNow(std::vector<Engine::AudioVoice>& scratch, std::vector<MixVoice>& out) {
    Engine::AudioSystem::CollectVoices(scratch);
    Engine::Vector3 at, right = Engine::Vector3::right();
    if (const Engine::Camera* listener = Engine::Camera::main()) {
        at = listener->transform()->position();
        right = listener->transform()->right();
    }
    FromEngine(scratch, at, right, out);
}

}  // namespace Frontend
