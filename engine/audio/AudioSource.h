#pragma once
// AudioSource: a component that plays one clip. Headless nothing is heard, but playback state is
// real: while a source plays, its time advances by pitch x frame time in the audio step of each
// frame, a looping source wraps at the clip's end and any other one stops there. A front end reads
// the playing voices from AudioSystem and mixes them.
//
// A source plays only while it is active and enabled; disabling it (or deactivating its object)
// stops it.

#include <memory>

#include "engine/assets/RemapFields.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    SPELLRAIL_CLONABLE(AudioSource)
    std::string TypeName() const override { return "AudioSource"; }

    const std::shared_ptr<AudioClip>& clip() const { return _clip; }
    // Changing the clip stops the source.
    void SetClip(std::shared_ptr<AudioClip> clip);

    // Linear gain 0..1 (clamped).
    float volume() const { return _volume; }
    void SetVolume(float v);
    // Playback speed, -3..3 (clamped); 0 holds the position (the source plays silent).
    float pitch() const { return _pitch; }
    void SetPitch(float p);
    bool loop() const { return _loop; }
    void SetLoop(bool v) { _loop = v; }
    bool mute() const { return _mute; }
    void SetMute(bool v) { _mute = v; }
    // 0 = flat (2D) .. 1 = fully positional (clamped).
    float spatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float v);
    // 0 = most important .. 256 (clamped); a mixer with too few voices drops the highest first.
    int priority() const { return _priority; }
    void SetPriority(int v);
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return _group; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> g) { _group = std::move(g); }
    // Plays the clip each time the source becomes active and enabled.
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool v) { _playOnAwake = v; }

    // Starts the clip: from the position set with SetTime/SetTimeSamples when stopped, from the
    // start when already playing or paused. Without a clip nothing plays; on a source that is not
    // active and enabled it logs a warning and does nothing.
    void Play();
    // Stops and rewinds.
    void Stop();
    // Holds the position; isPlaying reads false until UnPause.
    void Pause();
    void UnPause();
    bool isPlaying() const { return _run._playing && !_run._paused; }
    bool isPaused() const { return _run._paused; }

    // Position in seconds, 0..clip length; setting it clamps.
    float time() const { return static_cast<float>(_run._time); }
    void SetTime(float seconds);
    // Position in samples, 0..clip samples.
    int timeSamples() const;
    void SetTimeSamples(int samples);

    // Advances playback by `dt` seconds of frame time. AudioSystem calls it for every enabled source.
    void Advance(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    std::shared_ptr<AudioClip> _clip;
    std::shared_ptr<AudioMixerGroup> _group;
    float _volume = 1;
    float _pitch = 1;
    float _spatialBlend = 0;
    int _priority = 128;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = true;
    // Runtime state: a copy starts with its own.
    struct RunState {
        bool _playing = false;
        bool _paused = false;
        double _time = 0;  // seconds into the clip
    };
    FreshOnCopy<RunState> _run;
};

}  // namespace Engine
