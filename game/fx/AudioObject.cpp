/*
 * Carries one pooled play from Initialize to its end. Initialize registers the player for updates,
 * and each update runs UpdateStep, which applies fade, volume, delay and pitch until it returns
 * false. DelayedDecommission only marks a fade; the step that finds it finished calls
 * Decommission. A one-shot that simply ends is not decommissioned here: its updates stop and
 * IsAvailable reports it as free.
 */
#include "game/fx/AudioObject.h"

#include "engine/core/Clock.h"
#include "engine/scene/GameObject.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/frame/UpdateSystem.h"

namespace Audio {

using UpdateSys::UpdateSystem;

// Looks the source up on first use and caches it. An added source has play-on-awake turned off, so
// that only Initialize starts it.
Engine::AudioSource& AudioObject::MimicSource() {
    if (!_run._mimicSource) {
        Engine::AudioSource* source = gameObject()->GetComponent<Engine::AudioSource>();
        if (!source) {
            source = gameObject()->AddComponent<Engine::AudioSource>();
            source->SetPlayOnAwake(false);
        }
        _run._mimicSource = source;
    }
    return *_run._mimicSource;
}

void AudioObject::Initialize(std::shared_ptr<AudioEvent> ae, bool fit, float fitDuration) {
    _run._ae = std::move(ae);
    _run._startTime = UpdateSystem::TimeTotal();
    Engine::AudioSource& source = MimicSource();
    _run._pitch = source.pitch();
    if (fit) {
        // An event of 3 seconds fitted into 2 at a source pitch of 1 gets pitch 3 / (1 * 2) = 1.5.
        float denominator = source.pitch() * fitDuration;
        // A zero pitch or duration cannot be fitted; the drawn pitch stays.
        if (denominator != 0) _run._pitch = _run._ae->TotalLength() / denominator;
    }
    _run._looping = _run._ae->IsLooping();
    _run._initialVolume = _run._ae->SampleVolume();
    // A player that is still updating is not registered a second time and keeps what is left of
    // its delay.
    if (!_run._updateRunning) {
        _run._delayBeforePlaying = _run._ae->DelayBeforePlaying();
        UpdateSystem::StartUpdate(*this);
        _run._updateRunning = true;
    }
    // The source is not started yet, so this step only sets volume and the delay's silence; its
    // result says nothing about the play.
    UpdateStep(Engine::Clock::Main().deltaTime());
    source.Play();
}

bool AudioObject::UpdateStep(float deltaTime) {
    Engine::AudioSource& source = MimicSource();
    if (_run._shouldDecommission) {
        float fade = _run._ae ? _run._ae->FadeOutDuration() : 0.0f;
        // A fade of no length is over at once.
        float t = fade > 0 ? (UpdateSystem::TimeTotal() - _run._decommissionTimeStart) / fade : 1.0f;
        if (t >= 1) {
            source.SetVolume(0);
            StopUpdating();
            Decommission();
            return false;
        }
        // Fades from the volume held when the fade began: from 0.8 with a fade of 0.1 seconds,
        // 0.025 seconds in gives 0.8 * (1 - 0.25) = 0.6.
        _run._initialVolume = _run._lerpStartVolume * (1 - Engine::Mathf::Clamp01(t));
    }
    source.SetVolume(_run._initialVolume * (_run._ae ? _run._ae->VolumeModifier() : 1.0f) * _volumeModifier);
    // Tested before subtracting, so a delay of 0.05 with steps of 0.02 is silent for three steps.
    // Returning here also keeps the player updating whether or not its source reports playing.
    if (_run._delayBeforePlaying > 0) {
        source.SetPitch(0);
        _run._delayBeforePlaying -= deltaTime;
        return true;
    }
    if (source.isPlaying()) {
        source.SetPitch(_run._pitch * (IgnoreTimeScale ? 1.0f : TimeScale));
        return true;
    }
    return false;
}

void AudioObject::OnSystemUpdate(float deltaTime) {
    if (!UpdateStep(deltaTime)) StopUpdating();
}

// The end of a fade comes through here several times (the step, Stop and OnSystemUpdate), so
// StopUpdate must accept an object that is no longer registered.
void AudioObject::StopUpdating() {
    UpdateSystem::StopUpdate(*this);
    _run._updateRunning = false;
}

bool AudioObject::IsAvailable() const {
    // A looping play started at 100 with a limit of 10 becomes available after 110. Once its
    // updates have stopped, it is judged like a one-shot below.
    if (_run._looping && _run._updateRunning)
        return LoopingDurationTimeLimit > 0 &&
               UpdateSystem::TimeTotal() - _run._startTime > LoopingDurationTimeLimit;
    const Engine::AudioSource* source = _run._mimicSource.get();
    return !(source && source->isPlaying()) && !_run._updateRunning;
}

void AudioObject::Stop() {
    if (Engine::AudioSource* source = _run._mimicSource.get()) source->Stop();
    StopUpdating();
}

// A second call during a fade restarts it from the volume reached so far.
void AudioObject::DelayedDecommission() {
    if (!IsCommissioned()) return;
    _run._shouldDecommission = true;
    _run._lerpStartVolume = _run._initialVolume;
    _run._decommissionTimeStart = UpdateSystem::TimeTotal();
}

void AudioObject::Commission() {
    _run._shouldDecommission = false;
    gameObject()->SetActive(true);
}

void AudioObject::Decommission() {
    // Re-entry (a fade that ends while the pool reclaims the player) hands it back only once.
    if (!IsCommissioned()) return;
    // The player is silenced, hidden and detached from the parent PoolPlay gave it before the pool
    // gets it back.
    Stop();
    _run._shouldDecommission = false;
    gameObject()->SetActive(false);
    transform()->SetParent(nullptr, true);
    Pooling::PoolingExt::ReturnToPool(this);
}

void AudioObject::OnDestroyed() {
    StopUpdating();
    IGenericPoolElement::OnDestroyed();
}

}  // namespace Audio
