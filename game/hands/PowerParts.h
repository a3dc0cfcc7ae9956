#pragma once
// What the aimed powers share around their attack: the animator's "IsAttacking" and the loop sound
// as an attack starts and ends, and taking a configuration of the class a power reads.

#include "engine/anim/Animator.h"
#include "engine/assets/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "game/fx/LoopSoundPlayer.h"
#include "game/hands/HandConfig.h"

namespace Hands {

// "IsAttacking" on and the loop playing, or off and the loop fading out; either may be missing.
void SetAttacking(bool attacking, Engine::Animator* animator, Sounds::LoopSoundPlayer* sound);

// Logs that `config` is of the wrong class for `hand`.
void ReportWrongConfig(const Engine::Behaviour& hand, const Data::Hands::HandConfig& config);

// `config` as the class T that `hand` reads; null, with a logged error, when it is of another class.
template <class T, class Base>
Engine::Assets::AssetRef<T> CastConfig(const Base* config, const Engine::Behaviour& hand) {
    auto* typed = dynamic_cast<const T*>(config);
    if (config && !typed) ReportWrongConfig(hand, *config);
    return Engine::Assets::AssetRef<T>(typed);
}

}  // namespace Hands
