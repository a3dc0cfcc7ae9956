#pragma once
// AmbientPlayer: plays the level's ambient sound sets one after another on two audio sources,
// cross-fading between them on the sets' fade curves. The level spawner hands it each new level; a
// set plays its cycles, then a random set of the level takes over; a set that plays for ever gives
// way only to the next level's. Sound off
// mutes both sources; losing focus pauses the current one.

#include <list>
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/frame/UpdateContracts.h"
#include "game/fx/AmbientSFXData.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelIndexStore.h"

namespace FX::SFX {

// One source of the ambient player and the set it plays.
struct AmbientInfo {
    Engine::Ref<Engine::AudioSource> Audio;
    const AmbientSFXData* Data = nullptr;
    int32_t CyclesLeft = 0;
    float TransitionTimer = 0;   // seconds into the running fade
    float TransitionTarget = 0;  // seconds the fade lasts
    // The end of the clip's current pass has been counted; the pass's last clip time seen.
    bool CycleCounted = false;
    float LastTime = 0;

    bool HasAmbient() const { return Data && Audio && Audio->clip(); }
    bool IsPlaying() const { return Audio && Audio->clip() && Audio->isPlaying(); }
    bool NeedUpdate() const { return Data && TransitionTimer < TransitionTarget; }

    // Takes `data`: its clip, looping unless it plays once, its cycles, the fade-in's start volume.
    void Set(const AmbientSFXData& data);
    void SetFadeIn();
    void SetFadeOut();
    // Activates the source's object and plays (`clip` first when given).
    void Play(std::shared_ptr<Engine::AudioClip> clip = nullptr);
    void Stop(bool andClear);
    void Clear();
};

class AmbientPlayer final : public Engine::Behaviour,
                            public UpdateSys::IUpdatable,
                            public Levels::ILevelAmbient {
public:
    AmbientPlayer() = default;
    std::string TypeName() const override { return "AmbientPlayer"; }

    // The level's sets take over after a cross-fade; a level without any keeps what plays (warned).
    void Play(const Data::Levels::LevelData& level) override;
    void OnSystemUpdate(float deltaTime) override;

    // The current entry first, the next one second.
    const std::list<AmbientInfo>& Queue() const { return m_AudioQueue; }
    bool IsCrossfading() const { return m_Crossfade; }

    template <class V>
    void Reflect(V& v) {
        v("m_AudioSources", m_AudioSources);
    }

protected:
    // Two sources of its own when none are set.
    void Awake() override;
    void OnDestroy() override { StopUpdating(); }

private:
    void StartUpdating();
    void StopUpdating();
    void OnFocus(bool focused);
    void SetRandomSet(AmbientInfo& info);
    void StartCrossfade();
    void Crossfade(float deltaTime);
    void FollowCurrent();

    std::vector<Engine::Ref<Engine::AudioSource>> m_AudioSources;
    std::list<AmbientInfo> m_AudioQueue;
    bool m_Crossfade = false;
    const Data::Levels::LevelData* m_LevelData = nullptr;
    bool _updating = false;
};

}  // namespace FX::SFX
