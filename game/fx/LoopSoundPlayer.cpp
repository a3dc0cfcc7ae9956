#include "game/fx/LoopSoundPlayer.h"

#include "engine/core/Clock.h"
#include "engine/scene/GameObject.h"

namespace Sounds {

void LoopSoundPlayer::Awake() {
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
    _isPlaying = true;
    _isFadeout = false;
    _fadeoutDuration = _playFadeoutDuration;
}

void LoopSoundPlayer::SmoothPause() {
    _isFadeout = true;
    _volumeStartValue = _source ? _source->volume() : 0.0f;
    _fadeoutStartTime = Engine::Clock::Main().time();
    _fadeoutDuration = _pauseFadeoutDuration;
}

void LoopSoundPlayer::Pause() {
    if (_source) _source->Pause();
    _isPlaying = false;
}

void LoopSoundPlayer::Update() {
    if (!_isPlaying || !_isFadeout) return;
    // A fade of no length is over at once.
    float t =
        _fadeoutDuration > 0 ? (Engine::Clock::Main().time() - _fadeoutStartTime) / _fadeoutDuration : 1.0f;
    if (t >= 1) {
        Pause();
        return;
    }
    if (_source) _source->SetVolume(_volumeStartValue * (1 - t));
}

}  // namespace Sounds
