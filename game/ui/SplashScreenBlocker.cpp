/*
 * Clears the input axes on every system update, waits for the splash screen to end, then times the
 * delay and deactivates its object.
 */
#include "game/ui/SplashScreenBlocker.h"

#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "game/frame/UpdateSystem.h"

namespace UI {

void SplashScreenBlocker::OnEnable() {
    UpdateSys::UpdateSystem::StartUpdate(*this);
}

void SplashScreenBlocker::OnDisable() {
    UpdateSys::UpdateSystem::StopUpdate(*this);
}

void SplashScreenBlocker::OnSystemUpdate(float deltaTime) {
    Engine::Input::ResetInputAxes();
    if (!_run._splashFinished) {
        if (Engine::Application::Current().isShowingSplashScreen()) return;
        _run._splashFinished = true;
        _run._timer = 0;
    }
    // The tick that first finds the splash gone counts too, so a delay of 0 ends on that tick.
    _run._timer += deltaTime;
    if (_run._timer >= _delayBeforeDisable) gameObject()->SetActive(false);
}

}  // namespace UI
