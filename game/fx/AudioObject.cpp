#include "game/fx/AudioObject.h"

#include "engine/core/Clock.h"
#include "engine/scene/GameObject.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/frame/UpdateSystem.h"

namespace Audio {

using UpdateSys::UpdateSystem;

Engine::AudioSource& AudioObject::MimicSource() {
    if (!_mimicSource) {
        Engine::AudioSource* source = gameObject()->GetComponent<Engine::AudioSource>();
        if (!source) {
            source = gameObject()->AddComponent<Engine::AudioSource>();
            source->SetPlayOnAwake(false);
        }
        _mimicSource = source;
    }
    return *_mimicSource;
}

void AudioObject::Initialize(std::shared_ptr<AudioEvent> ae, bool fit, float fitDuration) {
    _ae = std::move(ae);
    _startTime = UpdateSystem::TimeTotal();
    Engine::AudioSource& source = MimicSource();
    _pitch = source.pitch();
    if (fit) {
        float denominator = source.pitch() * fitDuration;
        // A zero pitch or duration cannot be fitted; the drawn pitch stays.
        if (denominator != 0) _pitch = _ae->TotalLength() / denominator;
    }
    _looping = _ae->IsLooping();
    _initialVolume = _ae->SampleVolume();
    if (!_updateRunning) {
        _delayBeforePlaying = _ae->DelayBeforePlaying();
        UpdateSystem::StartUpdate(*this);
        _updateRunning = true;
    }
    // The source is not started yet, so this step only sets volume and the delay's silence; its
    // result says nothing about the play.
    UpdateStep(Engine::Clock::Main().deltaTime());
    source.Play();
}

bool AudioObject::UpdateStep(float deltaTime) {
    Engine::AudioSource& source = MimicSource();
    if (_shouldDecommission) {
        float fade = _ae ? _ae->FadeOutDuration() : 0.0f;
        // A fade of no length is over at once.
        float t = fade > 0 ? (UpdateSystem::TimeTotal() - _decommissionTimeStart) / fade : 1.0f;
        if (t >= 1) {
            source.SetVolume(0);
            StopUpdating();
            Decommission();
            return false;
        }
        _initialVolume = _lerpStartVolume * (1 - Engine::Mathf::Clamp01(t));
    }
    source.SetVolume(_initialVolume * (_ae ? _ae->VolumeModifier() : 1.0f) * _volumeModifier);
    if (_delayBeforePlaying > 0) {
        source.SetPitch(0);
        _delayBeforePlaying -= deltaTime;
        return true;
    }
    if (source.isPlaying()) {
        source.SetPitch(_pitch * (IgnoreTimeScale ? 1.0f : TimeScale));
        return true;
    }
    return false;
}

void AudioObject::OnSystemUpdate(float deltaTime) {
    if (!UpdateStep(deltaTime)) StopUpdating();
}

void AudioObject::StopUpdating() {
    UpdateSystem::StopUpdate(*this);
    _updateRunning = false;
}

bool AudioObject::IsAvailable() const {
    if (_looping && _updateRunning)
        return LoopingDurationTimeLimit > 0 &&
               UpdateSystem::TimeTotal() - _startTime > LoopingDurationTimeLimit;
    const Engine::AudioSource* source = _mimicSource.get();
    return !(source && source->isPlaying()) && !_updateRunning;
}

void AudioObject::Stop() {
    if (Engine::AudioSource* source = _mimicSource.get()) source->Stop();
    StopUpdating();
}

void AudioObject::DelayedDecommission() {
    if (!IsCommissioned()) return;
    _shouldDecommission = true;
    _lerpStartVolume = _initialVolume;
    _decommissionTimeStart = UpdateSystem::TimeTotal();
}

void AudioObject::Commission() {
    _shouldDecommission = false;
    gameObject()->SetActive(true);
}

void AudioObject::Decommission() {
    // Re-entry (a fade that ends while the pool reclaims the player) hands it back only once.
    if (!IsCommissioned()) return;
    Stop();
    _shouldDecommission = false;
    gameObject()->SetActive(false);
    transform()->SetParent(nullptr, true);
    Pooling::PoolingExt::ReturnToPool(this);
}

void AudioObject::OnDestroyed() {
    StopUpdating();
    IGenericPoolElement::OnDestroyed();
}

}  // namespace Audio
