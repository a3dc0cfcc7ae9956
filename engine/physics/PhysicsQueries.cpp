// The physics world's ray, sweep and overlap queries: broad-phase candidates from Bullet's trees,
// exact tests from QueryGeometry, results nearest first.

#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

// A trigger passes only while queriesHitTriggers is set; with it off, triggers are left out even
// when the mask contains their layer.
bool PhysicsWorld::Impl::Queryable(const ColliderRec& c, LayerMask mask) const {
    return c.present && c.enabled && mask.Contains(c.layer) && (queriesHitTriggers || !c.trigger);
}

bool PhysicsWorld::Impl::RayMeetsBox(Vector3 o, Vector3 d, Vector3 inv, Vector3 lo, Vector3 hi, float maxT) {
    float t0 = 0, t1 = maxT;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these two faces either stays between them or misses. CastAll stores 0
        // as the inverse for such an axis, so the products below would wrongly collapse the
        // stretch to [0, 0].
        if (d[i] == 0) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float a = (lo[i] - o[i]) * inv[i], b = (hi[i] - o[i]) * inv[i];
        t0 = std::max(t0, std::min(a, b));
        t1 = std::min(t1, std::max(a, b));
        if (t0 > t1) return false;
    }
    return true;
}

// Half size of the axis-aligned box around an oriented one, in whichever frame the axes are given.
// Half sizes (1, 2, 0.5) turned 90° about z give (2, 1, 0.5). The axes have to be unit length,
// which MakeBox sees to by normalizing the rotation.
Vector3 PhysicsWorld::Impl::BoxReach(const QueryGeometry::Box& box) {
    Vector3 reach;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) reach[k] += std::fabs(box.axes[i][k]) * box.half[i];
    return reach;
}

// The cast is unchecked, so callers first make sure that the shape type is Mesh.
const btBvhTriangleMeshShape* PhysicsWorld::Impl::MeshOf(const ColliderRec& c) const {
    return static_cast<const btBvhTriangleMeshShape*>(c.btShape.get());
}

bool PhysicsWorld::Impl::Cast(const ColliderRec& c, Vector3 o, float r, Vector3 d, float maxT,
                              QueryGeometry::Hit& hit) const {
    // The query moves into the collider's frame by rotation and translation alone, since shapes
    // are already sized in world units. Lengths stay the same, so r, maxT and hit.t hold in both
    // frames and only the point and normal are turned back.
    Quaternion inv = Quaternion::Inverse(c.world.rotation);
    Vector3 lo = inv * (o - c.world.position), ld = inv * d;
    bool ok;
    if (c.shape.type == ShapeType::Mesh) {
        TriangleVisitor tv;
        tv.mode = r > 0 ? TriangleVisitor::Sweep : TriangleVisitor::Ray;
        tv.o = lo;
        tv.d = ld;
        tv.r = r;
        tv.maxT = maxT;
        auto* mesh = const_cast<btBvhTriangleMeshShape*>(MeshOf(c));
        // Bullet wants a segment instead of a direction and a length. For a sweep, the box of ±r
        // around the sphere widens that segment, so triangles beside the centre line are visited
        // too.
        btVector3 from = ToBt(lo), to = ToBt(lo + ld * maxT);
        if (r > 0)
            mesh->performConvexcast(&tv, from, to, btVector3(-r, -r, -r), btVector3(r, r, r));
        else
            mesh->performRaycast(&tv, from, to);
        ok = tv.found;
        hit = tv.hit;
    } else {
        ok = r > 0 ? QueryGeometry::SphereCast(c.solid, lo, r, ld, maxT, hit)
                   : QueryGeometry::Raycast(c.solid, lo, ld, maxT, hit);
    }
    if (!ok) return false;
    hit.point = c.world.position + c.world.rotation * hit.point;
    hit.normal = c.world.rotation * hit.normal;
    return true;
}

bool PhysicsWorld::Impl::Overlap(const ColliderRec& c, Vector3 center, float r,
                                 const QueryGeometry::Box* box) const {
    Quaternion inv = Quaternion::Inverse(c.world.rotation);
    QueryGeometry::Box local;
    Vector3 lc = inv * (center - c.world.position);
    if (box) {
        local.center = inv * (box->center - c.world.position);
        for (int i = 0; i < 3; ++i) local.axes[i] = inv * box->axes[i];
        local.half = box->half;
    }
    if (c.shape.type != ShapeType::Mesh)
        return box ? QueryGeometry::OverlapsBox(c.solid, local)
                   : QueryGeometry::OverlapsSphere(c.solid, lc, r);
    TriangleVisitor tv;
    tv.mode = box ? TriangleVisitor::BoxOverlap : TriangleVisitor::SphereOverlap;
    tv.o = lc;
    tv.r = r;
    tv.box = local;
    // The box axes are now in the mesh's frame, so the reach is worked out anew; the one in
    // OverlapAll is along the world axes.
    Vector3 reach = box ? BoxReach(local) : Vector3(r, r, r);
    Vector3 mid = box ? local.center : lc;
    MeshOf(c)->processAllTriangles(&tv, ToBt(mid - reach), ToBt(mid + reach));
    return tv.found;
}

