#pragma once
// The audio step: advances every enabled AudioSource once per frame (frame phase, frame delta
// time) and tells a front end what is playing.

#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class AudioSource;
class AudioClip;

// One playing source as a mixer sees it.
struct AudioVoice {
    const AudioSource* source;
    const AudioClip* clip;
    Vector3 position;    // world position of the source's object
    float gain;          // volume x mixer groups x listener volume, 0 when muted
    float pitch;         // 0 holds the position: mix it as silence
    float spatialBlend;  // 0 flat .. 1 positional
    float time;          // seconds into the clip
    int priority;
};

class AudioSystem {
public:
    // Where the runtime runs the step: first in the update phase, so that game code of the same
    // frame already sees a clip that has just ended as stopped.
    static constexpr int kStepPriority = -100;

    // Advances every enabled source by `dt` seconds of frame time. The frame loop calls it once
    // per frame (Phase::Update, kStepPriority).
    static void Step(float dt);
    // Replaces `out` with the sources that are playing now, in the order they were enabled.
    static void CollectVoices(std::vector<AudioVoice>& out);
    static int EnabledSourceCount();
    // Forgets every source (a fresh runtime).
    static void Reset();

private:
    friend class AudioSource;
    static void Register(AudioSource& s);
    static void Unregister(AudioSource& s);
};

}  // namespace Engine
