/*
 * Plays a looping sound and fades it out before pausing. SmoothPause only records where and when
 * the fade begins; Update then lowers the volume and ends with Pause. Play clears the fade flag,
 * so calling it during a fade cancels the fade.
 */
#include "game/fx/LoopSoundPlayer.h"

#include "engine/core/Clock.h"
#include "engine/scene/GameObject.h"

namespace Sounds {

void LoopSoundPlayer::Awake() {
    // A source that is already set keeps its own settings, and _clip is then not used.
    if (_source) return;
    _source = gameObject()->AddComponent<Engine::AudioSource>();
    _source->SetLoop(true);
    _source->SetPlayOnAwake(false);
    if (_clip) _source->SetClip(_clip->clip());
}

void LoopSoundPlayer::Play() {
    if (!_source) return;
    _source->SetVolume(1);
    _source->Play();
    _run._isPlaying = true;
    _run._isFadeout = false;
    _run._fadeoutDuration = _playFadeoutDuration;
}

void LoopSoundPlayer::SmoothPause() {
    _run._isFadeout = true;
    _run._volumeStartValue = _source ? _source->volume() : 0.0f;
    _run._fadeoutStartTime = Engine::Clock::Main().time();
    _run._fadeoutDuration = _pauseFadeoutDuration;
}

void LoopSoundPlayer::Pause() {
    if (_source) _source->Pause();
    _run._isPlaying = false;
}

void LoopSoundPlayer::Update() {
    if (!_run._isPlaying || !_run._isFadeout) return;
    // A fade of no length is over at once.
    float t = _run._fadeoutDuration > 0
                  ? (Engine::Clock::Main().time() - _run._fadeoutStartTime) / _run._fadeoutDuration
                  : 1.0f;
    if (t >= 1) {
        Pause();
        return;
    }
    // From a start volume of 0.8 with a 0.5 s fade, 0.25 s in gives t = 0.5 and volume 0.4.
    if (_source) _source->SetVolume(_run._volumeStartValue * (1 - t));
}

}  // namespace Sounds
