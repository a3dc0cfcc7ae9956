/*
 * Switches a marker and its animation together.
 */
#include "game/ui/Indication.h"

namespace UI {

void Indication::ToggleIndication(bool state) {
    if (_indicator) _indicator->SetActive(state);
    if (state) {
        if (_animation) _animation->Play();
        return;
    }
    if (_animation) _animation->Pause();
    // The scale is reset after the pause, so the animation does not write over it.
    transform()->SetLocalScale(Engine::Vector3::one());
}

}  // namespace UI
