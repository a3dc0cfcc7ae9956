/*
 * Follows one finger from press to release and reports it as a drag, a tap or a release.
 * OnPointerDown keeps the shared event data, and Update reads the finger's current position from
 * it each frame. A lifted finger, a disabled region, a pause and a lost focus all end the hold
 * through ReleasePointer.
 */
#include "game/hands/HandInput.h"

#include "engine/core/Clock.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"

namespace UI::Control {

using Engine::Vector2;

namespace {
float Now() {
    return Engine::Clock::Main().time();
}
}  // namespace

Engine::RectTransform* HandInput::Region() const {
    if (_rectTransform) return _rectTransform.get();
    return gameObject()->GetComponent<Engine::RectTransform>();
}

void HandInput::Awake() {
    // Without a runtime the pause and focus subscriptions are skipped; presses need neither.
    if (Engine::Runtime::Current() == nullptr) return;
    Engine::Application& app = Engine::Application::Current();
    auto& lifetime = gameObject()->LifetimeDisposables();
    lifetime.Add(app.pauseChanged.Subscribe([this](bool paused) {
        if (paused) ReleasePointer();
    }));
    lifetime.Add(app.focusChanged.Subscribe([this](bool focused) {
        if (!focused) ReleasePointer();
    }));
}

void HandInput::OnDisable() {
    ReleasePointer();
}

Vector2 HandInput::ToLocal(Vector2 screen) const {
    Vector2 local;
    if (Engine::RectTransform* rect = Region())
        Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screen, nullptr, local);
    return local;
}

bool HandInput::HasPointer() const {
    // With the default 0.15 s, a still finger does not count at 0.10 s but does at 0.20 s; one
    // away from its press position counts at once.
    if (!_run._pointer) return false;
    return Now() - _run._pressTime > _maxClickDuration ||
           !(_run._pointer->position == _run._pointer->pressPosition);
}

void HandInput::OnPointerDown(Engine::PointerEventData& eventData) {
    if (_run._pointer) return;  // one finger per region
    _run._pointer = eventData.shared_from_this();
    _run._pressTime = Now();
    _run._pressPos = ToLocal(eventData.position);
}

void HandInput::OnPointerUp(Engine::PointerEventData& eventData) {
    // A second finger's release must not end the first one's hold, so the ids are compared.
    if (!_run._pointer || _run._pointer->pointerId != eventData.pointerId) return;
    ReleasePointer();
}

void HandInput::OnPointerClick(Engine::PointerEventData& eventData) {
    // _pressTime outlives ReleasePointer, so a click that arrives after the release is still timed
    // correctly.
    if (Now() <= _run._pressTime + _maxClickDuration) Click.OnNext(eventData.position);
}

void HandInput::ReleasePointer() {
    if (!_run._pointer) return;
    // Moved out before notifying: a listener that re-enters finds no held finger, and the local
    // keeps the data alive for the position.
    std::shared_ptr<Engine::PointerEventData> released = std::move(_run._pointer);
    _run._pointer.reset();
    PointerUp.OnNext(released->position);
}

void HandInput::Update() {
    if (!HasPointer()) return;
    Engine::RectTransform* rect = Region();
    float width = rect ? rect->rect().width : 0.0f;
    if (!(width > 0)) return;  // a collapsed region measures no drag
    // Both axes against the width, so a drag reads the same length whichever way it goes.
    Vector2 drag = (ToLocal(_run._pointer->position) - _run._pressPos) / width;
    // In a region 400 wide, a drag of (100, -600) gives (0.25, -1.5), stored as (0.25, -1).
    _run._normDrag = {Engine::Mathf::Clamp(drag.x, -1.0f, 1.0f), Engine::Mathf::Clamp(drag.y, -1.0f, 1.0f)};
}

}  // namespace UI::Control
