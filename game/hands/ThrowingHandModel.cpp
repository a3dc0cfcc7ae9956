#include "game/hands/ThrowingHandModel.h"

namespace Hands {

void ThrowingHandModel::Awake() {
    if (!_animator) return;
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
