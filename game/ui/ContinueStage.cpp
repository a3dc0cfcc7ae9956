/*
 * Calls Complete() on a click of the continue button while the stage's object lives.
 */
#include "game/ui/ContinueStage.h"

#include "engine/scene/GameObject.h"

namespace UI::Screens {

void ContinueStage::Awake() {
    if (_continueBtn)
        gameObject()->LifetimeDisposables().Add(
            _continueBtn->onClick().Subscribe([this](const Engine::Unit&) { Complete(); }));
}

}  // namespace UI::Screens
