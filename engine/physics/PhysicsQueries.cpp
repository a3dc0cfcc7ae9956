// The physics world's ray, sweep and overlap queries.

#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

// ---- Queries

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                           RaycastHit& hit) const {
    if (!_impl->CastAll(origin, 0, direction, maxDistance, mask, true)) return false;
    hit = _impl->ToHit(_impl->found[0]);
    return true;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                              LayerMask mask, RaycastHit& hit) const {
    if (!_impl->CastAll(origin, radius, direction, maxDistance, mask, true)) return false;
    hit = _impl->ToHit(_impl->found[0]);
    return true;
}

int PhysicsWorld::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                LayerMask mask, std::span<RaycastHit> hits) const {
    if (hits.empty() || !_impl->CastAll(origin, radius, direction, maxDistance, mask, false)) return 0;
    int n = static_cast<int>(std::min(_impl->found.size(), hits.size()));
    for (int i = 0; i < n; ++i) hits[i] = _impl->ToHit(_impl->found[i]);
    return n;
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, LayerMask mask,
                                std::span<ColliderId> out) const {
    if (out.empty() || !_impl->ValidOverlap(center, radius)) return 0;
    _impl->OverlapAll(center, radius, nullptr, mask);
    return _impl->WriteOverlaps(out);
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, LayerMask mask,
                                std::span<Collider*> out) const {
    if (out.empty() || !_impl->ValidOverlap(center, radius)) return 0;
    _impl->OverlapAll(center, radius, nullptr, mask);
    return _impl->WriteOverlaps(out);
}

int PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, LayerMask mask,
                             std::span<ColliderId> out) const {
    QueryGeometry::Box box;
    if (out.empty() || !_impl->MakeBox(center, halfExtents, rotation, box)) return 0;
    _impl->OverlapAll(center, 0, &box, mask);
    return _impl->WriteOverlaps(out);
}

int PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, LayerMask mask,
                             std::span<Collider*> out) const {
    QueryGeometry::Box box;
    if (out.empty() || !_impl->MakeBox(center, halfExtents, rotation, box)) return 0;
    _impl->OverlapAll(center, 0, &box, mask);
    return _impl->WriteOverlaps(out);
}

}  // namespace Engine
