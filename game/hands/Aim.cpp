/*
 * Moves a target transform in box-local space. A world point, or a saved position plus an offset,
 * is clamped on each axis before it is written, and the result is read back in world space or as
 * fractions of the box. SaveLocalPos has to run before TranslateFromSavedPos, which adds to the
 * saved position and not to the current one.
 */
#include "game/hands/Aim.h"

#include "engine/core/Log.h"

namespace Hands {

using Engine::Vector3;

Vector3 Aim::TargetPosition() const {
    return _target ? _target->position() : transform()->position();
}

void Aim::SetWorldPosition(Vector3 worldPos) {
    if (!_target) return;
    _target->SetLocalPosition(ClampByRadius(transform()->InverseTransformPoint(worldPos)));
}

void Aim::SaveLocalPos() {
    if (_target) _run._savedPos = _target->localPosition();
}

void Aim::TranslateFromSavedPos(Vector3 translation) {
    if (_target) _target->SetLocalPosition(ClampByRadius(_run._savedPos + translation));
}

Vector3 Aim::ClampByRadius(Vector3 pos) const {
    Vector3 out;
    for (int i = 0; i < 3; ++i) {
        // A negative designer size is read as its magnitude, so the clamp range is never inverted.
        float r = std::fabs(_radius[i]);
        out[i] = Engine::Mathf::Clamp(pos[i], -r, r);
    }
    return out;
}

Vector3 Aim::GetNormalizedTargetPosition() const {
    if (!_target) return {};
    Vector3 local = _target->localPosition();
    // Dividing by the magnitude keeps the sign of p: 3 in a half-size of -4 gives 0.75.
    auto norm = [](float p, float r) { return r != 0 ? p / std::fabs(r) : 0.0f; };
    return {norm(local.x, _radius.x), norm(local.y, _radius.y), 0};
}

}  // namespace Hands
