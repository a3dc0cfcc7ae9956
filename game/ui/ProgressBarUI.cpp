/*
 * Both ProgressChanged forms store a cleaned target in `_run`. A gradual change registers with the
 * update system, OnSystemUpdate steps the fill, and Arrive unregisters and runs the callback. A
 * bar that cannot be stepped goes straight to Arrive.
 */
#include "game/ui/ProgressBarUI.h"

#include <cmath>

#include "engine/core/Math.h"
#include "game/frame/UpdateSystem.h"

namespace UI {

namespace {
float Sanitised(float percentage) {
    // The finite check comes first, so NaN and both infinities give 0, while 1.5 is clamped to 1.
    return std::isfinite(percentage) ? Engine::Mathf::Clamp01(percentage) : 0.0f;
}
}  // namespace

void ProgressBarUI::ProgressChanged(float percentage, bool isInstant) {
    _run.callback = nullptr;
    _run.fillToValue = Sanitised(percentage);
    if (isInstant) {
        // A fill already under way stays registered; its next update finds the target reached and
        // stops through Arrive, with no callback left to run.
        if (_progressBar) _progressBar->SetFillAmount(_run.fillToValue);
        return;
    }
    StartFilling();
}

void ProgressBarUI::ProgressChanged(float percentage, std::function<void()> callback) {
    _run.fillToValue = Sanitised(percentage);
    _run.callback = std::move(callback);
    StartFilling();
}

void ProgressBarUI::StartFilling() {
    if (isActiveAndEnabled() && _progressBar) {
        UpdateSys::UpdateSystem::StartUpdate(*this);
        return;
    }
    if (_progressBar) _progressBar->SetFillAmount(_run.fillToValue);
    Arrive();
}

void ProgressBarUI::OnSystemUpdate(float deltaTime) {
    if (!_progressBar) {
        Arrive();
        return;
    }
    // The step cannot pass the target: at speed 1 and 0.1 seconds, 0.25 moving toward 0.3 stops at
    // 0.3.
    float fill =
        Engine::Mathf::MoveTowards(_progressBar->fillAmount(), _run.fillToValue, _fillSpeed * deltaTime);
    // Close enough counts as there, and then it is exactly there.
    bool arrived = Engine::Mathf::Approximately(fill, _run.fillToValue);
    _progressBar->SetFillAmount(arrived ? _run.fillToValue : fill);
    if (arrived) Arrive();
}

void ProgressBarUI::Arrive() {
    // Unregistered before the callback runs, or a change started inside the callback would lose
    // its own registration.
    UpdateSys::UpdateSystem::StopUpdate(*this);
    // Taken first: the callback may start the next change.
    std::function<void()> callback = std::move(_run.callback);
    _run.callback = nullptr;
    if (callback) callback();
}

void ProgressBarUI::OnDisable() {
    UpdateSys::UpdateSystem::StopUpdate(*this);
}

}  // namespace UI
