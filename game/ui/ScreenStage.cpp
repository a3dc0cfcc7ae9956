/*
 * Switches a stage's object on or off and reports its completion once per showing.
 */
#include "game/ui/ScreenStage.h"

#include "engine/scene/GameObject.h"

namespace UI::Screens {

void ScreenStage::Toggle(bool state) {
    if (state) _isCompleted = false;
    gameObject()->SetActive(state);
}

void ScreenStage::Complete() {
    if (_isCompleted) return;
    // Set before firing, so a listener calling Complete again cannot repeat the signal.
    _isCompleted = true;
    Completed.OnNext({});
}

}  // namespace UI::Screens
