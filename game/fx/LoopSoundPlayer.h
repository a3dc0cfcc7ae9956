#pragma once
// LoopSoundPlayer: the looping sound of an aiming hand. Play starts it at full volume; SmoothPause
// fades it out over the pause fade time (engine time) and then pauses it. Without a designer-set
// source it plays its clip on a looping source of its own.

#include <memory>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/fx/AudioClipAsset.h"

namespace Sounds {

class LoopSoundPlayer final : public Engine::Behaviour {
public:
    LoopSoundPlayer() = default;
    std::string TypeName() const override { return "LoopSoundPlayer"; }
    SPELLRAIL_CLONABLE(LoopSoundPlayer)

    void Play();
    void SmoothPause();
    void Pause();

    bool IsPlaying() const { return _run._isPlaying; }
    bool IsFadeout() const { return _run._isFadeout; }
    Engine::AudioSource* Source() const { return _source.get(); }

    template <class V>
    void Reflect(V& v) {
        v("_playFadeoutDuration", _playFadeoutDuration, {.min = 0});
        v("_pauseFadeoutDuration", _pauseFadeoutDuration, {.min = 0});
        v("_source", _source);
        v("_clip", _clip);
    }

protected:
    void Awake() override;
    void OnDisable() override { Pause(); }
    // The fade, every frame while playing and fading.
    void Update() override;

private:
    float _playFadeoutDuration = 0.25f;  // seconds
    float _pauseFadeoutDuration = 0.5f;  // seconds
    Engine::Ref<Engine::AudioSource> _source;
    Engine::Assets::AssetRef<Sounds::AudioClipAsset> _clip;  // for a source made here
    // Runtime state: a copy starts with its own.
    struct RunState {
        bool _isPlaying = false;
        bool _isFadeout = false;
        float _fadeoutStartTime = 0;
        float _volumeStartValue = 1;
        float _fadeoutDuration = 0.25f;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Sounds
