#pragma once
// Transform: position, rotation and scale of a GameObject and its place in the hierarchy. Every
// GameObject has exactly one, created with it. A transform owns its children's objects, in sibling
// order. World position, rotation and scale are computed from the parent chain (exact affine
// composition, so point conversions stay right under non-uniform scale) and kept until this
// transform or an ancestor changes.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class Space { Self, World };

class Transform final : public Component {
public:
    Transform();
    ~Transform() override;
    std::string TypeName() const override { return "Transform"; }

    // --- hierarchy ---
    Transform* parent() const { return _parent; }
    // Re-parents under `parent` (nullptr: root of the object's scene). With worldPositionStays the
    // world position, rotation and (as far as possible) scale are kept; without it the local values
    // are. Refused with a logged error when it would make a cycle or involves a destroyed object.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(_children.size()); }
    // Throws ArgumentOutOfRangeError outside [0, childCount).
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    // Clamped to the valid range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too
    // Descendant by name or "a/b/c" path of names; nullptr when absent.
    Transform* Find(std::string_view path) const;

    // --- local pose ---
    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q);
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 s);
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    void SetLocalPositionAndRotation(Vector3 p, Quaternion q);

    // --- world pose ---
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    // World scale, ignoring the shear that rotated non-uniform parents produce.
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }

    // World axes. Setting one rotates the transform so that axis points along the given direction.
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    void SetForward(Vector3 dir) { SetRotation(Quaternion::LookRotation(dir)); }
    void SetUp(Vector3 dir) { SetRotation(Quaternion::FromToRotation(Vector3::up(), dir)); }
    void SetRight(Vector3 dir) { SetRotation(Quaternion::FromToRotation(Vector3::right(), dir)); }

    // Turns forward toward a world point, keeping up as close to `worldUp` as possible.
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }
    // Rotates by Euler angles (degrees), about local axes (Self) or world axes (World).
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float angleDegrees, Space relativeTo = Space::Self);
    void Translate(Vector3 translation, Space relativeTo = Space::Self);

    // --- conversions ---
    // Local point -> world point (position, rotation and scale of the whole chain).
    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    // Directions: rotation only, length kept.
    Vector3 TransformDirection(Vector3 localDirection) const { return rotation() * localDirection; }
    Vector3 InverseTransformDirection(Vector3 worldDirection) const;
    // Vectors: rotation and scale, no translation.
    Vector3 TransformVector(Vector3 localVector) const;
    Vector3 InverseTransformVector(Vector3 worldVector) const;

    // Changes whenever this transform's world pose may have changed (its own local pose, its parent,
    // or any ancestor's pose). Compare with a value kept from before to know the transform moved.
    uint64_t changeVersion() const;

private:
    friend class World;
    friend class GameObject;
    void Touch();      // a new version for this transform (so for its descendants), drops their caches
    void MarkStale();  // drops the caches of this transform and its descendants
    Vector3 LocalToParent(Vector3 p) const;
    Vector3 ParentToLocal(Vector3 p) const;
    std::vector<std::unique_ptr<GameObject>>& SiblingList() const;

    Transform* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::one();
    uint64_t _version = 0;  // the count of transform changes in the process at its own last change
    // World values as last computed; a bit of _stale is set while the value needs recomputing. A
    // transform with every bit set has only such descendants, so marking stops there.
    enum Cached : uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kVersion = 8, kAll = 15 };
    mutable uint8_t _stale = kAll;
    mutable uint64_t _chainVersion = 0;  // changeVersion() as last computed
    mutable Vector3 _worldPosition;
    mutable Quaternion _worldRotation;
    mutable Vector3 _worldScale;
};

}  // namespace Engine