RaycastHit PhysicsWorld::Impl::ToHit(const Found& f) const {
    const ColliderRec& c = colliders[f.collider];
    RaycastHit h;
    h.point = f.hit.point;
    h.normal = f.hit.normal;
    h.distance = f.hit.t;
    h.colliderId = IdOf(f.collider);
    h.bodyId = BodyIdOf(c.body);
    h.collider = c.owner;
    // A negative body index marks a static collider, which has no rigidbody to report.
    h.rigidbody = c.body >= 0 ? bodies[c.body].owner : nullptr;
    return h;
}

// Equal distances fall back to order, so the result does not depend on how the walk came across
// the colliders: two hits at 2.0 with orders 7 and 3 come out as 3, then 7.
bool PhysicsWorld::Impl::Nearer(const Found& x, const Found& y) {
    return x.distance != y.distance ? x.distance < y.distance : x.order < y.order;
}

// Leaves its results in found, which OverlapAll shares and both clear on entry, so a caller has to
// read them before the next query. With nearestOnly it holds at most one entry.
bool PhysicsWorld::Impl::CastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                 LayerMask mask, bool nearestOnly) const {
    found.clear();
    if (!Finite(origin) || !Finite(direction) || !Finite(radius) || std::isnan(maxDistance)) return false;
    Vector3 d = direction.normalized();
    if (d.sqrMagnitude() == 0 || maxDistance < 0) return false;
    // An infinite maxDistance gets past the checks above. Uncapped, Cast would multiply it by zero
    // direction components and hand Bullet a NaN end point.
    float maxT = std::min(maxDistance, kMaxQueryDistance);
    float r = std::max(0.0f, radius);
    Vector3 inv(d.x != 0 ? 1 / d.x : 0, d.y != 0 ? 1 / d.y : 0, d.z != 0 ? 1 / d.z : 0);
    Vector3 grow(r, r, r);
    // Sweeping a sphere is treated as a ray against the box grown by r on each side. That is
    // generous at the corners, but Cast decides exactly afterwards. maxT is captured by reference,
    // so a value shortened in visit narrows this test for the rest of the walk.
    auto meets = [&](Vector3 lo, Vector3 hi) {
        return RayMeetsBox(origin, d, inv, lo - grow, hi + grow, maxT);
    };
    auto visit = [&](int ci) {
        QueryGeometry::Hit hit;
        const ColliderRec& c = colliders[ci];
        if (!Cast(c, origin, r, d, maxT, hit)) return;
        Found f{hit.t, c.order, ci, hit};
        if (!nearestOnly) {
            found.push_back(f);
        } else if (found.empty() || Nearer(f, found[0])) {
            found.assign(1, f);
            maxT = hit.t;  // nothing farther can be the nearest
        }
    };
    Walk(mask, meets, visit);
    std::sort(found.begin(), found.end(), Nearer);
    return !found.empty();
}

int PhysicsWorld::Impl::OverlapAll(Vector3 center, float radius, const QueryGeometry::Box* box,
                                   LayerMask mask) const {
    found.clear();
    // Bounds of the query along the world axes; boxes that merely touch them still count as
    // candidates.
    Vector3 reach = box ? BoxReach(*box) : Vector3(radius, radius, radius);
    Vector3 qlo = center - reach, qhi = center + reach;
    auto meets = [&](Vector3 lo, Vector3 hi) {
        return lo.x <= qhi.x && hi.x >= qlo.x && lo.y <= qhi.y && hi.y >= qlo.y && lo.z <= qhi.z &&
               hi.z >= qlo.z;
    };
    auto visit = [&](int ci) {
        const ColliderRec& c = colliders[ci];
        // The sort key is the distance from the query's centre to the collider's origin, not to
        // its surface. A wide floor touching the query but centred 50 m away comes after a crate
        // centred 2 m away.
        if (Overlap(c, center, radius, box))
            found.push_back({Vector3::Distance(c.world.position, center), c.order, ci, {}});
    };
    Walk(mask, meets, visit);
    std::sort(found.begin(), found.end(), Nearer);
    return static_cast<int>(found.size());
}

bool PhysicsWorld::Impl::ValidOverlap(Vector3 center, float radius) const {
    return Finite(center) && Finite(radius) && radius >= 0;
}

// On failure box is left untouched. Zero half extents are accepted, negative ones are not.
bool PhysicsWorld::Impl::MakeBox(Vector3 center, Vector3 half, Quaternion rotation,
                                 QueryGeometry::Box& box) const {
    if (!Finite(center) || !Finite(half) || !Finite(rotation)) return false;
    if (half.x < 0 || half.y < 0 || half.z < 0) return false;
    Quaternion q = rotation.normalized();
    box.center = center;
    box.axes[0] = q * Vector3::right();
    box.axes[1] = q * Vector3::up();
    box.axes[2] = q * Vector3::forward();
    box.half = half;
    return true;
}

// ---- Queries

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                           RaycastHit& hit) const {
    // Radius 0 makes Cast take its ray branch. hit is written only on success, so on a miss the
    // caller's value stays.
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
    // found is already sorted, so a span that is too short drops the farthest hits: with 5 found
    // and room for 3, the nearest 3 are written and 3 is returned.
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
    // The radius goes unused once a box is given. The centre is passed as well because it is the
    // origin for the distance sort.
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
