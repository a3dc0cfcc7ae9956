/*
 * Plays one tween on its own object, chosen by kind, and can put the object back where it was
 * before the first play. Play records that original value once, then has Create build and
 * configure a new tween, whose handle is kept in _run for pausing, resuming and killing. Capture
 * and Apply pack every kind of value into one Vector4, so their layouts and component choices must
 * stay in step with each other and with Create.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void TweenAnimation::Start() {
    if (autoPlay) Play();
}

// Kills without completing, so no completion callback fires while the object is being destroyed.
void TweenAnimation::OnDestroy() {
    _run._tween.Kill();
}

void TweenAnimation::Play() {
    // A paused tween still counts as active, so this resumes it instead of building a second one.
    // A finished, killed or default handle falls through to a new tween.
    if (_run._tween.IsActive()) {
        _run._tween.Play();
        return;
    }
    // Taken on the first successful Play only, so later plays don't overwrite the value Restart
    // returns to. If Capture fails the flag stays false and the next Play tries again.
    if (!_run._hasOrigin) _run._hasOrigin = Capture(_run._origin);
    _run._tween = Create();
}

void TweenAnimation::Pause() {
    _run._tween.Pause();
}

void TweenAnimation::Restart() {
    // The kill must come first: with the old tween still active, Play would only resume it.
    _run._tween.Kill();
    // Restoring before Play also gives relative tweens the same end each time. From x = 2 with
    // endValue.x = 3, every Restart ends at 5, whereas a plain Play after finishing would go on
    // from 5 to 8.
    if (_run._hasOrigin) Apply(_run._origin);
    Play();
}

// Returns false, leaving `out` untouched, when the component this kind needs is absent.
bool TweenAnimation::Capture(Vector4& out) const {
    Transform* t = transform();
    auto v3 = [&](Vector3 v) { out = {v.x, v.y, v.z, 0}; };
    switch (kind) {
        case Kind::Move:
            v3(t->position());
            return true;
        case Kind::LocalMove:
            v3(t->localPosition());
            return true;
        case Kind::Scale:
            v3(t->localScale());
            return true;
        case Kind::Rotate:
        case Kind::LocalRotate: {
            Quaternion q = kind == Kind::Rotate ? t->rotation() : t->localRotation();
            out = {q.x, q.y, q.z, q.w};
            return true;
        }
        // A CanvasGroup takes precedence over a Graphic; Apply and Create look in the same order,
        // so all three act on the same alpha.
        case Kind::Fade:
            if (auto* g = gameObject()->GetComponent<CanvasGroup>()) {
                out = {g->alpha(), 0, 0, 0};
                return true;
            }
            if (auto* g = gameObject()->GetComponent<Graphic>()) {
                out = {g->color().a, 0, 0, 0};
                return true;
            }
            return false;
        case Kind::Color:
            if (auto* g = gameObject()->GetComponent<Graphic>()) {
                Engine::Color c = g->color();
                out = {c.r, c.g, c.b, c.a};
                return true;
            }
            return false;
        case Kind::AnchorPos:
        case Kind::SizeDelta:
            if (auto* r = gameObject()->GetComponent<RectTransform>()) {
                Vector2 v = kind == Kind::AnchorPos ? r->anchoredPosition() : r->sizeDelta();
                out = {v.x, v.y, 0, 0};
                return true;
            }
            return false;
    }
    return false;
}

// Writes back a value packed by Capture for the same kind, and does nothing if the component has
// since gone.
void TweenAnimation::Apply(const Vector4& o) {
    Transform* t = transform();
    switch (kind) {
        case Kind::Move:
            t->SetPosition({o.x, o.y, o.z});
            break;
        case Kind::LocalMove:
            t->SetLocalPosition({o.x, o.y, o.z});
            break;
        case Kind::Scale:
            t->SetLocalScale({o.x, o.y, o.z});
            break;
        case Kind::Rotate:
            t->SetRotation({o.x, o.y, o.z, o.w});
            break;
        case Kind::LocalRotate:
            t->SetLocalRotation({o.x, o.y, o.z, o.w});
            break;
        case Kind::Fade:
            if (auto* g = gameObject()->GetComponent<CanvasGroup>())
                g->SetAlpha(o.x);
            else if (auto* gr = gameObject()->GetComponent<Graphic>())
                gr->SetAlpha(o.x);
            break;
        case Kind::Color:
            if (auto* g = gameObject()->GetComponent<Graphic>()) g->SetColor({o.x, o.y, o.z, o.w});
            break;
        case Kind::AnchorPos:
            if (auto* r = gameObject()->GetComponent<RectTransform>()) r->SetAnchoredPosition({o.x, o.y});
            break;
        case Kind::SizeDelta:
            if (auto* r = gameObject()->GetComponent<RectTransform>()) r->SetSizeDelta({o.x, o.y});
            break;
    }
}

Tween TweenAnimation::Create() {
    Transform& t = *transform();
    Vector4 now;
    // Besides supplying the base for relative ends, this check guarantees that the components
    // dereferenced without a null test below exist.
    if (!Capture(now)) {
        Log::Warning("TweenAnimation:: the object has nothing to animate for this kind", this);
        return {};
    }
    // A relative end is fixed now, at Play, not after the delay. Rotations are left out because
    // their captured numbers are quaternion components, which can't be added to Euler angles.
    Vector3 end = endValue;
    if (isRelative && kind != Kind::Rotate && kind != Kind::LocalRotate)
        end = end + Vector3{now.x, now.y, now.z};
    Vector2 end2{end.x, end.y};
    Tween tween;
    switch (kind) {
        case Kind::Move:
            tween = DOMove(t, end, duration);
            break;
        case Kind::LocalMove:
            tween = DOLocalMove(t, end, duration);
            break;
        case Kind::Scale:
            tween = DOScale(t, end, duration);
            break;
        case Kind::Rotate:
        case Kind::LocalRotate: {
            Quaternion start{now.x, now.y, now.z, now.w};
            // A relative rotation is composed by multiplying quaternions, the counterpart of the
            // addition used for the other values.
            Quaternion target =
                isRelative ? start * Quaternion::Euler(endValue) : Quaternion::Euler(endValue);
            tween = kind == Kind::Rotate ? DORotateQuaternion(t, target, duration)
                                         : DOLocalRotateQuaternion(t, target, duration);
            break;
        }
        case Kind::Fade: {
            float a = isRelative ? now.x + endFloat : endFloat;
            if (auto* g = gameObject()->GetComponent<CanvasGroup>())
                tween = DOFade(*g, a, duration);
            else
                tween = DOFade(*gameObject()->GetComponent<Graphic>(), a, duration);
            break;
        }
        case Kind::Color:
            tween = DOColor(*gameObject()->GetComponent<Graphic>(), endColor, duration);
            break;
        case Kind::AnchorPos:
            tween = DOAnchorPos(*gameObject()->GetComponent<RectTransform>(), end2, duration);
            break;
        case Kind::SizeDelta:
            tween = DOSizeDelta(*gameObject()->GetComponent<RectTransform>(), end2, duration);
            break;
    }
    // Set before the handle is returned because delay and loops only take effect on a tween that
    // hasn't started.
    tween.SetEase(ease).SetDelay(delay).SetLoops(loops, loopType).SetUpdate(ignoreTimeScale);
    return tween;
}

}  // namespace Engine
