#pragma once
// The music: a track per scene, looked up by the loaded scene's name in the music settings. On a
// change the current track fades out, then the next one starts and fades in to its volume; a
// request that comes during a fade waits for it to end. A scene without an entry keeps the current
// track, and the same track as the current one plays on undisturbed.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflect.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/fx/SoundEventAsset.h"

namespace Audio::Music {

struct MusicScene {
    std::string SceneId;
    std::shared_ptr<AudioEvent> MusicTrack;

    template <class V>
    void Reflect(V& v) {
        v("SceneId", SceneId, {.required = true, .nonEmpty = true});
        v("MusicTrack", MusicTrack, {.required = true, .nonEmpty = true});
    }
};

// The music of each scene (kind "music").
class MusicSettings final : public Engine::Assets::Asset {
public:
    static constexpr std::string_view AssetKind = "music";

    // Seconds of each fade.
    float TrackFadeoutTime = 1;
    std::vector<MusicScene> MusicSceneList;

    // The track of `sceneId` (the first entry naming it), or null.
    std::shared_ptr<AudioEvent> TrackFor(std::string_view sceneId) const;

    template <class V>
    void Reflect(V& v) {
        v("TrackFadeoutTime", TrackFadeoutTime, {.min = 0});
        v("MusicSceneList", MusicSceneList);
    }
};

class MusicPlayer final : public Engine::Behaviour {
public:
    MusicPlayer() = default;
    std::string TypeName() const override { return "MusicPlayer"; }

    // Asks for `track` (null: nothing changes).
    void RequestTrack(const std::shared_ptr<AudioEvent>& track);

    const std::shared_ptr<AudioEvent>& CurrentlyPlaying() const { return _currentlyPlaying; }
    const std::shared_ptr<AudioEvent>& NextTrack() const { return _nextTrack; }
    Engine::AudioSource* Source() const { return _source.get(); }
    bool IsFading() const { return _fading; }

    template <class V>
    void Reflect(V& v) {
        v("_musicSettings", _musicSettings, {.nonEmpty = true});
    }

protected:
    // A source of its own, and the scene loads it listens to.
    void Awake() override;
    // The track of the scene the game starts in.
    void Start() override;
    void OnDestroy() override { _sceneLoaded.Dispose(); }

private:
    void OnSceneLoaded(const std::string& sceneName);
    Engine::Routine Switch();
    Engine::Routine Fade(float from, float to);

    Engine::Assets::AssetRef<MusicSettings> _musicSettings;
    Engine::Ref<Engine::AudioSource> _source;
    std::shared_ptr<AudioEvent> _currentlyPlaying;
    std::shared_ptr<AudioEvent> _nextTrack;
    bool _hasNext = false;
    bool _fading = false;
    Engine::Disposable _sceneLoaded;
};

}  // namespace Audio::Music
