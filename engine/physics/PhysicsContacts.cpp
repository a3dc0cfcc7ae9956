// Which objects may touch (layers, kinematic and static rules), and the physics world after a step:
// bodies read back from Bullet, the step's contact pairs turned into enter events in a fixed order.

#include <iterator>

#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

// ShouldPair judges a body by all its layer bits at once; this test compares the single layers of
// two colliders. Shapes that carry no world, belong to different worlds or have no collider index
// are let through, since there is no layer to judge them by.
bool PhysicsWorld::Impl::ChildPairFilter(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* w0 = static_cast<Impl*>(s0->getUserPointer());
    auto* w1 = static_cast<Impl*>(s1->getUserPointer());
    if (!w0 || w0 != w1) return true;
    int c0 = s0->getUserIndex(), c1 = s1->getUserIndex();
    if (c0 < 0 || c1 < 0) return true;
    return w0->LayersMeet(1u << w0->colliders[c0].layer, 1u << w0->colliders[c1].layer);
}

// Joins the collidesWith rows of all layers in bits0, then looks for a common bit with bits1. For
// bits0 = 5 (layers 0 and 2) the reach is collidesWith[0] | collidesWith[2]. Only rows of the
// first side are read, so the answer is the same in both directions only while the table is
// symmetric.
bool PhysicsWorld::Impl::LayersMeet(uint32_t bits0, uint32_t bits1) const {
    uint32_t reach = 0;
    for (int l = 0; l < 32; ++l)
        if (bits0 >> l & 1u) reach |= collidesWith[l];
    return (reach & bits1) != 0;
}

PhysicsWorld::Impl::Participant PhysicsWorld::Impl::ParticipantOf(const btCollisionObject* o) const {
    Participant p;
    // A user index of 0 or more names a collider with its own object. A negative one marks a
    // body's object, whose body index sits in the second user index.
    int c = o->getUserIndex();
    if (c >= 0) {
        p.body = colliders[c].body;
        p.trigger = colliders[c].trigger;
        p.layerBits = 1u << colliders[c].layer;
    } else {
        p.body = o->getUserIndex2();
        p.layerBits = bodies[p.body].layerBits;
    }
    return p;
}

bool PhysicsWorld::Impl::ShouldPair(const btCollisionObject* o0, const btCollisionObject* o1) const {
    Participant p0 = ParticipantOf(o0), p1 = ParticipantOf(o1);
    // Two colliders without a body never pair, not even when one is a trigger.
    if (p0.body < 0 && p1.body < 0) return false;
    // Keeps a trigger on a body from meeting that body's own solid object.
    if (p0.body >= 0 && p0.body == p1.body) return false;
    if ((p0.body >= 0 && !bodies[p0.body].detect) || (p1.body >= 0 && !bodies[p1.body].detect)) return false;
    if (!LayersMeet(p0.layerBits, p1.layerBits)) return false;
    if (p0.body >= 0 && p1.body >= 0 && Linked(p0.body, p1.body)) return false;
    // Triggers are accepted before the motion rules below, so a trigger without a body also meets
    // a kinematic one.
    if (p0.trigger || p1.trigger) return true;
    auto dynamic = [&](const Participant& p) { return Moving(p.body); };
    auto kinematic = [&](const Participant& p) { return p.body >= 0 && bodies[p.body].kinematic; };
    auto resting = [&](const Participant& p) { return p.body >= 0 && bodies[p.body].resting; };
    // A body at rest still meets the bodies that may wake it: dynamic and kinematic ones.
    return dynamic(p0) || dynamic(p1) || (resting(p0) && kinematic(p1)) || (resting(p1) && kinematic(p0));
}

// A joint is listed with both of its bodies, so searching the shorter list gives the same answer.
// Joints that are not in the world do not count.
bool PhysicsWorld::Impl::Linked(int a, int b) const {
    const std::vector<int>& list =
        bodies[a].joints.size() <= bodies[b].joints.size() ? bodies[a].joints : bodies[b].joints;
    for (int ji : list) {
        const JointRec& j = joints[ji];
        if (j.present && j.disableCollision &&
            ((j.bodyA == a && j.bodyB == b) || (j.bodyA == b && j.bodyB == a)))
            return true;
    }
    return false;
}

void PhysicsWorld::Impl::NoteAwakeBodies() {
    before.resize(static_cast<size_t>(bodies.size()));
    for (int i = 0; i < bodies.size(); ++i) {
        before[i].awake = bodies.IsAlive(i) && bodies[i].rb->isActive();
        // A body that is not awake keeps old numbers in speed2 and spin2, so awake must be checked
        // before they are read.
        if (!before[i].awake) continue;
        before[i].speed2 = bodies[i].rb->getLinearVelocity().length2();
        before[i].spin2 = bodies[i].rb->getAngularVelocity().length2();
    }
}

void PhysicsWorld::Impl::ReadBackBodies() {
    for (int i = 0; i < bodies.size(); ++i) {
        BodyRec& b = bodies[i];
        // Both moments count: a body that fell asleep during the step still has its last movement
        // read, and one woken during it is read too. Only bodies inactive at both ends are
        // skipped.
        if (!bodies.IsAlive(i) || !b.present || b.kinematic || !(before[i].awake || b.rb->isActive()))
            continue;
        const btTransform& t = b.rb->getWorldTransform();
        Quaternion q = FromBt(t.getRotation());
        // Bullet's origin is the centre of mass, while the pose is the body's own origin. With com
        // (0,1,0), no rotation and a Bullet origin of (0,5,0), the pose lands at (0,4,0).
        b.pose = {FromBt(t.getOrigin()) - q * b.com, q};
        for (int ci : b.colliders) UpdateColliderWorld(colliders[ci]);
        // Bullet moves bodies after its collision pass, so the box in the broadphase lags behind
        // the final transform until it is updated here.
        world->updateSingleAabb(b.rb.get());
    }
}

