/*
 * Poses the hand in code on top of its rest pose and turns the animator's release event into
 * AnimationThrow. Awake has to run first, as it records the rest pose that LateUpdate builds on.
 * The whole pose hangs on one number, the swing: NextSwing derives it from the playing clip and
 * the previous swing, LateUpdate turns it into an offset and a pitch, and ResetThrow puts it back
 * to zero.
 */
#include "game/hands/ThrowingHandModel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

namespace Hands {

std::vector<std::string> ThrowingHandModel::Problems(const Engine::RuntimeAnimatorController& runtime) {
    std::vector<std::string> problems;
    const Engine::AnimatorController* controller = runtime.baseController();
    if (!controller) return problems;
    // Clips are looked up through `runtime` rather than the base controller, so the events checked
    // are those of the clip it gives for each state.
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

namespace {
// The fist drawn fully back (swing 1) and swung fully through (swing -1), from its rest pose.
const Engine::Vector3 DrawnBack{0, 0.05f, -0.12f};
const Engine::Vector3 SwungThrough{0, -0.03f, 0.14f};
constexpr float DrawnBackPitch = -40;  // degrees: the knuckles tip back over the wrist
constexpr float SwungThroughPitch = 35;
constexpr float WindUpSeconds = 0.15f;
constexpr float RestSeconds = 0.2f;
}  // namespace

void ThrowingHandModel::Awake() {
    _run._restPosition = transform()->localPosition();
    _run._restRotation = transform()->localRotation();
    if (!_animator) return;
    if (const Engine::RuntimeAnimatorController* controller = _animator->controller())
        for (const std::string& problem : Problems(*controller))
            Engine::Log::Error("ThrowingHandModel:: the animator's controller: " + problem, this);
    _run._events.Add(_animator->Events().Subscribe([this](const Engine::AnimationEventInfo& e) {
        if (e.function == ThrowEvent) Throw();
    }));
}

float ThrowingHandModel::NextSwing(float deltaTime) const {
    const Engine::AnimationClip* clip = _animator ? _animator->currentClip() : nullptr;
    const float swing = _run._swing;
    if (clip && clip->motion == "WindUp")
        return Engine::Mathf::MoveTowards(swing, 1, deltaTime / WindUpSeconds);
    if (!clip || clip->motion != "Throw")
        return Engine::Mathf::MoveTowards(swing, 0, deltaTime / RestSeconds);
    // Half the clip's length stands in when it has no release event; with several, the last in the
    // list wins.
    float release = clip->length / 2;
    for (const auto& e : clip->events)
        if (e.function == ThrowEvent) release = e.time;
    const float t = _animator->stateTime() + deltaTime;
    // Drawn back by the release moment, then through the front and home by the clip's end.
    if (t < release) return Engine::Mathf::MoveTowards(swing, 1, deltaTime / std::max(release, 0.01f));
    // `after` runs from 0 at the release to 1 at the clip's end, and the cosine covers three
    // quarters of a turn: 1 at 0, 0 at 1/3, -1 at 2/3 and 0 at 1. A 0.9 s clip released at 0.3 s
    // is fully swung through at t = 0.7. The 0.01 floor avoids dividing by zero when the release
    // falls on the clip's end.
    const float after = Engine::Mathf::Clamp01((t - release) / std::max(clip->length - release, 0.01f));
    return std::cos(1.5f * Engine::Mathf::PI * after);
}

void ThrowingHandModel::LateUpdate() {
    _run._swing = NextSwing(Engine::Clock::Main().deltaTime());
    // At most one of the two is above zero, so the poses never mix: a swing of 0.5 gives half of
    // DrawnBack and a pitch of -20 degrees, -1 gives all of SwungThrough and 35.
    const float back = std::max(_run._swing, 0.0f);
    const float through = std::max(-_run._swing, 0.0f);
    transform()->SetLocalPosition(_run._restPosition + DrawnBack * back + SwungThrough * through);
    const float pitch = DrawnBackPitch * back + SwungThroughPitch * through;
    transform()->SetLocalRotation(_run._restRotation * Engine::Quaternion::Euler(pitch, 0, 0));
}

void ThrowingHandModel::ResetThrow() {
    Engine::Animator* animator = _animator.get();
    const Engine::AnimatorController* controller =
        animator && animator->controller() ? animator->controller()->baseController() : nullptr;
    if (!controller) return;
    _run._swing = 0;
    // A trigger left set could start the throw again from the rest state.
    animator->ResetTrigger(AttackTrigger);
    int rest = controller->DefaultStateIndex();
    if (rest >= 0) animator->Play(controller->states[static_cast<size_t>(rest)].name);
}

void ThrowingHandModel::SetMaterial(const Engine::Material* material) {
    if (_renderer) _renderer->SetSharedMaterial(material);
}

}  // namespace Hands
