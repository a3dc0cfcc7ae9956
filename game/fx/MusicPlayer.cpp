/*
 * Switches music tracks on one audio source, driven by scene loads. Scene names become track
 * requests, and RequestTrack stores the wanted track and starts the Switch coroutine unless one is
 * already running. Switch takes requests from the single _nextTrack slot until it is empty, so a
 * later request replaces one still waiting.
 */
#include "game/fx/MusicPlayer.h"

#include "engine/core/Clock.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Audio::Music {

std::shared_ptr<AudioEvent> MusicSettings::TrackFor(std::string_view sceneId) const {
    for (const MusicScene& entry : MusicSceneList)
        if (entry.SceneId == sceneId) return entry.MusicTrack;
    return nullptr;
}

void MusicPlayer::Awake() {
    _source = gameObject()->AddComponent<Engine::AudioSource>();
    _source->SetPlayOnAwake(false);
    if (Engine::Runtime* runtime = Engine::Runtime::Current())
        _sceneLoaded = runtime->scenes().sceneLoaded.Subscribe([this](Engine::Scene* scene) {
            if (scene) OnSceneLoaded(scene->name());
        });
}

void MusicPlayer::Start() {
    // Covers the scene that is already loaded; if its load event was heard too, RequestTrack drops
    // the repeat.
    OnSceneLoaded(gameObject()->scene()->name());
}

void MusicPlayer::OnSceneLoaded(const std::string& sceneName) {
    if (_musicSettings) RequestTrack(_musicSettings->TrackFor(sceneName));
}

void MusicPlayer::RequestTrack(const std::shared_ptr<AudioEvent>& track) {
    // Compares with the waiting track if there is one. With B waiting while A fades out, a request
    // for A is therefore accepted and replaces B.
    const std::shared_ptr<AudioEvent>& wanted = _hasNext ? _nextTrack : _currentlyPlaying;
    if (!track || track == wanted) return;
    _nextTrack = track;
    _hasNext = true;
    if (!_fading) StartRoutine(Switch());
}

Engine::Routine MusicPlayer::Switch() {
    _fading = true;
    while (_hasNext) {
        if (_currentlyPlaying) {
            co_await Fade(_source->volume(), 0);
            _currentlyPlaying->Stop(*_source);
        }
        // Read only after the fade-out, so a request made during it is the one that starts.
        // Emptying the slot lets a request during the fade-in bring the loop round again.
        _currentlyPlaying = _nextTrack;
        _nextTrack = nullptr;
        _hasNext = false;
        _currentlyPlaying->Setup(*_source, -1);
        float volume = _currentlyPlaying->SampleVolume() * _currentlyPlaying->VolumeModifier();
        _source->SetVolume(0);
        _source->Play();
        co_await Fade(0, volume);
    }
    _fading = false;
}

Engine::Routine MusicPlayer::Fade(float from, float to) {
    float duration = _musicSettings ? _musicSettings->TrackFadeoutTime : 0.0f;
    // With a duration of 0 the loop is skipped, so nothing divides by zero and the target volume
    // is set at once.
    for (float t = 0; t < duration; t += Engine::Clock::Main().deltaTime()) {
        _source->SetVolume(from + (to - from) * (t / duration));
        co_await Engine::NextFrame();
    }
    _source->SetVolume(to);
}

}  // namespace Audio::Music
