#include "engine/anim/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void TwoBoneIK::SetPositionWeight(float weight) {
    _positionWeight = Mathf::Clamp01(weight);
}

void TwoBoneIK::Solve() {
    if (_upper && _lower && _end && _target && _positionWeight > 0)
        Bend(Vector3::Lerp(_end->position(), _target->position(), _positionWeight));
    Solved.OnNext(Unit{});
}

void TwoBoneIK::Bend(Vector3 goal) {
    Vector3 root = _upper->position(), elbow = _lower->position(), tip = _end->position();
    float a = (elbow - root).magnitude(), b = (tip - elbow).magnitude();
    if (a <= 1e-5f || b <= 1e-5f) return;
    // The reach the elbow has to give: never quite straight, never folded flat.
    float reach = std::clamp((goal - root).magnitude(), std::abs(a - b) + 1e-4f, a + b - 1e-4f);
    float cosElbow = std::clamp((a * a + b * b - reach * reach) / (2 * a * b), -1.0f, 1.0f);
    float wanted = std::acos(cosElbow) * Mathf::Rad2Deg;
    Vector3 back = root - elbow, forward = tip - elbow;
    float current = Vector3::Angle(back, forward);
    Vector3 axis = Vector3::Cross(back, forward).normalized();
    // A straight arm bends toward the goal, or, pointing at it already, about any axis across it.
    if (axis.sqrMagnitude() == 0) axis = Vector3::Cross(forward, goal - root).normalized();
    if (axis.sqrMagnitude() == 0) axis = Vector3::Cross(forward, Vector3::up()).normalized();
    if (axis.sqrMagnitude() == 0) axis = Vector3::Cross(forward, Vector3::right()).normalized();
    _lower->SetRotation(Quaternion::AngleAxis(wanted - current, axis) * _lower->rotation());
    _upper->SetRotation(Quaternion::FromToRotation(_end->position() - root, goal - root) *
                        _upper->rotation());
}

}  // namespace Engine
