/*
 * Takes a player from the auto pool, places it, lets the event configure its source and starts it.
 * The short overloads only fill a PlayOptions, so the last overload alone deals with a lacking
 * event, pooler or player. Setup has to come before Initialize, which reads the pitch the source
 * then has.
 */
#include "game/fx/AudioEventExt.h"

#include "engine/core/Log.h"
#include "game/frame/Pooling/PoolingExt.h"

namespace Audio {

AudioObject* AudioEventExt::PoolPlay(const std::shared_ptr<AudioEvent>& ae) {
    return PoolPlay(ae, PlayOptions{});
}

AudioObject* AudioEventExt::PoolPlay(const std::shared_ptr<AudioEvent>& ae, Engine::Vector3 position) {
    PlayOptions options;
    options.position = position;
    return PoolPlay(ae, options);
}

AudioObject* AudioEventExt::PoolPlay(const std::shared_ptr<AudioEvent>& ae, Engine::Vector3 position,
                                     Engine::Quaternion rotation) {
    PlayOptions options;
    options.position = position;
    options.rotation = rotation;
    return PoolPlay(ae, options);
}

AudioObject* AudioEventExt::PoolPlay(const std::shared_ptr<AudioEvent>& ae, Engine::Transform* parent) {
    PlayOptions options;
    options.parent = parent;
    return PoolPlay(ae, options);
}

AudioObject* AudioEventExt::PoolPlay(const std::shared_ptr<AudioEvent>& ae, const PlayOptions& options) {
    // A sound field left empty by the designer is normal data, not a reason to stop the caller.
    if (!ae) {
        Engine::Log::Warning("AudioEventExt:: PoolPlay without a sound event; nothing is played");
        return nullptr;
    }
    Pooling::AutoPooler* pooler = Pooling::PoolingExt::AutoPooler();
    if (!pooler || !pooler->AudioObjectTemplate) {
        Engine::Log::Error("AudioEventExt:: No auto pooler with an audio object template; cannot play " +
                           ae->name());
        return nullptr;
    }
    AudioObject* player = Pooling::PoolingExt::AutoPool<AudioObject>(pooler->AudioObjectTemplate);
    // The pool may give no player, so callers must check the result even for a valid event.
    if (!player) return nullptr;
    Engine::Transform* t = player->transform();
    // The parent comes first because a world position or rotation then overrides the local reset.
    // With a parent at (5, 0, 0) and no position the player sits at (5, 0, 0); with position (1,
    // 2, 0) it is moved there but stays parented.
    if (options.parent) {
        t->SetParent(options.parent, false);
        t->SetLocalPositionAndRotation(Engine::Vector3::zero(), Engine::Quaternion::identity());
    }
    if (options.position) t->SetPosition(*options.position);
    if (options.rotation) t->SetRotation(*options.rotation);
    // Written on each play, because a reused player would otherwise keep the limit of its previous
    // one.
    player->LoopingDurationTimeLimit = options.loopingTimeLimit;
    player->SetLastClipIndex(ae->Setup(*player, options.nonRepeatIndex));
    player->Initialize(ae, options.fitDuration.has_value(), options.fitDuration.value_or(0));
    return player;
}

}  // namespace Audio
