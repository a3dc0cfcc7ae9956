/*
 * Mirrors scene components into one physics world and carries the results back. A single static
 * State holds the world, the registered components and the undelivered events, while each
 * component's _bind keeps its world handle and the transform version last seen, so that unchanged
 * objects can be skipped. Enable creates or updates a world object, Disable switches it off but
 * keeps the handle, and Destroy removes it and takes the component off the list. Step syncs,
 * advances the world, writes dynamic poses back and stores the events; Dispatch afterwards hands
 * them to the handlers.
 */
#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

// The component pointers are borrowed: Destroy has to take a component out before its memory goes,
// because Sync reads through the listed pointers.
struct State {
    std::unique_ptr<PhysicsWorld> world;
    std::vector<Rigidbody*> bodies;  // registration order
    std::vector<Collider*> colliders;
    // Events of the latest step, kept until Dispatch. The next Step replaces them, it does not
    // append.
    std::vector<ContactEvent> pending;
    // Write-back order: parents before children, so that a body moved by its parent's write still
    // ends where its own body is.
    struct Write {
        int depth;
        // Position in bodies; it also breaks ties between equal depths.
        size_t index;
    };
    std::vector<Write> writes;
    std::vector<Collider*> subtreeColliders;  // scratch of Enable(Rigidbody)
};

State& S() {
    static State state;
    return state;
}

Pose TransformPose(const Transform& t) {
    return {t.position(), t.rotation()};
}

// The tolerance is 1e-6 units of distance, squared here: a shift of 1e-7 gives 1e-14 and counts as
// the same, a shift of 1e-5 gives 1e-10 and does not. The rotation test expects unit quaternions.
bool SamePose(const Pose& a, const Pose& b) {
    return (a.position - b.position).sqrMagnitude() < 1e-12f &&
           Quaternion::Dot(a.rotation, b.rotation) > 1 - 1e-7f;
}

// Compares exactly, and meshes by pointer: a new mesh object with equal triangles is a different
// shape, while editing the same object in place goes unnoticed.
bool SameShape(const ShapeDesc& a, const ShapeDesc& b) {
    return a.type == b.type && a.radius == b.radius && a.height == b.height && a.direction == b.direction &&
           a.halfExtents.ExactlyEquals(b.halfExtents) && a.mesh == b.mesh;
}

// Counts ancestors: a root has depth 0, its child 1.
int Depth(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
    return d;
}

