#pragma once
// Fire-and-forget playing of sound events on pooled players.

#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "engine/scene/Transform.h"
#include "game/fx/AudioEvent.h"
#include "game/fx/AudioObject.h"

namespace Audio {

class AudioEventExt {
public:
    // Where and how a play happens; the plain PoolPlay uses the defaults.
    struct PlayOptions {
        std::optional<Engine::Vector3> position;     // world position of the player
        std::optional<Engine::Quaternion> rotation;  // world rotation of the player
        Engine::Transform* parent = nullptr;         // the player follows this transform
        int nonRepeatIndex = -1;                     // clip not to choose (the previous play's index)
        float loopingTimeLimit = 0;                  // seconds a looping play may hold the player
        std::optional<float> fitDuration;            // stretch the pitch so the event lasts this long
    };

    // Plays `ae` on an idle player of the auto pool and returns the player. No event, no auto
    // pooler or no player template: a warning or error is logged and nothing plays (nullptr).
    static AudioObject* PoolPlay(const std::shared_ptr<AudioEvent>& ae);
    static AudioObject* PoolPlay(const std::shared_ptr<AudioEvent>& ae, Engine::Vector3 position);
    static AudioObject* PoolPlay(const std::shared_ptr<AudioEvent>& ae, Engine::Vector3 position,
                                 Engine::Quaternion rotation);
    static AudioObject* PoolPlay(const std::shared_ptr<AudioEvent>& ae, Engine::Transform* parent);
    static AudioObject* PoolPlay(const std::shared_ptr<AudioEvent>& ae, const PlayOptions& options);
};

}  // namespace Audio
