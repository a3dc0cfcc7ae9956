#pragma once
// The one concrete sound event: a list of clip variations, a volume range and a pitch range drawn
// from on every play.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/frame/RangedFloat.h"
#include "game/fx/AudioEvent.h"

namespace Audio::Events {

class SimpleAudioEvent : public AudioEvent {
public:
    SimpleAudioEvent() = default;
    explicit SimpleAudioEvent(std::string name) : AudioEvent(std::move(name)) {}
    std::string TypeName() const override { return "SimpleAudioEvent"; }

    float TotalLength() const override;
    using AudioEvent::Setup;
    // Loop, priority, group, spatial blend and a drawn pitch; then a clip: with one clip clip 0
    // (result -1), with more a uniform choice among all but `nonRepeatIndex` (its index is the
    // result); then the start sample (drawn when _randomSampleTime). No clips: no clip, -1.
    int Setup(Engine::AudioSource& source, int nonRepeatIndex) override;
    void PlayExact(Engine::AudioSource& source, int index) override;
    void Stop(Engine::AudioSource& source) override { source.Stop(); }
    float SampleVolume() const override { return Volume.Roll(); }

    std::vector<std::shared_ptr<Engine::AudioClip>> Clips;
    EditorExtensions::Data::RangedFloat Volume{0.95f, 1.0f, 0.0f, 1.0f};
    EditorExtensions::Data::RangedFloat Pitch{1.0f, 1.0f, 0.0f, 1.0f};

    // Designer fields, for the content loader.
    void SetDelayBeforePlaying(float s) { _delayBeforePlaying = s; }
    void SetFadeOutDuration(float s) { _fadeOutDuration = s; }
    void SetRandomSampleTime(bool v) { _randomSampleTime = v; }
    void SetIsLooping(bool v) { _isLooping = v; }
    void SetPriority(int v) { _priority = v; }
    void SetSpatialBlend(float v) { _spatialBlend = v; }
    void SetAudioMixerGroup(std::shared_ptr<Engine::AudioMixerGroup> g) { _audioMixerGroup = std::move(g); }

    template <class V>
    void Reflect(V& v) {
        AudioEvent::Reflect(v);
        v("Clips", Clips);
        v("Volume", Volume);
        v("Pitch", Pitch);
    }

private:
    void Configure(Engine::AudioSource& source) const;

    std::vector<int> _nonRepeatingBuffer;
};

}  // namespace Audio::Events
