/*
 * Keeps each object's pose relative to its parent and works out world values on demand. The pose
 * setters write local values and end in Touch, which stamps a new version and marks the cached
 * world values of the subtree stale; position, rotation, lossyScale and changeVersion recompute
 * what is stale through the parent, then cache it. World setters first convert into the parent's
 * space and go through the local ones. Hierarchy changes move owning pointers between sibling
 * lists, and SetParent then hands over to World so that active states follow the new parent.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {
// A zero scale axis cannot be undone, so it yields 0 here instead of infinity or NaN.
float SafeDivide(float a, float b) {
    return b == 0.0f ? 0.0f : a / b;
}
Vector3 SafeDivide(Vector3 a, Vector3 b) {
    return {SafeDivide(a.x, b.x), SafeDivide(a.y, b.y), SafeDivide(a.z, b.z)};
}
}  // namespace

Transform::Transform() = default;
Transform::~Transform() = default;

// The list depends on _parent, so a caller that changes _parent must take the old list first, as
// SetParent does.
std::vector<std::unique_ptr<GameObject>>& Transform::SiblingList() const {
    return _parent ? _parent->_children : gameObject()->scene()->_roots;
}

namespace {
uint64_t g_changes = 0;  // only ever grows, so a version once seen never comes back
}  // namespace

void Transform::Touch() {
    _version = ++g_changes;
    // A transform already wholly stale has a wholly stale subtree: a cached value is only ever
    // computed from its parent's.
    if (_stale != kAll) MarkStale();
}

// Children already wholly stale are skipped with their subtrees, so repeated writes without a read
// between them cost one walk.
void Transform::MarkStale() {
    _stale = kAll;
    for (auto& child : _children) {
        Transform* t = child->transform();
        if (t->_stale != kAll) t->MarkStale();
    }
}

// The latest change of this transform or of an ancestor: any of them moving moves it.
uint64_t Transform::changeVersion() const {
    if (_stale & kVersion) {
        // With own version 5 and the parent's 9 the result is 9; a re-parented transform gets a
        // fresh, higher version in Touch, so the result grows even under a parent that has not
        // changed for long.
        _chainVersion = _parent ? std::max(_version, _parent->changeVersion()) : _version;
        _stale &= ~kVersion;
    }
    return _chainVersion;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->_parent) t = t->_parent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw ArgumentOutOfRangeError("Transform::GetChild: index " + std::to_string(index) +
                                      " is outside [0, " + std::to_string(childCount()) + ")");
    return _children[static_cast<size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
    auto& list = SiblingList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == gameObject()) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    int from = GetSiblingIndex();
    // Clamped to the old last index, which is the end position once the object is taken out, so
    // the insert stays in range. Moving A to 2 in A, B, C, D gives B, C, D after the erase and B,
    // C, A, D after the insert.
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    auto owned = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(owned));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        // The first child with the name wins and there is no going back: if it lacks the next
        // part, a later sibling of the same name is not tried.
        for (auto& child : t->_children)
            if (child->name() == part) {
                next = child->transform();
                break;
            }
        if (!next) return nullptr;
        t = next;
    }
    return t == this ? nullptr : const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* go = gameObject();
    if (parent == _parent) return;
    if (go->IsDestroyed() || (parent && parent->gameObject()->IsDestroyed())) {
        Log::Error("SetParent refused: " + go->ToString() + " or its new parent has been destroyed", go);
        return;
    }
    // IsChildOf is true for the transform itself, so this also refuses making it its own parent.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("SetParent refused: " + go->ToString() + " cannot be placed under its own descendant", go);
        return;
    }
    Vector3 worldPos, worldScale;
    Quaternion worldRot;
    // Read before _parent changes, since these getters go through the old chain.
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    auto& from = SiblingList();
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == go; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);
    _parent = parent;
    Scene* scene = parent ? parent->gameObject()->scene() : go->scene();
    (parent ? parent->_children : scene->_roots).push_back(std::move(owned));
    if (scene != go->scene())
        go->VisitPreOrder(true, [&](const GameObject& node) {
            const_cast<GameObject&>(node)._scene = scene;
            return true;
        });
    if (worldPositionStays) {
        _localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        _localRotation =
            parent ? (Quaternion::Inverse(parent->rotation()) * worldRot).normalized() : worldRot;
        // A world scale of (2, 2, 2) under a parent scale of (4, 1, 0) becomes (0.5, 2, 0).
        _localScale = parent ? SafeDivide(worldScale, parent->lossyScale()) : worldScale;
    }
    // Must come before ParentChanged, whose lifecycle callbacks may read the world pose.
    Touch();
    World::Get().ParentChanged(*go);
}

void Transform::SetLocalPosition(Vector3 p) {
    _localPosition = p;
    Touch();
}
void Transform::SetLocalRotation(Quaternion q) {
    _localRotation = q.normalized();
    Touch();
}
void Transform::SetLocalScale(Vector3 s) {
    _localScale = s;
    Touch();
}
void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
    _localPosition = p;
    _localRotation = q.normalized();
    Touch();
}

Vector3 Transform::LocalToParent(Vector3 p) const {
    return _localPosition + _localRotation * Vector3::Scale(_localScale, p);
}
Vector3 Transform::ParentToLocal(Vector3 p) const {
    // Undoes LocalToParent in reverse order: without rotation, with scale 2 and offset 1, 3
    // becomes 7 there and (7 - 1) / 2 gives 3 here.
    return SafeDivide(Quaternion::Inverse(_localRotation) * (p - _localPosition), _localScale);
}

Vector3 Transform::position() const {
    if (_stale & kPosition) {
        // Caching here keeps the ancestors' caches live too (their rotations), as marking needs.
        if (_parent) _parent->rotation();
        // TransformPoint walks the local values of the chain and clears no stale bits. Without the
        // rotation call above, a wholly stale parent would skip marking in Touch, and this cached
        // position would outlive the parent's move.
        _worldPosition = _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
        _stale &= ~kPosition;
    }
    return _worldPosition;
}
void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    if (_stale & kRotation) {
        _worldRotation = _parent ? _parent->rotation() * _localRotation : _localRotation;
        _stale &= ~kRotation;
    }
    return _worldRotation;
}
void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(_parent ? Quaternion::Inverse(_parent->rotation()) * q : q);
}
void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetLocalPositionAndRotation(_parent ? _parent->InverseTransformPoint(p) : p,
                                _parent ? Quaternion::Inverse(_parent->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
    if (_stale & kScale) {
        _worldScale = _parent ? Vector3::Scale(_parent->lossyScale(), _localScale) : _localScale;
        _stale &= ~kScale;
    }
    return _worldScale;
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 dir = worldPoint - position();
    // Closer than about 0.00001 units there is no usable direction, so the rotation is left as it
    // is.
    if (dir.sqrMagnitude() < 1e-10f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float angleDegrees, Space relativeTo) {
    Quaternion q = Quaternion::AngleAxis(angleDegrees, axis);
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * rotation());
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    // TransformDirection leaves scale out, so a Self move of length 1 covers one world unit
    // whatever the object's scale.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    for (const Transform* t = this; t; t = t->_parent) localPoint = t->LocalToParent(localPoint);
    return localPoint;
}
Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    return ParentToLocal(_parent ? _parent->InverseTransformPoint(worldPoint) : worldPoint);
}
Vector3 Transform::InverseTransformDirection(Vector3 worldDirection) const {
    return Quaternion::Inverse(rotation()) * worldDirection;
}
Vector3 Transform::TransformVector(Vector3 localVector) const {
    Vector3 v = _localRotation * Vector3::Scale(_localScale, localVector);
    return _parent ? _parent->TransformVector(v) : v;
}
Vector3 Transform::InverseTransformVector(Vector3 worldVector) const {
    Vector3 v = _parent ? _parent->InverseTransformVector(worldVector) : worldVector;
    return SafeDivide(Quaternion::Inverse(_localRotation) * v, _localScale);
}

}  // namespace Engine
