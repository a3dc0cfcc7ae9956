/*
 * Runs a queue of audio sources whose front entry is the one heard and whose second is prepared to
 * follow it. Play loads a set into the second entry and starts the updates. From then on each
 * update either counts the passes of the front entry or advances a running cross-fade, and
 * `m_Crossfade` decides which. When a fade ends, the queue rotates and the freed entry gets
 * another random set of the level. Level data and sets are held by plain pointers, so they must
 * outlive their use here.
 */
#include "game/levels/AmbientPlayer.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "game/frame/Hub.h"
#include "game/frame/UpdateSystem.h"

namespace FX::SFX {

using UpdateSys::UpdateSystem;

void AmbientInfo::Set(const AmbientSFXData& data) {
    // Stopping also switches the source's object off, so a loaded set stays silent until Play
    // switches it on again.
    Stop(true);
    if (Audio) {
        Audio->SetClip(data.Clip());
        Audio->SetLoop(data.Cycles() != 0);
    }
    Data = &data;
    // A negative count plays for ever. A count of 0 does not loop and, like 1, gives way at the
    // end of its first pass.
    CyclesLeft = data.Cycles();
    CycleCounted = false;
    LastTime = 0;
    SetFadeIn();
}

void AmbientInfo::SetFadeIn() {
    TransitionTimer = 0;
    TransitionTarget = Data ? Data->FadeinTime() : 0.0f;
    if (Audio) Audio->SetVolume(Data ? Data->FadeinCurve().Evaluate(0) : 0.0f);
}

void AmbientInfo::SetFadeOut() {
    TransitionTimer = 0;
    TransitionTarget = Data ? Data->FadeoutTime() : 0.0f;
    if (Audio) Audio->SetVolume(Data ? Data->FadeoutCurve().Evaluate(0) : 0.0f);
}

void AmbientInfo::Play(std::shared_ptr<Engine::AudioClip> clip) {
    if (!Audio) return;
    Audio->gameObject()->SetActive(true);
    if (clip) Audio->SetClip(std::move(clip));
    Audio->Play();
}

void AmbientInfo::Stop(bool andClear) {
    if (!Audio) return;
    Audio->Stop();
    if (andClear) Audio->SetClip(nullptr);
    Audio->gameObject()->SetActive(false);
}

void AmbientInfo::Clear() {
    Stop(true);
    Data = nullptr;
    CyclesLeft = 0;
    TransitionTimer = 0;
    TransitionTarget = 0;
    CycleCounted = false;
    LastTime = 0;
}

void AmbientPlayer::Awake() {
    if (m_AudioSources.empty()) {
        for (const char* name : {"AmbientA", "AmbientB"}) {
            Engine::GameObject* go = Engine::GameObject::Create(name, transform());
            auto* source = go->AddComponent<Engine::AudioSource>();
            source->SetPlayOnAwake(false);
            go->SetActive(false);
            m_AudioSources.emplace_back(source);
        }
    }
    m_AudioQueue.clear();
    for (auto& source : m_AudioSources) m_AudioQueue.push_back(AmbientInfo{source});
    auto& lifetime = gameObject()->LifetimeDisposables();
    // Muting is separate from the volume, which the fades go on setting while the sound is off.
    lifetime.Add(Data::Hub::SoundDisabled.Subscribe([this](bool disabled) {
        for (auto& source : m_AudioSources)
            if (source) source->SetMute(disabled);
    }));
    lifetime.Add(
        Engine::Application::Current().focusChanged.Subscribe([this](bool focused) { OnFocus(focused); }));
}

void AmbientPlayer::Play(const Data::Levels::LevelData& level) {
    if (level.AmbientSFX().empty()) {
        Engine::Log::Warning("There is no ambient sound to play", this);
        return;
    }
    if (m_AudioQueue.size() < 2) return;
    m_LevelData = &level;
    AmbientInfo& next = *std::next(m_AudioQueue.begin());
    SetRandomSet(next);
    // A set that plays for ever gives way to the new level's at once; one with cycles finishes them.
    if (!m_Crossfade && m_AudioQueue.front().CyclesLeft < 0) StartCrossfade();
    StartUpdating();
}

// Needs `m_LevelData` with at least one set, since `sets.size() - 1` would wrap round on an empty
// list; both callers check this. A null entry leaves `info` as it was.
void AmbientPlayer::SetRandomSet(AmbientInfo& info) {
    const auto& sets = m_LevelData->AmbientSFX();
    int pick = Engine::Random::Range(0, static_cast<int>(sets.size()));
    if (const AmbientSFXData* data = sets[std::min<size_t>(pick, sets.size() - 1)].get()) info.Set(*data);
}

void AmbientPlayer::OnSystemUpdate(float deltaTime) {
    if (m_Crossfade)
        Crossfade(deltaTime);
    else
        FollowCurrent();
}

void AmbientPlayer::Crossfade(float deltaTime) {
    AmbientInfo& current = m_AudioQueue.front();
    AmbientInfo& next = *std::next(m_AudioQueue.begin());
    auto advance = [deltaTime](AmbientInfo& info, const Engine::AnimationCurve& curve) {
        // The curves are read in seconds, not as a 0 to 1 share. Capping the timer makes the last
        // sample fall exactly on the fade's end: 1.99 s plus a 0.02 s frame gives 2 for a 2 s
        // fade.
        info.TransitionTimer = std::min(info.TransitionTarget, info.TransitionTimer + deltaTime);
        if (info.Audio) info.Audio->SetVolume(Engine::Mathf::Clamp01(curve.Evaluate(info.TransitionTimer)));
    };
    if (current.NeedUpdate()) advance(current, current.Data->FadeoutCurve());
    if (next.NeedUpdate()) advance(next, next.Data->FadeinCurve());
    // The two fades may differ in length; the queue rotates only after the longer one.
    m_Crossfade = current.NeedUpdate() || next.NeedUpdate();
    if (m_Crossfade) return;
    current.Clear();
    // Splicing relinks the front node to the back without copying it, so the entry that just faded
    // in becomes the front.
    m_AudioQueue.splice(m_AudioQueue.end(), m_AudioQueue, m_AudioQueue.begin());
    AmbientInfo& following = *std::next(m_AudioQueue.begin());
    if (following.HasAmbient()) return;
    if (m_LevelData && !m_LevelData->AmbientSFX().empty())
        SetRandomSet(following);
    else
        StopUpdating();
}

void AmbientPlayer::FollowCurrent() {
    AmbientInfo& current = m_AudioQueue.front();
    if (current.HasAmbient() && !current.IsPlaying()) current.Play();
    if (current.HasAmbient() && current.IsPlaying()) {
        Engine::AudioSource& source = *current.Audio;
        float time = source.time();
        if (time < current.LastTime) current.CycleCounted = false;  // the loop began a new pass
        current.LastTime = time;
        // The end of a pass is looked for over one and a half frames, so that no frame rhythm
        // steps over it, and counted once.
        float left = source.clip()->length() - time;
        // At a smoothed frame time of 0.016 s the window is the last 0.024 s of the clip. Two
        // frames can fall inside it, and the flag keeps the second from counting the same pass
        // again.
        if (current.CycleCounted || left > 1.5f * Engine::Clock::Main().smoothDeltaTime()) return;
        current.CycleCounted = true;
    }
    // The clip is at its end, or nothing plays yet.
    if (current.CyclesLeft < 0) return;
    // The last pass starts the fade instead of being subtracted: a count of 3 goes to 2 and 1
    // after the first two passes, and the third ends the set.
    if (current.CyclesLeft <= 1) {
        current.CyclesLeft = 0;
        StartCrossfade();
        return;
    }
    --current.CyclesLeft;
}

void AmbientPlayer::StartCrossfade() {
    m_Crossfade = true;
    m_AudioQueue.front().SetFadeOut();
    AmbientInfo& next = *std::next(m_AudioQueue.begin());
    // The volume is set to the start of the fade-in curve before playing, so the new set does not
    // begin at an old level.
    next.SetFadeIn();
    next.Play();
}

void AmbientPlayer::OnFocus(bool focused) {
    AmbientInfo* current = m_AudioQueue.empty() ? nullptr : &m_AudioQueue.front();
    if (!focused) {
        // Updates stop before the pause, since FollowCurrent would start a source again that it
        // finds not playing.
        StopUpdating();
        if (current && current->HasAmbient()) current->Audio->Pause();
        return;
    }
    if (m_LevelData) StartUpdating();
    if (current && current->HasAmbient()) current->Audio->UnPause();
}

void AmbientPlayer::StartUpdating() {
    // The flag keeps registration and removal paired, so repeated calls are harmless.
    if (_updating) return;
    _updating = true;
    UpdateSystem::StartUpdate(*this);
}

void AmbientPlayer::StopUpdating() {
    if (!_updating) return;
    _updating = false;
    UpdateSystem::StopUpdate(*this);
}

}  // namespace FX::SFX
