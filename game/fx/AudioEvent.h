#pragma once
// Sound events: designer assets that know their clips and how to play them. Components hold one
// and call AudioEventExt::PoolPlay(event); a pooled AudioObject plays it.

#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

namespace Audio {

class AudioObject;

class AudioEvent : public Engine::Object {
public:
    ~AudioEvent() override = default;
    std::string TypeName() const override { return "AudioEvent"; }

    float SpatialBlend() const { return _spatialBlend; }
    bool IsLooping() const { return _isLooping; }
    const std::shared_ptr<Engine::AudioMixerGroup>& AudioMixerGroup() const { return _audioMixerGroup; }
    float DelayBeforePlaying() const { return _delayBeforePlaying; }
    float FadeOutDuration() const { return _fadeOutDuration; }

    // Extra volume factor of every play; 1 here.
    virtual float VolumeModifier() const { return 1.0f; }
    // Seconds of sound the event holds.
    virtual float TotalLength() const = 0;
    // Configures the player's source; returns the chosen clip index (-1 when there was no choice).
    virtual int Setup(AudioObject& audioObject, int nonRepeatIndex);
    virtual int Setup(Engine::AudioSource& source, int nonRepeatIndex) = 0;
    // Configures `source` and plays clip `index` from its start.
    virtual void PlayExact(Engine::AudioSource& source, int index) = 0;
    virtual void Stop(Engine::AudioSource& source) = 0;
    // The base volume of one play.
    virtual float SampleVolume() const = 0;

    template <class V>
    void Reflect(V& v) {
        v("_delayBeforePlaying", _delayBeforePlaying);
        v("_fadeOutDuration", _fadeOutDuration);
        v("_randomSampleTime", _randomSampleTime);
        v("_isLooping", _isLooping);
        v("_priority", _priority);
        v("_spatialBlend", _spatialBlend);
        v("_audioMixerGroup", _audioMixerGroup);
    }

protected:
    AudioEvent() = default;
    explicit AudioEvent(std::string name) : Object(std::move(name)) {}

    float _delayBeforePlaying = 0;   // seconds of silence before the sound
    float _fadeOutDuration = 0.1f;   // seconds of fade when a player is let go early
    bool _randomSampleTime = false;  // start each play at a random sample
    bool _isLooping = false;
    int _priority = 128;
    float _spatialBlend = 0;  // 0 flat .. 1 positional
    std::shared_ptr<Engine::AudioMixerGroup> _audioMixerGroup;
};

}  // namespace Audio
