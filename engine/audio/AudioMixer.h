#pragma once
// Mixer groups and the global listener volume. The game only passes groups on to its sources; a
// front end uses the gains when it mixes.

#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace Engine {

class AudioMixerGroup : public Object {
public:
    explicit AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent = nullptr)
        : Object(std::move(name)), _parent(std::move(parent)) {}

    // Linear gain of this group alone, 0..1 (clamped).
    float volume() const { return _volume; }
    void SetVolume(float v);
    const std::shared_ptr<AudioMixerGroup>& parent() const { return _parent; }
    // This group's gain times every enclosing group's gain.
    float EffectiveVolume() const;
    std::string TypeName() const override { return "AudioMixerGroup"; }

private:
    std::shared_ptr<AudioMixerGroup> _parent;
    float _volume = 1;
};

class AudioListener {
public:
    // The master volume every sound is multiplied by, 0..1 (set values are clamped; 1 at start).
    static float volume();
    static void SetVolume(float v);
};

}  // namespace Engine
