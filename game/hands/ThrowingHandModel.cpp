#include "game/hands/ThrowingHandModel.h"

#include "engine/core/Log.h"

namespace Hands {

namespace {
// Whether some clip of the controller lets go: without one the hand would wait for ever.
bool HasThrowEvent(const Engine::RuntimeAnimatorController& runtime) {
    const Engine::AnimatorController* controller = runtime.baseController();
    if (!controller) return false;
    for (const auto& state : controller->states)
        for (const auto& e : runtime.ClipOf(state).events)
            if (e.function == ThrowingHandModel::ThrowEvent) return true;
    return false;
}
}  // namespace

void ThrowingHandModel::Awake() {
    if (!_animator) return;
    if (_animator->controller() && !HasThrowEvent(*_animator->controller()))
        Engine::Log::Error(
            "ThrowingHandModel:: no clip of the animator's controller has a \"Throw\" event; the hand never "
            "lets go",
            this);
    _run._events.Add(_animator->Events().Subscribe([this](const Engine::AnimationEventInfo& e) {
        if (e.function == ThrowEvent) Throw();
    }));
}

void ThrowingHandModel::ResetThrow() {
    Engine::Animator* animator = _animator.get();
    const Engine::AnimatorController* controller =
        animator && animator->controller() ? animator->controller()->baseController() : nullptr;
    if (!controller) return;
    animator->ResetTrigger("Attack");
    int rest = controller->DefaultStateIndex();
    if (rest >= 0) animator->Play(controller->states[static_cast<size_t>(rest)].name);
}

void ThrowingHandModel::SetMaterial(const Engine::Material* material) {
    if (_renderer) _renderer->SetSharedMaterial(material);
}

}  // namespace Hands
