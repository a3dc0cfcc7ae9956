/*
 * Builds tweens that animate a Transform's position, scale or rotation. Each one hands
 * TweenEngine::Default() a getter, a setter, an end value and a duration, and BindTo then ties the
 * result to the transform's instance id and lifetime. The start value is not read here but by the
 * getter, when the tween first runs. DOKill and DOComplete later find the tweens again through
 * that id.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/scene/Ref.h"

namespace Engine {

Tween BindTo(Tween tween, SceneObject& target) {
    // The id serves lookup by Kill and Complete; the Ref serves as the alive check, which turns
    // false once it gives null.
    tween.SetTarget(target.GetInstanceID(),
                    [ref = Ref<SceneObject>(&target)] { return ref.get() != nullptr; });
    return tween;
}

// The getters and setters capture the raw transform: the tween checks the binding before every
// call, so they never run once the transform is destroyed.
namespace {
// Interpolates the three angles as plain numbers, so full turns survive: from 0 to 720 degrees
// spins twice, while a quaternion tween would see equal rotations and stay still.
Tween EulerTween(Transform& t, Vector3 end, float duration, bool world) {
    Transform* p = &t;
    return BindTo(TweenEngine::Default().To<Vector3>(
                      [p, world] { return world ? p->eulerAngles() : p->localEulerAngles(); },
                      [p, world](Vector3 e) { world ? p->SetEulerAngles(e) : p->SetLocalEulerAngles(e); },
                      end, duration),
                  t);
}
}  // namespace

Tween DOMove(Transform& t, Vector3 end, float duration) {
    Transform* p = &t;
    return BindTo(TweenEngine::Default().To<Vector3>([p] { return p->position(); },
                                                     [p](Vector3 v) { p->SetPosition(v); }, end, duration),
                  t);
}

Tween DOLocalMove(Transform& t, Vector3 end, float duration) {
    Transform* p = &t;
    return BindTo(
        TweenEngine::Default().To<Vector3>([p] { return p->localPosition(); },
                                           [p](Vector3 v) { p->SetLocalPosition(v); }, end, duration),
        t);
}

Tween DOScale(Transform& t, Vector3 end, float duration) {
    Transform* p = &t;
    return BindTo(TweenEngine::Default().To<Vector3>([p] { return p->localScale(); },
                                                     [p](Vector3 v) { p->SetLocalScale(v); }, end, duration),
                  t);
}

Tween DOScale(Transform& t, float uniformEnd, float duration) {
    return DOScale(t, Vector3{uniformEnd, uniformEnd, uniformEnd}, duration);
}

Tween DORotateQuaternion(Transform& t, Quaternion end, float duration) {
    Transform* p = &t;
    return BindTo(TweenEngine::Default().To<Quaternion>(
                      [p] { return p->rotation(); }, [p](Quaternion q) { p->SetRotation(q); }, end, duration),
                  t);
}

Tween DOLocalRotateQuaternion(Transform& t, Quaternion end, float duration) {
    Transform* p = &t;
    return BindTo(
        TweenEngine::Default().To<Quaternion>([p] { return p->localRotation(); },
                                              [p](Quaternion q) { p->SetLocalRotation(q); }, end, duration),
        t);
}

Tween DORotate(Transform& t, Vector3 end, float duration, RotateMode mode) {
    // Only this mode keeps the raw angles; the other converts to a quaternion, where going from 0
    // to 270 degrees becomes a 90 degree turn the other way.
    if (mode == RotateMode::FastBeyond360) return EulerTween(t, end, duration, true);
    return DORotateQuaternion(t, Quaternion::Euler(end), duration);
}

Tween DOLocalRotate(Transform& t, Vector3 end, float duration, RotateMode mode) {
    if (mode == RotateMode::FastBeyond360) return EulerTween(t, end, duration, false);
    return DOLocalRotateQuaternion(t, Quaternion::Euler(end), duration);
}

int DOKill(const Object& target, bool complete) {
    // Tweens nested in a sequence are not found by this; only top-level ones are matched.
    return TweenEngine::Default().Kill(target.GetInstanceID(), complete);
}

int DOComplete(const Object& target, bool withCallbacks) {
    return TweenEngine::Default().Complete(target.GetInstanceID(), withCallbacks);
}

}  // namespace Engine
