/*
 * Prepares an audio source from the event's settings and picks a clip. Setup only loads the source
 * and returns the index to pass back as nonRepeatIndex next time, leaving the start of playback to
 * the caller; PlayExact loads a given clip and plays it from the beginning.
 */
#include "game/fx/SimpleAudioEvent.h"

namespace Audio::Events {

float SimpleAudioEvent::TotalLength() const {
    float total = 0;
    for (const auto& clip : Clips)
        if (clip) total += clip->length();
    return total;
}

void SimpleAudioEvent::Configure(Engine::AudioSource& source) const {
    source.SetLoop(_isLooping);
    source.SetPriority(_priority);
    source.SetOutputAudioMixerGroup(_audioMixerGroup);
    source.SetSpatialBlend(_spatialBlend);
    source.SetPitch(Pitch.Roll());
}

int SimpleAudioEvent::Setup(Engine::AudioSource& source, int nonRepeatIndex) {
    if (Clips.empty()) {
        source.SetClip(nullptr);
        return -1;
    }
    Configure(source);
    int result = -1;
    int chosen = 0;
    if (Clips.size() > 1) {
        // Holds the indices still allowed: with 3 clips and nonRepeatIndex 1 it is {0, 2}. At most
        // one index drops out of two or more, so it is never empty; -1 excludes none.
        _nonRepeatingBuffer.clear();
        for (int i = 0; i < static_cast<int>(Clips.size()); ++i)
            if (i != nonRepeatIndex) _nonRepeatingBuffer.push_back(i);
        chosen = _nonRepeatingBuffer[static_cast<size_t>(
            Engine::Random::Range(0, static_cast<int>(_nonRepeatingBuffer.size())))];
        result = chosen;
    }
    const auto& clip = Clips[static_cast<size_t>(chosen)];
    source.SetClip(clip);
    source.SetTimeSamples(
        _randomSampleTime && clip && clip->samples() > 0 ? Engine::Random::Range(0, clip->samples()) : 0);
    return result;
}

void SimpleAudioEvent::PlayExact(Engine::AudioSource& source, int index) {
    if (Clips.empty()) return;
    Configure(source);
    // An index out of range falls back to clip 0.
    size_t i = index >= 0 && index < static_cast<int>(Clips.size()) ? static_cast<size_t>(index) : 0;
    source.SetClip(Clips[i]);
    source.SetTimeSamples(0);
    source.Play();
}

}  // namespace Audio::Events