// A body's child index is translated through its children list. An index outside the list falls
// back to the first child, and a body without children gives -1, which CollectEvents skips.
int PhysicsWorld::Impl::ColliderOfContact(const btCollisionObject* o, int childIndex) const {
    int c = o->getUserIndex();
    if (c >= 0) return c;
    const BodyRec& b = bodies[o->getUserIndex2()];
    if (childIndex >= 0 && childIndex < static_cast<int>(b.children.size())) return b.children[childIndex];
    return b.children.empty() ? -1 : b.children[0];
}

void PhysicsWorld::Impl::CollectEvents() {
    now.clear();
    events.clear();
    toWake.clear();
    int manifolds = dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* man = dispatcher->getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        bool rest0 = RestingBodyObject(o0), rest1 = RestingBodyObject(o1);
        if (rest0 && man->getNumContacts() > 0 && Strikes(o0, o1)) toWake.push_back(o0->getUserIndex2());
        if (rest1 && man->getNumContacts() > 0 && Strikes(o1, o0)) toWake.push_back(o1->getUserIndex2());
        // The search for an existing touch starts here and so stays within this manifold. A pair
        // found again in another manifold gets a second entry, which is dropped after sorting.
        size_t first = now.size();
        for (int p = 0; p < man->getNumContacts(); ++p) {
            const btManifoldPoint& pt = man->getContactPoint(p);
            // Bullet keeps points that are close but still apart. A distance of 0.01 with no
            // impulse is ignored; the same distance with an impulse of 2 counts as a touch.
            if (!(pt.getDistance() <= 0 || pt.getAppliedImpulse() > 0)) continue;
            int c0 = ColliderOfContact(o0, pt.m_index0), c1 = ColliderOfContact(o1, pt.m_index1);
            if (c0 < 0 || c1 < 0) continue;
            // The collider with the lower serial becomes a, whichever way round Bullet stored the
            // objects, so a pair has the same key in every step.
            bool swap = colliders[c0].serial > colliders[c1].serial;
            int a = swap ? c1 : c0, b = swap ? c0 : c1;
            Touch* t = nullptr;
            for (size_t i = first; i < now.size(); ++i)
                if (now[i].a == a && now[i].b == b) t = &now[i];
            if (!t) {
                now.emplace_back();
                t = &now.back();
                t->a = a;
                t->b = b;
                t->lo = colliders[a].serial;
                t->hi = colliders[b].serial;
                ContactEvent& e = t->event;
                e.kind = colliders[a].trigger || colliders[b].trigger ? ContactKind::TriggerEnter
                                                                      : ContactKind::CollisionEnter;
                e.a = IdOf(a);
                e.b = IdOf(b);
                e.ownerA = colliders[a].owner;
                e.ownerB = colliders[b].owner;
            }
            ContactEvent& e = t->event;
            if (e.kind != ContactKind::CollisionEnter) continue;
            // Bullet's normal points from object 1 toward object 0.
            Vector3 normal = FromBt(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
            // With the normal turned toward a, the sum is the impulse on a. Points beyond the
            // capacity of contacts still add to it.
            e.impulse += normal * pt.getAppliedImpulse();
            if (e.contactCount < static_cast<int>(e.contacts.size()))
                e.contacts[e.contactCount++] = {
                    FromBt(swap ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB()), normal,
                    pt.getDistance()};
        }
    }
    // Sorting by serials frees the event order from Bullet's manifold order, brings duplicates
    // together and gives the binary searches below the order they need.
    std::sort(now.begin(), now.end(),
              [](const Touch& x, const Touch& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; });
    previous.swap(touching);
    touching.clear();
    for (const Touch& t : now) {
        Pair key{t.lo, t.hi, t.a, t.b};
        if (!touching.empty() && touching.back() == key) continue;  // one pair split over two manifolds
        touching.push_back(key);
        // Only a pair that was not touching after the last collection raises an enter event.
        if (!std::binary_search(previous.begin(), previous.end(), key)) events.push_back(t.event);
    }
    // A resting body's pairs are not tested, but it has not moved away from what it lay on.
    size_t tested = touching.size();
    for (const Pair& p : previous) {
        // Slots are reused, so the index alone is not enough: if another collider now lives in the
        // slot, its serial differs and the old pair is let go.
        bool kept = (InRestingBody(p.a) && colliders[p.a].serial == p.lo) ||
                    (InRestingBody(p.b) && colliders[p.b].serial == p.hi);
        if (kept && !std::binary_search(touching.begin(), touching.begin() + static_cast<long>(tested), p))
            touching.push_back(p);
    }
    if (touching.size() > tested) {
        // Both parts are sorted already (the kept pairs in the order of `previous`, which is free now).
        auto mid = touching.begin() + static_cast<long>(tested);
        previous.clear();
        std::merge(touching.begin(), mid, mid, touching.end(), std::back_inserter(previous));
        touching.swap(previous);
    }
    // Waking waits until the end because the kept pairs above depend on which bodies are still
    // resting.
    for (int bi : toWake) Wake(bi);
}

}  // namespace Engine
