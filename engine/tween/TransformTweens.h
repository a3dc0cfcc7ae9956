#pragma once
// Tweens of a Transform's pose, bound to the transform: they stop when it is destroyed, and
// TweenEngine::Kill/Complete with the transform's instance id (or DOKill/DOComplete below) reach
// them. All run on TweenEngine::Default().

#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace Engine {

enum class RotateMode {
    Fast,           // the shortest way to the end rotation (never more than 180 degrees)
    FastBeyond360,  // the Euler angles run from the current ones to the given ones, full turns included
};

// World position to `end` over `duration` seconds.
Tween DOMove(Transform& t, Vector3 end, float duration);
Tween DOLocalMove(Transform& t, Vector3 end, float duration);
// Local scale.
Tween DOScale(Transform& t, Vector3 end, float duration);
Tween DOScale(Transform& t, float uniformEnd, float duration);
// World rotation to the Euler angles `end` (degrees).
Tween DORotate(Transform& t, Vector3 end, float duration, RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform& t, Quaternion end, float duration);
Tween DOLocalRotate(Transform& t, Vector3 end, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotateQuaternion(Transform& t, Quaternion end, float duration);

// Kills or completes every tween bound to `target` (a transform, a graphic, ...); returns how many.
int DOKill(const Object& target, bool complete = false);
int DOComplete(const Object& target, bool withCallbacks = true);

// Binds `tween` to a scene object (a transform, a component, a GameObject): it stops once the object
// is destroyed, and Kill/Complete by the object's id reach it.
// Returns the same tween, for chaining.
Tween BindTo(Tween tween, SceneObject& target);

}  // namespace Engine
