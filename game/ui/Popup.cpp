/*
 * Show resets the clock, draws the starting state and registers with the update system. Each
 * update then advances the clock and redraws, until the lifetime ends or the component is
 * disabled, and either one unregisters it.
 */
#include "game/ui/Popup.h"

#include "engine/ui/RectTransform.h"
#include "game/frame/UpdateSystem.h"

namespace UI {

void Popup::Awake() {
    if (_root) _root->SetActive(false);
}

void Popup::OnDisable() {
    UpdateSys::UpdateSystem::StopUpdate(*this);
}

void Popup::SetText(std::string text) {
    if (_text) _text->SetText(std::move(text));
}

void Popup::Show(std::string text) {
    SetText(std::move(text));
    Show();
}

void Popup::Show() {
    if (_root) _root->SetActive(true);
    _run._elapsed = 0;
    // Drawn before the first update, so a reused popup does not appear with its last position and
    // alpha.
    Apply(0);
    UpdateSys::UpdateSystem::StartUpdate(*this);
}

void Popup::OnSystemUpdate(float deltaTime) {
    _run._elapsed += deltaTime;
    // A lifetime of zero or less is over at once.
    float t = _duration > 0 ? _run._elapsed / _duration : 1.0f;
    // Applied before the end check, so the final state is drawn even when a long frame overshoots:
    // 2.1 of 2 seconds gives t = 1.05.
    Apply(t);
    if (t < 1) return;
    if (_root) _root->SetActive(false);
    UpdateSys::UpdateSystem::StopUpdate(*this);
}

void Popup::Apply(float t) {
    if (_root)
        if (auto* rect = _root->GetComponent<Engine::RectTransform>())
            rect->SetAnchoredPosition(_startPos + (_endPos - _startPos) *
                                                      Engine::Mathf::Clamp01(_posToLifetime.Evaluate(t)));
    if (_canvasGroup) _canvasGroup->SetAlpha(_alphaToLifetime.Evaluate(t));
}

}  // namespace UI
