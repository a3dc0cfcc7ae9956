/*
 * Keeps one source's playback state: whether it plays, whether it is paused, and its position in
 * the clip. Play, Pause and Stop set the flags, while Advance moves the position and decides what
 * happens at either end of the clip. Enabling registers the source with AudioSystem; disabling
 * stops and unregisters it.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace Engine {

namespace {
// Replaces non-finite input before clamping, so an infinite volume becomes 0, not 1.
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
}  // namespace

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == _clip) return;
    // Stopping first rewinds, so a position in the old clip is not carried into the new one.
    Stop();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float v) {
    _volume = Mathf::Clamp01(Finite(v, 0));
}
void AudioSource::SetPitch(float p) {
    _pitch = Mathf::Clamp(Finite(p, 1), -3.0f, 3.0f);
}
void AudioSource::SetSpatialBlend(float v) {
    _spatialBlend = Mathf::Clamp01(Finite(v, 0));
}
void AudioSource::SetPriority(int v) {
    _priority = Mathf::Clamp(v, 0, 256);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source", this);
        return;
    }
    if (_run._playing || _run._paused) _run._time = 0;
    _run._paused = false;
    // An empty clip must not count as playing, since Advance would wrap by a length of zero.
    _run._playing = _clip && _clip->samples() > 0;
    if (!_run._playing) _run._time = 0;
}

void AudioSource::Stop() {
    _run._playing = false;
    _run._paused = false;
    _run._time = 0;
}

void AudioSource::Pause() {
    if (_run._playing) _run._paused = true;
}

void AudioSource::UnPause() {
    _run._paused = false;
}

void AudioSource::SetTime(float seconds) {
    float length = _clip ? _clip->length() : 0.0f;
    _run._time = Mathf::Clamp(Finite(seconds, 0), 0.0f, length);
}

int AudioSource::timeSamples() const {
    if (!_clip) return 0;
    return std::min(_clip->samples(), static_cast<int>(_run._time * _clip->frequency()));
}

void AudioSource::SetTimeSamples(int samples) {
    if (!_clip) return;
    _run._time = static_cast<double>(Mathf::Clamp(samples, 0, _clip->samples())) / _clip->frequency();
}

void AudioSource::Advance(float dt) {
    if (!isPlaying() || !_clip) return;
    const double length = _clip->length();
    _run._time += static_cast<double>(_pitch) * dt;
    if (_run._time >= 0 && _run._time < length) return;
    if (_loop) {
        // In a 2 s clip, 2.3 wraps to 0.3. Playing backwards may reach -0.1, which fmod leaves
        // negative, so adding the length gives 1.9.
        _run._time = std::fmod(_run._time, length);
        if (_run._time < 0) _run._time += length;
    } else {
        Stop();
    }
}

void AudioSource::OnEnable() {
    AudioSystem::Register(*this);
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    AudioSystem::Unregister(*this);
}

}  // namespace Engine
