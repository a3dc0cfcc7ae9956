#include "game/hands/ThrowingHandModel.h"

#include "engine/core/Log.h"

namespace Hands {

std::vector<std::string> ThrowingHandModel::Problems(const Engine::RuntimeAnimatorController& runtime) {
    std::vector<std::string> problems;
    const Engine::AnimatorController* controller = runtime.baseController();
    if (!controller) return problems;
    bool releases = false;
    for (const auto& state : controller->states)
        for (const auto& e : runtime.ClipOf(state).events) releases = releases || e.function == ThrowEvent;
    if (!releases)
        problems.push_back("no clip has a \"" + std::string(ThrowEvent) + "\" event; the hand never lets go");
    bool attacks = false;
    for (const auto& p : controller->parameters)
        attacks = attacks || (p.name == AttackTrigger && p.type == Engine::AnimatorParameterType::Trigger);
    if (!attacks)
        problems.push_back("no \"" + std::string(AttackTrigger) + "\" trigger; the throw clip never starts");
    return problems;
}

void ThrowingHandModel::Awake() {
    if (!_animator) return;
    if (const Engine::RuntimeAnimatorController* controller = _animator->controller())
        for (const std::string& problem : Problems(*controller))
            Engine::Log::Error("ThrowingHandModel:: the animator's controller: " + problem, this);
    _run._events.Add(_animator->Events().Subscribe([this](const Engine::AnimationEventInfo& e) {
        if (e.function == ThrowEvent) Throw();
    }));
}

void ThrowingHandModel::ResetThrow() {
    Engine::Animator* animator = _animator.get();
    const Engine::AnimatorController* controller =
        animator && animator->controller() ? animator->controller()->baseController() : nullptr;
    if (!controller) return;
    animator->ResetTrigger(AttackTrigger);
    int rest = controller->DefaultStateIndex();
    if (rest >= 0) animator->Play(controller->states[static_cast<size_t>(rest)].name);
}

void ThrowingHandModel::SetMaterial(const Engine::Material* material) {
    if (_renderer) _renderer->SetSharedMaterial(material);
}

}  // namespace Hands
