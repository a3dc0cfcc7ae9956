/*
 * Turns the object's direct children into a curve and answers queries about it in local or world
 * space. Curve queries go through path(), which compares the children with what the cached curve
 * was built from and rebuilds it when they differ. World queries then apply the object's transform
 * to the local result.
 */
#include "engine/spline/Spline.h"

#include "engine/core/Errors.h"
#include "engine/scene/GameObject.h"

namespace Engine {

void Spline::SetInterpolation(SplinePath::Interpolation mode) {
    if (_interpolation == mode) return;
    _interpolation = mode;
    // path() compares only the points, not the mode, so without this the old curve would stay in
    // use.
    _run._built = false;
}

int Spline::pointCount() const {
    return gameObject() ? transform()->childCount() : 0;
}

GameObject* Spline::GetPoint(int index) const {
    if (index < 0 || index >= pointCount())
        throw ArgumentOutOfRangeError("Spline::GetPoint: index " + std::to_string(index) + " outside 0.." +
                                      std::to_string(pointCount() - 1));
    return transform()->GetChild(index)->gameObject();
}

int Spline::IndexOf(const GameObject* point) const {
    // Only direct children count; a grandchild gives -1.
    if (!point || !gameObject() || point->transform()->parent() != transform()) return -1;
    return point->transform()->GetSiblingIndex();
}

GameObject* Spline::FirstPoint() const {
    return pointCount() > 0 ? GetPoint(0) : nullptr;
}

GameObject* Spline::NextPoint(const GameObject* point) const {
    int index = IndexOf(point);
    return index >= 0 && index + 1 < pointCount() ? GetPoint(index + 1) : nullptr;
}

float Spline::ParameterOf(const GameObject* point) const {
    int index = IndexOf(point);
    if (index < 0)
        throw ArgumentError("Spline::ParameterOf: the object is not a control point of this spline");
    return path().ParameterOfPoint(index);
}

const SplinePath& Spline::path() const {
    int n = pointCount();
    // A differing count settles it first, so the loop below never indexes past the end of
    // _builtFrom.
    bool stale = !_run._built || static_cast<int>(_run._builtFrom.size()) != n;
    for (int i = 0; !stale && i < n; ++i) {
        Transform* t = transform()->GetChild(i);
        // The id catches a reordered or swapped child, the version a changed transform.
        stale = _run._builtFrom[static_cast<size_t>(i)] !=
                std::pair(t->gameObject()->GetInstanceID(), t->changeVersion());
    }
    if (stale) {
        std::vector<Vector3> points;
        _run._builtFrom.clear();
        for (int i = 0; i < n; ++i) {
            Transform* t = transform()->GetChild(i);
            points.push_back(t->localPosition());
            _run._builtFrom.emplace_back(t->gameObject()->GetInstanceID(), t->changeVersion());
        }
        _run._path = SplinePath(std::move(points), _interpolation);
        _run._built = true;
    }
    return _run._path;
}

Vector3 Spline::PositionAt(float t) const {
    // Clamps before scaling: with length 8, t = 0.25 gives distance 2 and t = 1.5 gives 8.
    return WorldPositionAtDistance(Mathf::Clamp01(t) * length());
}

Vector3 Spline::DirectionAt(float t) const {
    Vector3 local = path().DirectionAt(Mathf::Clamp01(t));
    if (!gameObject()) return local;
    Vector3 world = transform()->TransformVector(local).normalized();
    // A transform that flattens the direction to zero, such as zero scale, would leave nothing to
    // look along, so the local direction stands in.
    return world.sqrMagnitude() == 0 ? local : world;
}

Quaternion Spline::OrientationAt(float t) const {
    return Quaternion::LookRotation(DirectionAt(t), Vector3::up());
}

Vector3 Spline::WorldPositionAtDistance(float distance) const {
    Vector3 local = path().PositionAtDistance(distance);
    return gameObject() ? transform()->TransformPoint(local) : local;
}

Quaternion Spline::WorldOrientationAtDistance(float distance) const {
    float length = path().length();
    // Distance 2 on a length of 8 becomes 0.25; a zero-length curve uses 0 to avoid dividing by
    // zero.
    return OrientationAt(length > 0 ? distance / length : 0.0f);
}

float Spline::ParameterOfPosition(Vector3 worldPosition) const {
    Vector3 local = gameObject() ? transform()->InverseTransformPoint(worldPosition) : worldPosition;
    return path().ParameterOfPosition(local);
}

}  // namespace Engine
