#pragma once
// The pooled audio player of the sound events. PoolPlay takes one from the auto pool, lets the
// event configure its source and starts it; while it runs, the player follows the sound on the
// update system (delay, fade-out, pitch). A one-shot player becomes available to the pool as soon
// as its clip has ended; a looping one only after its time limit (never with a limit of 0).

#include <memory>

#include "engine/assets/RemapFields.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/scene/Ref.h"
#include "game/frame/Pooling/IGenericPoolElement.h"
#include "game/frame/UpdateContracts.h"
#include "game/fx/AudioEvent.h"

namespace Audio {

class AudioObject : public Pooling::IGenericPoolElement, public UpdateSys::IUpdatable {
public:
    AudioObject() = default;
    SPELLRAIL_CLONABLE(AudioObject)
    std::string TypeName() const override { return "AudioObject"; }

    // Starts playing `ae` on the configured source: remembers the event and the start time, takes
    // the pitch (stretched so the event lasts `fitDuration` when `fit`), draws the volume, starts
    // following the sound, runs one step and plays.
    void Initialize(std::shared_ptr<AudioEvent> ae, bool fit, float fitDuration);
    // Stops the source and the player's updates.
    void Stop();
    // Lets a commissioned player go with a fade over the event's FadeOutDuration; it returns to
    // its pool when the fade ends.
    void DelayedDecommission();
    // One step of following the sound; false when the player is done (its source has stopped,
    // or a fade-out has ended and the player went back to its pool).
    bool UpdateStep(float deltaTime);

    bool IsAvailable() const override;
    void Commission() override;
    void Decommission() override;
    void OnDestroyed() override;
    void OnSystemUpdate(float deltaTime) override;

    // The source that plays: the object's AudioSource (added when the template has none).
    Engine::AudioSource& MimicSource();
    const std::shared_ptr<AudioEvent>& Event() const { return _run._ae; }
    bool UpdateRunning() const { return _run._updateRunning; }
    // Clip index chosen by the last Setup (-1 when there was no choice), for the next non-repeat.
    int LastClipIndex() const { return _run._lastClipIndex; }
    void SetLastClipIndex(int index) { _run._lastClipIndex = index; }

    // How long a looping play may hold the player before the pool may take it back; 0 = never.
    float LoopingDurationTimeLimit = 0;
    // Pitch ignores the shared audio time scale.
    bool IgnoreTimeScale = false;
    // Audio time scale shared by all players (the game leaves it at 1).
    static inline float TimeScale = 1;

    template <class V>
    void Reflect(V& v) {
        v("LoopingDurationTimeLimit", LoopingDurationTimeLimit, {.min = 0});
        v("IgnoreTimeScale", IgnoreTimeScale);
    }

protected:
private:
    void StopUpdating();

    // Runtime state: a copy starts with its own.
    struct RunState {
        std::shared_ptr<AudioEvent> _ae;
        Engine::Ref<Engine::AudioSource> _mimicSource;
        bool _updateRunning = false;
        float _startTime = 0;
        float _pitch = 1;
        float _delayBeforePlaying = 0;
        bool _looping = false;
        float _initialVolume = 1;
        bool _shouldDecommission = false;
        float _decommissionTimeStart = 0;
        float _lerpStartVolume = 0;
        int _lastClipIndex = -1;
    };
    Engine::FreshOnCopy<RunState> _run;
    float _volumeModifier = 1;
};

}  // namespace Audio
