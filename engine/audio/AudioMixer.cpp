#include "engine/audio/AudioMixer.h"

#include <cmath>

#include "engine/core/Math.h"

namespace Engine {

namespace {
float g_listenerVolume = 1;
float Gain(float v) {
    return std::isnan(v) ? 0.0f : Mathf::Clamp01(v);
}
}  // namespace

void AudioMixerGroup::SetVolume(float v) {
    _volume = Gain(v);
}

float AudioMixerGroup::EffectiveVolume() const {
    float g = _volume;
    // Groups are built child after parent, so the chain cannot loop.
    for (const AudioMixerGroup* p = _parent.get(); p; p = p->_parent.get()) g *= p->_volume;
    return g;
}

float AudioListener::volume() {
    return g_listenerVolume;
}
void AudioListener::SetVolume(float v) {
    g_listenerVolume = Gain(v);
}

}  // namespace Engine