// Keeps the order of the remaining items and does nothing when the item is not in the list.
template <class T>
void Unregister(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

PhysicsWorld& PhysicsScene::World() {
    if (!S().world) S().world = std::make_unique<PhysicsWorld>();
    return *S().world;
}

void PhysicsScene::Reset(const WorldSettings& settings) {
    State& s = S();
    s.bodies.clear();
    s.colliders.clear();
    // Waiting events carry ids of the world being replaced, so they are dropped with it.
    s.pending.clear();
    s.world = std::make_unique<PhysicsWorld>(settings);
}

bool PhysicsScene::IsBound(const Rigidbody& rb) {
    // A null _bind.world would equal a world that does not exist yet, so the second check is
    // needed before IsValid is called through the pointer.
    return rb._bind.world == S().world.get() && S().world && S().world->IsValid(rb._bind.id);
}

bool PhysicsScene::IsBound(const Collider& c) {
    return c._bind.world == S().world.get() && S().world && S().world->IsValid(c._bind.id);
}

// A disabled rigidbody on the way up is passed over, and the collider goes to the next enabled one
// above. Null means the collider is static.
Rigidbody* PhysicsScene::FindAttached(const Collider& c) {
    for (const Transform* t = c.transform(); t; t = t->parent()) {
        auto* rb = t->gameObject()->GetComponent<Rigidbody>();
        if (rb && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

// ---- Bodies

void PhysicsScene::Enable(Rigidbody& rb) {
    PhysicsWorld& w = World();
    State& s = S();
    if (!rb._bind.registered) {
        s.bodies.push_back(&rb);
        rb._bind.registered = true;
    }
    Pose pose = TransformPose(*rb.transform());
    // Only a newly created body takes all its settings from the component; one that is still bound
    // gets just its pose and its enabled flag here.
    if (!IsBound(rb)) {
        BodyDesc d;
        d.pose = pose;
        d.mass = rb._mass;
        d.isKinematic = rb._isKinematic;
        d.useGravity = rb._useGravity;
        d.detectCollisions = rb._detectCollisions;
        d.linearDamping = rb._drag;
        d.angularDamping = rb._angularDrag;
        d.owner = &rb;
        rb._bind.id = w.CreateBody(d);
        rb._bind.world = &w;
        rb._bind.colliders.clear();
    } else {
        w.SetPose(rb._bind.id, pose);
        w.SetEnabled(rb._bind.id, true);
    }
    rb._bind.syncedVersion = rb.transform()->changeVersion();
    // Colliders already in the world that belong to this body now (it was added, or switched back
    // on, after them) move over to it. Only the body's own subtree can hold them.
    std::vector<Collider*>& found = s.subtreeColliders;
    // This shared list is walked while Enable(*c) runs. That works because rb is bound by now, so
    // the nested call finds its body ready and does not come back here to refill the list.
    found.clear();
    rb.gameObject()->GetComponentsInChildren(found);
    for (Collider* c : found)
        if (c->_bind.registered && c->isActiveAndEnabled() && c->_bind.body != &rb && FindAttached(*c) == &rb)
            Enable(*c);
}

// The body keeps its handle and its collider list, so a later Enable can resume it. The version
// set on the colliders is meant to differ from the transform's, which makes Sync place them again.
void PhysicsScene::Disable(Rigidbody& rb) {
    if (!IsBound(rb)) return;
    World().SetEnabled(rb._bind.id, false);
    // Its colliders look for another body (or become static) at the next sync.
    for (Collider* c : rb._bind.colliders) c->_bind.syncedVersion = ~0ull;
}

void PhysicsScene::Destroy(Rigidbody& rb) {
    if (IsBound(rb)) World().DestroyBody(rb._bind.id);  // its colliders stay, static for now
    for (Collider* c : rb._bind.colliders) {
        // With this cleared, a collider that finds no other body matches the static case in Enable
        // and is updated in place instead of being recreated.
        c->_bind.body = nullptr;
        // Read after DestroyBody, so the cached pose is the one the world now holds for the
        // detached collider, and Enable compares against that.
        c->_bind.local = World().IsValid(c->_bind.id) ? World().GetLocalPose(c->_bind.id) : c->_bind.local;
        c->_bind.syncedVersion = ~0ull;
    }
    rb._bind.colliders.clear();
    rb._bind.id = {};
    if (rb._bind.registered) Unregister(S().bodies, &rb);
    rb._bind.registered = false;
}

// ---- Colliders

namespace {

// A null body means static, and local is then a world-space pose.
struct Placement {
    Rigidbody* body;
    ShapeDesc shape;
    Pose local;
};

// The collider's pose in its body's frame, composed from the local poses between the two, so that
// an unmoved collider gets the very same pose again (a round trip through world space adds float
// noise that would rebuild its body).
Pose PoseInBody(const Transform& t, const Transform& bodyTransform, Vector3 center) {
    Vector3 position = center;
    Quaternion rotation = Quaternion::identity();
    // Climbs from the collider and stops before the body, whose own scale is applied at the end.
    // For a child at (1, 0, 0) with scale 2 and centre (0, 0.5, 0) the loop gives (1, 1, 0); a
    // body scale of 2 makes it (2, 2, 0). On the body's own object the loop does not run, leaving
    // the scaled centre and no rotation.
    for (const Transform* p = &t; p && p != &bodyTransform; p = p->parent()) {
        position = p->localPosition() + p->localRotation() * Vector3::Scale(p->localScale(), position);
        rotation = p->localRotation() * rotation;
    }
    return {Vector3::Scale(bodyTransform.lossyScale(), position), rotation};
}

Placement Place(Collider& c, Rigidbody* body, ShapeDesc shape, Vector3 center) {
    const Transform& t = *c.transform();
    Pose local =
        body ? PoseInBody(t, *body->transform(), center) : Pose{t.TransformPoint(center), t.rotation()};
    return {body, std::move(shape), local};
}

}  // namespace

void PhysicsScene::Enable(Collider& c) {
    PhysicsWorld& w = World();
    if (!c._bind.registered) {
        S().colliders.push_back(&c);
        c._bind.registered = true;
    }
    Vector3 scale = c.transform()->lossyScale();
    ShapeDesc shape = c.BuildShape(scale);
    if (shape.type == ShapeType::Mesh && !shape.mesh) {
        Log::Error("MeshCollider:: no mesh is set; the collider stays out of the physics world", &c);
        if (IsBound(c)) w.SetEnabled(c._bind.id, false);
        // Recording the version and layer makes Sync pass over this collider until one of them
        // changes; otherwise the error would be logged again at each sync.
        c._bind.syncedVersion = c.transform()->changeVersion();
        c._bind.layer = c.gameObject()->layer();
        return;
    }
    Rigidbody* body = FindAttached(c);
    // The body needs a valid handle before a collider can be attached to it.
    if (body && !IsBound(*body)) Enable(*body);
    Placement p = Place(c, body, std::move(shape), c.localCenter());
    int layer = c.gameObject()->layer();
    // Asked only now, because Enable(*body) may already have placed this same collider while going
    // through the body's subtree. An earlier answer would lead to a second world collider for one
    // component.
    bool bound = IsBound(c);
    if (bound && c._bind.body == body) {
        if (!SameShape(p.shape, c._bind.shape)) w.SetShape(c._bind.id, p.shape);
        if (!SamePose(p.local, c._bind.local)) w.SetLocalPose(c._bind.id, p.local);
        if (layer != c._bind.layer) w.SetLayer(c._bind.id, layer);
        w.SetTrigger(c._bind.id, c._isTrigger);
        w.SetEnabled(c._bind.id, true);
    } else {
        // A change of body means a new world collider, so ids handed out for the old one stop
        // being valid.
        if (bound) w.DestroyCollider(c._bind.id);
        // Done even when the collider was not bound, so the old body's list does not keep a stale
        // entry or gain a duplicate.
        if (c._bind.body) Unregister(c._bind.body->_bind.colliders, &c);
        ColliderDesc d;
        d.shape = p.shape;
        // A default id has generation 0, which is invalid and so makes the collider static.
        d.body = body ? body->_bind.id : BodyId{};
        d.pose = p.local;
        d.layer = layer;
        d.isTrigger = c._isTrigger;
        // Order key for equal query distances. It comes from the component, so recreating the
        // collider does not change how ties fall.
        d.id = c.GetInstanceID();
        d.owner = &c;
        c._bind.id = w.CreateCollider(d);
        c._bind.world = &w;
        c._bind.body = body;
        if (body) body->_bind.colliders.push_back(&c);
    }
    // Remembers what the world was given; the next Enable compares with these values, and Sync
    // with the scale, layer and version.
    c._bind.shape = p.shape;
    c._bind.local = p.local;
    c._bind.scale = scale;
    c._bind.layer = layer;
    c._bind.syncedVersion = c.transform()->changeVersion();
}

// Stays registered and in its body's list, so enabling it again can take the update path.
void PhysicsScene::Disable(Collider& c) {
    if (IsBound(c)) World().SetEnabled(c._bind.id, false);
}

void PhysicsScene::Destroy(Collider& c) {
    if (IsBound(c)) World().DestroyCollider(c._bind.id);
    if (c._bind.body) Unregister(c._bind.body->_bind.colliders, &c);
    c._bind.body = nullptr;
    c._bind.id = {};
    if (c._bind.registered) Unregister(S().colliders, &c);
    c._bind.registered = false;
}

// A disabled collider can be skipped, since Enable builds the shape afresh when it comes back.
void PhysicsScene::Reshape(Collider& c) {
    if (c.isActiveAndEnabled() && c._bind.registered) Enable(c);
}

// ---- Keeping up with the scene

void PhysicsScene::Sync() {
    State& s = S();
    if (!s.world) return;
    PhysicsWorld& w = *s.world;
    // Bodies go first, so colliders are placed against bodies that are already up to date.
    for (Rigidbody* rb : s.bodies) {
        if (!rb->isActiveAndEnabled() || !IsBound(*rb)) continue;
        uint64_t v = rb->transform()->changeVersion();
        // Step records the version after writing a pose back, so only changes made since then get
        // past this line.
        if (v == rb->_bind.syncedVersion) continue;
        Pose pose = TransformPose(*rb->transform());
        if (rb->_isKinematic)
            w.MoveKinematic(rb->_bind.id, pose);
        else
            w.SetPose(rb->_bind.id, pose);
        rb->_bind.syncedVersion = v;
    }
    // A collider on its own body's object, with the scale it was built for, sits where it sat on
    // that body however the two moved together (a ragdoll's muscles carried by their walking
    // enemy): re-placing it would only find everything as it was.
    auto movesWithItsBody = [](const Collider& c) {
        const Rigidbody* body = c._bind.body;
        return body && body->gameObject() == c.gameObject() && body->isActiveAndEnabled() && IsBound(*body) &&
               IsBound(c) && c.transform()->lossyScale().ExactlyEquals(c._bind.scale);
    };
    for (size_t i = 0; i < s.colliders.size(); ++i) {
        Collider* c = s.colliders[i];
        if (!c->isActiveAndEnabled()) continue;
        uint64_t v = c->transform()->changeVersion();
        // The layer is compared apart from the version. A changed layer goes straight to Enable,
        // even for a collider that moves with its body.
        if (c->gameObject()->layer() == c->_bind.layer) {
            if (v == c->_bind.syncedVersion) continue;
            if (movesWithItsBody(*c)) {
                c->_bind.syncedVersion = v;
                continue;
            }
        }
        Enable(*c);  // re-places it: new body, pose, scale or layer
    }
}

void PhysicsScene::Step(float dt) {
    Sync();
    State& s = S();
    PhysicsWorld& w = World();
    w.Step(dt);

    s.writes.clear();
    for (size_t i = 0; i < s.bodies.size(); ++i) {
        Rigidbody* rb = s.bodies[i];
        if (!rb->isActiveAndEnabled() || rb->_isKinematic || !IsBound(*rb)) continue;
        // A body that fell asleep in this step still moved in it.
        bool awake = !w.IsSleeping(rb->_bind.id);
        // Written when awake now or after the previous step: a body that falls asleep in step 6 is
        // written in step 6 and skipped from step 7 on, which leaves its transform version alone.
        if (awake || rb->_bind.awake) s.writes.push_back({Depth(rb->transform()), i});
        rb->_bind.awake = awake;
    }
    std::sort(s.writes.begin(), s.writes.end(), [](const State::Write& a, const State::Write& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.index < b.index;
    });
    for (const State::Write& write : s.writes) {
        Rigidbody* rb = s.bodies[write.index];
        Pose p = w.GetPose(rb->_bind.id);
        rb->transform()->SetPositionAndRotation(p.position, p.rotation);
        // The write itself changes the version. Taking the new one here, and for the colliders
        // below, keeps the next Sync from pushing the same pose back into the world.
        rb->_bind.syncedVersion = rb->transform()->changeVersion();
        for (Collider* c : rb->_bind.colliders) c->_bind.syncedVersion = c->transform()->changeVersion();
    }
    std::span<const ContactEvent> events = w.Events();
    // Copied, because the span only views storage that belongs to the world.
    s.pending.assign(events.begin(), events.end());
}

namespace {

// Accepts null, which FindAttached can return. Whether the component is enabled is not asked, only
// whether its object is active.
bool CanReceive(const Component* c) {
    return c && !c->IsDestroyed() && c->gameObject()->activeInHierarchy();
}

template <class Call>
void DeliverTo(GameObject* go, Call&& call) {
    // Count and state are read anew on each pass, because a handler may add components, destroy
    // them or deactivate the object, which ends delivery to the rest.
    for (size_t i = 0; i < go->componentCount(); ++i) {
        Component* comp = go->GetComponentAt(i);
        if (comp->IsDestroyed() || !go->activeInHierarchy()) continue;
        call(comp);
    }
}

// Delivers to the collider's object and, when it differs, to its body's object.
template <class Call>
void DeliverToSide(Collider* self, Call&& call) {
    if (!CanReceive(self)) return;
    GameObject* own = self->gameObject();
    DeliverTo(own, call);
    // Looked up after the collider's own object has been served, so changes made by those handlers
    // count. The comparison below keeps one object from being told twice.
    Rigidbody* body = PhysicsScene::FindAttached(*self);
    if (CanReceive(body) && body->gameObject() != own) DeliverTo(body->gameObject(), call);
}

Collision CollisionFor(const ContactEvent& e, bool sideA) {
    Collision c;
    c.thisCollider = sideA ? e.ownerA : e.ownerB;
    c.collider = sideA ? e.ownerB : e.ownerA;
    c.rigidbody = c.collider && !c.collider->IsDestroyed() ? c.collider->attachedRigidbody() : nullptr;
    // The event is told from A's side. An impulse of (0, 5, 0) on A becomes (0, -5, 0) for B, and
    // a contact at the origin with normal (0, 1, 0) and separation -0.02 becomes point (0, -0.02,
    // 0) with normal (0, -1, 0).
    c.impulse = sideA ? e.impulse : -e.impulse;
    c.contactCount = e.contactCount;
    for (int i = 0; i < e.contactCount; ++i) c.contacts[i] = sideA ? e.contacts[i] : e.FlippedContact(i);
    return c;
}

}  // namespace

void PhysicsScene::Dispatch() {
    State& s = S();
    // Handlers may step nothing, but they may query, which syncs; keep our own copy while we walk.
    std::vector<ContactEvent> events;
    events.swap(s.pending);
    for (const ContactEvent& e : events) {
        for (bool sideA : {true, false}) {
            Collider* self = sideA ? e.ownerA : e.ownerB;
            Collider* other = sideA ? e.ownerB : e.ownerA;
            // Checked for each side, since a handler called for A may have destroyed either
            // collider before B's turn.
            if (!self || !other || self->IsDestroyed() || other->IsDestroyed()) continue;
            if (e.kind == ContactKind::TriggerEnter) {
                DeliverToSide(self, [&](Component* comp) {
                    // Checked again for each component, because the one before it may have
                    // destroyed the other collider.
                    if (other->IsDestroyed()) return;
                    if (auto* h = dynamic_cast<ITriggerEnterHandler*>(comp)) h->OnTriggerEnter(other);
                });
            } else {
                Collision collision = CollisionFor(e, sideA);
                DeliverToSide(self, [&](Component* comp) {
                    if (other->IsDestroyed()) return;
                    if (auto* h = dynamic_cast<ICollisionEnterHandler*>(comp)) h->OnCollisionEnter(collision);
                });
            }
        }
    }
    events.clear();
    // If new events arrived during the walk they stay in pending, and only the spare buffer is
    // given up.
    if (s.pending.empty()) s.pending.swap(events);  // keep the capacity
}

}  // namespace Engine
