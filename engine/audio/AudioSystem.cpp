#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/ModuleState.h"
#include "engine/scene/GameObject.h"

namespace Engine {

namespace {
// Enabled sources in the order they were enabled; a few dozen at most, so erase is cheap.
std::vector<AudioSource*>& Sources() {
    static std::vector<AudioSource*> sources;
    return sources;
}
}  // namespace

void AudioSystem::Register(AudioSource& s) {
    auto& v = Sources();
    if (std::find(v.begin(), v.end(), &s) == v.end()) v.push_back(&s);
}

void AudioSystem::Unregister(AudioSource& s) {
    auto& v = Sources();
    v.erase(std::remove(v.begin(), v.end(), &s), v.end());
}

void AudioSystem::Step(float dt) {
    // Advancing only changes the source itself, so the list cannot change under the walk.
    for (AudioSource* s : Sources()) s->Advance(dt);
}

void AudioSystem::CollectVoices(std::vector<AudioVoice>& out) {
    out.clear();
    const float listener = AudioListener::volume();
    for (const AudioSource* s : Sources()) {
        if (!s->isPlaying()) continue;
        float gain = s->mute() ? 0.0f : s->volume() * listener;
        if (s->outputAudioMixerGroup()) gain *= s->outputAudioMixerGroup()->EffectiveVolume();
        out.push_back({s, s->clip().get(), s->transform()->position(), gain, s->pitch(), s->spatialBlend(),
                       s->time(), s->priority()});
    }
}

void AudioSystem::Reset() {
    Sources().clear();
}

int AudioSystem::EnabledSourceCount() {
    return static_cast<int>(Sources().size());
}

namespace {
[[maybe_unused]] const bool g_resetRegistered =
    ModuleState::AddResetHook(ModuleState::ResetStage::Modules, [] { AudioSystem::Reset(); });
}  // namespace

}  // namespace Engine
