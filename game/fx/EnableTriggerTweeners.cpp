/*
 * Sends the listed tweeners toward one end on each enable and passes over empty references.
 */
#include "game/fx/EnableTriggerTweeners.h"

namespace Tweening {

void EnableTriggerTweeners::OnEnable() {
    for (auto& tweener : _tweeners) {
        if (!tweener) continue;
        if (_trueAFalseB)
            tweener->DoA();
        else
            tweener->DoB();
    }
}

}  // namespace Tweening
