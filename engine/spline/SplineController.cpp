#include "engine/spline/SplineController.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"

namespace Engine {

namespace {
// Enabled controllers in enable order.
std::vector<SplineController*>& Enabled() {
    static std::vector<SplineController*> list;
    return list;
}
void Forget(SplineController* c) {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}
// A place this close to a control point counts as on it, so setting a place computed from a
// relative position does not report the point it lands on.
constexpr float kOnPoint = 1e-4f;
}  // namespace

SplineController::~SplineController() {
    Forget(this);
}

void SplineController::OnEnable() {
    Enabled().push_back(this);
}
void SplineController::OnDisable() {
    Forget(this);
}

void SplineController::AdvanceAll(float dt) {
    // A snapshot: handlers may enable, disable or destroy controllers. Its storage is kept from frame
    // to frame so a steady frame allocates nothing (a nested call, which nothing makes, copies anew).
    static std::vector<SplineController*> scratch;
    static bool advancing = false;
    std::vector<SplineController*> nested;
    std::vector<SplineController*>& snapshot = advancing ? nested : scratch;
    snapshot.assign(Enabled().begin(), Enabled().end());
    struct Outer {
        bool& flag;
        bool outer;
        ~Outer() {
            if (outer) flag = false;  // also when an advance throws
        }
    } scope{advancing, !advancing};
    advancing = true;
    for (SplineController* c : snapshot)
        if (std::find(Enabled().begin(), Enabled().end(), c) != Enabled().end()) c->Advance(dt);
}

void SplineController::SetSpline(Spline* spline) {
    _spline = spline;
    _run._distance = 0;
    ++_run._placement;
    Place();
}

float SplineController::relativePosition() const {
    Spline* s = _spline.get();
    float length = s ? s->length() : 0;
    return length > 0 ? Mathf::Clamp01(_run._distance / length) : 0.0f;
}

void SplineController::SetRelativePosition(float t) {
    ++_run._placement;
    Spline* s = _spline.get();
    if (!s) {
        _run._distance = 0;
        return;
    }
    const SplinePath& path = s->path();
    _run._distance = Mathf::Clamp01(t) * path.length();
    for (int i = 0; i < path.pointCount(); ++i)
        if (std::fabs(path.DistanceOfPoint(i) - _run._distance) < kOnPoint)
            _run._distance = path.DistanceOfPoint(i);
    Place();
}

Vector3 SplineController::position() const {
    return transform()->position();
}
Quaternion SplineController::rotation() const {
    return transform()->rotation();
}
Vector3 SplineController::forward() const {
    return transform()->forward();
}
void SplineController::SetRotation(Quaternion rotation) {
    transform()->SetRotation(rotation);
}

void SplineController::Place() {
    Spline* s = _spline.get();
    if (!s || !gameObject()) return;
    transform()->SetPosition(s->WorldPositionAtDistance(_run._distance));
}

void SplineController::Advance(float dt) {
    Spline* s = _spline.get();
    if (!s || !gameObject() || IsDestroyed() || dt <= 0) return;
    float remaining = _speed * dt;
    uint64_t placement = _run._placement;
    while (remaining > 0) {
        const SplinePath& path = s->path();
        int next = path.NextPointAfter(_run._distance);
        if (next < 0) break;  // at the end
        float target = path.DistanceOfPoint(next);
        if (_run._distance + remaining < target) {
            _run._distance += remaining;
            break;
        }
        remaining -= target - _run._distance;
        _run._distance = target;
        Place();
        _run._pointPassed.OnNext(s->GetPoint(next));
        // A handler may have stopped us, moved us, switched splines or destroyed us.
        if (IsDestroyed() || _run._placement != placement || _spline.get() != s) return;
        remaining = _speed > 0 ? remaining : 0;
    }
    Place();
    Quaternion target = s->WorldOrientationAtDistance(_run._distance);
    Quaternion now = transform()->rotation();
    transform()->SetRotation(_turnSpeed > 0 ? Quaternion::RotateTowards(now, target, _turnSpeed * dt)
                                            : target);
}

}  // namespace Engine
