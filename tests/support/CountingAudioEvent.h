#pragma once
// A sound event that counts its plays, and the auto pooler's audio player that PoolPlay takes, so a
// test can tell whether and how often something played a sound.

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "game/frame/Pooling/AutoPooler.h"
#include "game/fx/AudioEvent.h"
#include "game/fx/AudioObject.h"

namespace TestSupport {

class CountingAudioEvent final : public Audio::AudioEvent {
public:
    float TotalLength() const override { return 0.1f; }
    using AudioEvent::Setup;
    int Setup(Engine::AudioSource&, int) override {
        ++plays;
        return -1;
    }
    void PlayExact(Engine::AudioSource&, int) override {}
    void Stop(Engine::AudioSource& source) override { source.Stop(); }
    float SampleVolume() const override { return 1; }
    int plays = 0;
};

// An auto pooler whose audio player template is an inactive object with a silent source.
inline void MakeAudioPooler() {
    auto* autoPooler = Engine::GameObject::Create("Pooler")->AddComponent<Pooling::AutoPooler>();
    Engine::GameObject* player = Engine::GameObject::Create("AudioObject");
    player->SetActive(false);
    player->AddComponent<Engine::AudioSource>()->SetPlayOnAwake(false);
    player->AddComponent<Audio::AudioObject>();
    autoPooler->AudioObjectTemplate = player;
}

}  // namespace TestSupport
