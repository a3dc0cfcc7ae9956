/*
 * Switches an attack's animation and loop sound together, and words the error CastConfig logs on a
 * class mismatch.
 */
#include "game/hands/PowerParts.h"

#include "engine/core/Log.h"

namespace Hands {

void SetAttacking(bool attacking, Engine::Animator* animator, Sounds::LoopSoundPlayer* sound) {
    if (animator) animator->SetBool("IsAttacking", attacking);
    // The animator is already set here, so a silent hand still animates.
    if (!sound) return;
    if (attacking)
        sound->Play();
    else
        sound->SmoothPause();
}

void ReportWrongConfig(const Engine::Behaviour& hand, const Data::Hands::HandConfig& config) {
    Engine::Log::Error(
        hand.TypeName() + ":: configuration " + config.Id() + " is of the wrong class for this hand", &hand);
}

}  // namespace Hands
