// The physics world's bodies: creation, pose, velocity, mass, forces, and how bodies and colliders
// are placed in the Bullet world (compounds, centre of mass, flags).

#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

// A negative body index means a static collider. One on a body also needs that body enabled.
bool PhysicsWorld::Impl::ColliderActive(const ColliderRec& c) const {
    return c.enabled && (c.body < 0 || bodies[c.body].enabled);
}

void PhysicsWorld::Impl::UpdateColliderWorld(ColliderRec& c) {
    // A static collider's local pose is already its world pose.
    c.world = c.body < 0 ? c.local : Compose(bodies[c.body].pose, c.local);
    if (c.object) {
        c.object->setWorldTransform(ToBt(c.world));
        // Bullet keeps a broadphase entry only for objects in the world, so there is no box to
        // update for one that is out.
        if (c.present) world->updateSingleAabb(c.object.get());
    }
}

void PhysicsWorld::Impl::RemoveObject(ColliderRec& c) {
    // Both tests are needed: a solid collider on a body counts as present through the body's
    // compound and has no object of its own.
    if (c.object && c.present) world->removeCollisionObject(c.object.get());
    c.present = false;
}

void PhysicsWorld::Impl::PlaceOwnObject(int ci) {
    ColliderRec& c = colliders[ci];
    RemoveObject(c);
    // Solid colliders of a body live inside its shape. Static colliders and triggers get a
    // collision object of their own, so a trigger adds neither mass nor contact response to its
    // body.
    bool needsObject = c.body < 0 || c.trigger;
    if (!needsObject) {
        c.object.reset();
        return;
    }
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.btShape.get());
        // The two user indices tell objects apart: a collider's object has its slot in the first
        // and -1 in the second, a body's the other way round. Strikes relies on this.
        c.object->setUserIndex(ci);
        c.object->setUserIndex2(-1);
        c.object->setFriction(kPairFriction);
    }
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    // A solid static collider counts as asleep, as Bullet's own static bodies do, so that the bodies
    // sleeping on it are not tested against it every step. Triggers stay awake: a trigger on a moving
    // body must still find the sleeping bodies it sweeps over.
    if (!c.trigger && c.body < 0) c.object->setActivationState(ISLAND_SLEEPING);
    UpdateColliderWorld(c);
    if (ColliderActive(c)) {
        // Group and mask -1 let every pair through Bullet's own group test.
        world->addCollisionObject(c.object.get(), -1, -1);
        c.present = true;
    }
}

// Derives everything that depends on the set of colliders: layer bits, centre of mass, inertia and
// shape. It only adds children, so the compound and the child list must be empty on entry, as
// TakeOut leaves them.
void PhysicsWorld::Impl::RebuildBody(int bi) {
    BodyRec& b = bodies[bi];
    b.layerBits = 0;
    float volume = 0;
    Vector3 weighted;
    for (int ci : b.colliders) {
        const ColliderRec& c = colliders[ci];
        if (!c.enabled || c.trigger) continue;
        // The floor gives a shape without volume some weight and keeps the total above zero for
        // the divisions below.
        float v = std::max(Volume(c.shape), 1e-9f);
        volume += v;
        weighted += c.local.position * v;
    }
    // Density is taken as uniform: volumes 1 and 3 at x = 0 and x = 4 put the centre at x = 3.
    b.com = volume > 0 ? weighted / volume : Vector3();
    Mat3 inertia;
    for (int ci : b.colliders) {
        ColliderRec& c = colliders[ci];
        if (!c.enabled || c.trigger) continue;
        // Bullet takes a body's origin as its centre of mass, so children are placed relative to
        // that centre.
        btTransform childPose(ToBt(c.local.rotation), ToBt(c.local.position - b.com));
        b.compound->addChildShape(childPose, c.btShape.get());
        c.present = b.enabled;
        b.children.push_back(ci);
        b.layerBits |= 1u << c.layer;
        // Shares add up to 1, here 1/4 and 3/4 for volumes 1 and 3, so the sum is the inertia of
        // one kilogram. A change of mass then needs only a multiplication, not a rebuild.
        float share = std::max(Volume(c.shape), 1e-9f) / volume;
        btVector3 local;
        c.btShape->calculateLocalInertia(share, local);
        inertia.AddRotatedDiagonal(c.local.rotation, FromBt(local));
        // A part away from the centre adds inertia for its distance, on top of its own.
        inertia.AddPointMass(share, c.local.position - b.com);
    }
    // Only the diagonal is kept, as Bullet stores inertia as three values. A body without solid
    // colliders gets a small fixed inertia so that it can still turn.
    if (!b.children.empty())
        b.inertiaPerKg = {inertia.m[0][0], inertia.m[1][1], inertia.m[2][2]};
    else
        b.inertiaPerKg = {0.1f, 0.1f, 0.1f};
    // One collider that is not turned needs no compound: the body takes its shape, which spares
    // the compound's pass over children in every contact.
    bool single = b.children.size() == 1 &&
                  Quaternion::Dot(colliders[b.children[0]].local.rotation, Quaternion()) >= 1.0f;
    // The bare shape lands in the same place as the compound would: with one collider the centre
    // of mass is that collider's position, which leaves no offset. A turned collider needs the
    // compound to hold its rotation.
    b.rb->setCollisionShape(single ? colliders[b.children[0]].btShape.get()
                                   : static_cast<btCollisionShape*>(b.compound.get()));
    ApplyMassProps(b);
    // The centre of mass may have moved, so the Bullet transform must follow even though the pose
    // did not change.
    SetRigidTransform(b, false);
}

void PhysicsWorld::Impl::ApplyMassProps(BodyRec& b) {
    if (b.kinematic || b.resting) {
        // Mass 0 makes the body immovable to Bullet. A resting body keeps its real mass in
        // `b.mass` and gets it back when it wakes.
        b.rb->setMassProps(0, btVector3(0, 0, 0));
    } else {
        Vector3 i = b.inertiaPerKg * b.mass;
        // Bullet reads a zero inertia as an axis that cannot turn, so each value is kept just
        // above zero.
        b.rb->setMassProps(b.mass, ToBt(Vector3::Max(i, Vector3(1e-9f, 1e-9f, 1e-9f))));
    }
    // The world-space tensor is not refreshed by setMassProps.
    b.rb->updateInertiaTensor();
    // Bullet stores gravity as a force, acceleration times mass, so it must be set again after the
    // mass.
    ApplyGravity(b);
}

void PhysicsWorld::Impl::ApplyGravity(BodyRec& b) {
    b.rb->setGravity(b.useGravity && !b.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
}

btTransform PhysicsWorld::Impl::RigidTransform(const BodyRec& b) const {
    // The pose is the object's origin while Bullet's transform sits at the centre of mass. An
    // unturned body at height 1 with its centre 0.5 above the origin is at 1.5 in Bullet.
    return btTransform(ToBt(b.pose.rotation), ToBt(b.pose.position + b.pose.rotation * b.com));
}

void PhysicsWorld::Impl::SetRigidTransform(BodyRec& b, bool keepInterpolation) {
    btTransform t = RigidTransform(b);
    b.rb->setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from the gap between its interpolation transform
    // and its new one. Keeping the old transform makes a move that pushes things; overwriting it
    // makes a teleport without speed.
    if (!keepInterpolation) b.rb->setInterpolationWorldTransform(t);
    if (b.present) world->updateSingleAabb(b.rb.get());
    // Solid colliders have no object to move, but their stored world pose must follow as well.
    for (int ci : b.colliders) UpdateColliderWorld(colliders[ci]);
}

void PhysicsWorld::Impl::ApplyBodyFlags(BodyRec& b) {
    int flags = b.rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    // A resting body is kinematic to Bullet only; `b.kinematic` stays false.
    if (b.kinematic || b.resting) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.rb->setCollisionFlags(flags);
    // Forced, because the plain setter will not leave DISABLE_DEACTIVATION, which a body that was
    // kinematic still has.
    b.rb->forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : b.resting ? ISLAND_SLEEPING : ACTIVE_TAG);
    b.rb->setDeactivationTime(0);
}

void PhysicsWorld::Impl::TakeOut(int bi) {
    BodyRec& b = bodies[bi];
    if (b.present) {
        // Joints leave before the body, so that no constraint in the world refers to a body
        // outside it. The body's joint list stays, and PutBack places them again from it.
        for (int ji : b.joints) RemoveJoint(ji);
        world->removeRigidBody(b.rb.get());
        b.present = false;
    }
    for (int ci : b.colliders) RemoveObject(colliders[ci]);
    while (b.compound->getNumChildShapes() > 0)
        b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    // Children have no object, so their presence ends with the compound.
    for (int ci : b.children) colliders[ci].present = false;
    b.children.clear();
}

void PhysicsWorld::Impl::RefreshBody(int bi) {
    TakeOut(bi);
    PutBack(bi);
}

void PhysicsWorld::Impl::PutBack(int bi) {
    BodyRec& b = bodies[bi];
    // Shape, mass and flags come before the body is added, since Bullet sorts bodies into static
    // and moving ones as they enter.
    RebuildBody(bi);
    ApplyBodyFlags(b);
    if (b.enabled) {
        world->addRigidBody(b.rb.get(), -1, -1);
        b.present = true;
    }
    // RebuildBody passes over triggers, so their own objects are placed here. Joints come last,
    // when the body is in place.
    for (int ci : b.colliders)
        if (colliders[ci].trigger) PlaceOwnObject(ci);
    for (int ji : b.joints) PlaceJoint(ji);
}

void PhysicsWorld::Impl::RefreshCollider(int ci) {
    ColliderRec& c = colliders[ci];
    if (c.body >= 0)
        RefreshBody(c.body);
    else
        PlaceOwnObject(ci);
}

void PhysicsWorld::Impl::RefreshAll() {
    // Slots can be empty, hence the alive test. Refreshing a body also covers its colliders, which
    // leaves only static ones for the second loop.
    for (int bi = 0; bi < bodies.size(); ++bi)
        if (bodies.IsAlive(bi)) RefreshBody(bi);
    for (int ci = 0; ci < colliders.size(); ++ci)
        if (colliders.IsAlive(ci) && colliders[ci].body < 0) PlaceOwnObject(ci);
}

void PhysicsWorld::Impl::ForgetContacts(const ColliderRec& c) {
    // Matched by serial; the slots `a` and `b` serve only to reach the collider.
    auto involves = [&](const Pair& p) { return p.lo == c.serial || p.hi == c.serial; };
    toWake.clear();
    for (const Pair& p : touching) {
        if (!involves(p)) continue;
        int other = p.lo == c.serial ? p.b : p.a;
        // A body resting on this collider must wake, or it would stay in place with its support
        // gone.
        if (InRestingBody(other)) toWake.push_back(colliders[other].body);
    }
    touching.erase(std::remove_if(touching.begin(), touching.end(), involves), touching.end());
    // Left until the pairs are erased, because waking takes bodies out of the world and puts them
    // back. A body listed twice does no harm: Wake returns at once if it is not resting.
    for (int bi : toWake) Wake(bi);
}

void PhysicsWorld::Impl::Rest(int bi) {
    BodyRec& b = bodies[bi];
    if (b.resting || b.kinematic || !b.enabled) return;
    b.rb->setLinearVelocity(btVector3(0, 0, 0));
    b.rb->setAngularVelocity(btVector3(0, 0, 0));
    b.rb->clearForces();
    // Set before the refresh, which reads it to give the body zero mass and the kinematic flag.
    b.resting = true;
    RefreshBody(bi);  // out and back in, so that the pair filter drops its pairs with the resting
}

void PhysicsWorld::Impl::Wake(int first) {
    if (!bodies[first].resting) return;
    waking.clear();
    waking.push_back(first);
    // Waking spreads through joints: with A-B-C linked and all resting, waking A wakes B and then
    // C. Otherwise a woken body would be tied to one that cannot move.
    while (!waking.empty()) {
        int bi = waking.back();
        waking.pop_back();
        BodyRec& b = bodies[bi];
        // A body reached through two joints can be listed twice; the second turn ends here.
        if (!b.resting) continue;
        // Cleared before the refresh so that the body gets its mass back.
        b.resting = false;
        RefreshBody(bi);
        b.rb->activate(true);
        for (int ji : b.joints) {
            int other = joints[ji].bodyA == bi ? joints[ji].bodyB : joints[ji].bodyA;
            // A negative index means there is no second body to wake.
            if (other >= 0 && bodies[other].resting) waking.push_back(other);
        }
    }
}

bool PhysicsWorld::Impl::Strikes(const btCollisionObject* self, const btCollisionObject* other) const {
    // A static collider or a trigger does not count as a strike.
    if (other->getUserIndex() >= 0) return false;
    int bi = other->getUserIndex2();
    const BodyRec& b = bodies[bi];
    if (b.resting || !b.rb->isActive()) return false;
    const btRigidBody& resting = *bodies[self->getUserIndex2()].rb;
    float lin = resting.getLinearSleepingThreshold(), ang = resting.getAngularSleepingThreshold();
    float speed2 = b.rb->getLinearVelocity().length2(), spin2 = b.rb->getAngularVelocity().length2();
    // The higher of the current and the recorded motion counts, so a body that has slowed since
    // the record still strikes. With a threshold of 0.8, a speed of 0.6 now but 2 before passes,
    // as 4 > 0.64. Bodies newer than the record may have no entry, hence the size check.
    if (static_cast<size_t>(bi) < before.size() && before[bi].awake) {
        speed2 = std::max(speed2, before[bi].speed2);
        spin2 = std::max(spin2, before[bi].spin2);
    }
    return speed2 > lin * lin || spin2 > ang * ang;
}

// ---- Bodies

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    Pose pose = CleanPose(desc.pose, "CreateBody");
    int bi = _impl->bodies.Emplace();
    BodyRec& b = _impl->bodies[bi];
    b.pose = pose;
    // Written so that NaN fails the test as well as zero and negatives.
    b.mass = desc.mass > 0 && Finite(desc.mass) ? desc.mass : 1e-7f;
    if (!(desc.mass > 0 && Finite(desc.mass)))
        Log::Warning("PhysicsWorld::CreateBody: the mass must be above 0, using 1e-7");
    b.kinematic = desc.isKinematic;
    b.useGravity = desc.useGravity;
    b.detect = desc.detectCollisions;
    b.enabled = desc.enabled;
    b.owner = desc.owner;
    // Built without Bullet's tree over the children.
    b.compound = std::make_unique<btCompoundShape>(false, 0);
    // The inertia given here is only a start; RefreshBody below sets the one that fits the mass
    // and colliders.
    btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, b.compound.get(),
                                                  btVector3(0.1f, 0.1f, 0.1f));
    info.m_friction = kPairFriction;
    info.m_restitution = 0;
    info.m_linearDamping = Mathf::Clamp01(desc.linearDamping);
    info.m_angularDamping = Mathf::Clamp01(desc.angularDamping);
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserIndex(-1);
    b.rb->setUserIndex2(bi);
    // Gravity is ours (per body); gyroscopic terms are left out, as most game engines do: they cost
    // a share of every step and ragdolls do not need them.
    b.rb->setFlags((b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY) & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    // Nothing is in the world yet, so taking out finds nothing and putting back makes the first
    // entry.
    _impl->RefreshBody(bi);
    return _impl->BodyIdOf(bi);
}

void PhysicsWorld::DestroyBody(BodyId id) {
    BodyRec& b = _impl->Body(id, "DestroyBody");
    int bi = static_cast<int>(id.index);
    while (!b.joints.empty()) _impl->DestroyJointAt(b.joints.back());
    if (b.present) _impl->world->removeRigidBody(b.rb.get());
    b.present = false;
    // The list is moved out because each collider now outlives its link to the body and is placed
    // on its own.
    std::vector<int> left = std::move(b.colliders);
    b.colliders.clear();
    b.children.clear();
    for (int ci : left) {
        ColliderRec& c = _impl->colliders[ci];
        _impl->RemoveObject(c);
        // The collider stays where it is as a static one, so its world pose becomes its local
        // pose. The body index must be cleared before PlaceOwnObject, which decides by it.
        c.local = c.world;
        c.body = -1;
        c.object.reset();
        _impl->PlaceOwnObject(ci);
    }
    while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(0);
    // The Bullet body points at the compound, so it goes first.
    b.rb.reset();
    b.compound.reset();
    _impl->bodies.Free(bi);
}

bool PhysicsWorld::IsValid(BodyId id) const {
    return _impl->bodies.Live(id);
}

Rigidbody* PhysicsWorld::Owner(BodyId id) const {
    return _impl->Body(id, "Owner").owner;
}
bool PhysicsWorld::IsEnabled(BodyId id) const {
    return _impl->Body(id, "IsEnabled").enabled;
}

void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
    BodyRec& b = _impl->Body(id, "SetEnabled");
    if (b.enabled == enabled) return;
    b.enabled = enabled;
    // A body switched off while resting comes back awake.
    b.resting = false;
    // Dropping the contacts also wakes bodies that rested on this one.
    if (!enabled)
        for (int ci : b.colliders) _impl->ForgetContacts(_impl->colliders[ci]);
    _impl->RefreshBody(static_cast<int>(id.index));
    if (enabled) b.rb->activate(true);
}

Pose PhysicsWorld::GetPose(BodyId id) const {
    return _impl->Body(id, "GetPose").pose;
}

void PhysicsWorld::SetPose(BodyId id, Pose pose) {
    BodyRec& b = _impl->Body(id, "SetPose");
    b.pose = CleanPose(pose, "SetPose");
    // The new pose is stored first, so a resting body re-enters the world already there. Bodies
    // jointed to it wake too.
    _impl->Wake(static_cast<int>(id.index));
    _impl->SetRigidTransform(b, false);
    if (!b.kinematic) b.rb->activate(true);
}

void PhysicsWorld::MoveKinematic(BodyId id, Pose pose) {
    BodyRec& b = _impl->Body(id, "MoveKinematic");
    if (!b.kinematic) {
        Log::Warning("PhysicsWorld::MoveKinematic: the body is not kinematic; teleporting it instead");
        SetPose(id, pose);
        return;
    }
    b.pose = CleanPose(pose, "MoveKinematic");
    // Keeping the interpolation transform lets Bullet see a movement, so the body carries and
    // pushes what it touches.
    _impl->SetRigidTransform(b, true);
}

Vector3 PhysicsWorld::GetVelocity(BodyId id) const {
    return FromBt(_impl->Body(id, "GetVelocity").rb->getLinearVelocity());
}

namespace {
// One NaN handed to the solver would spread to whatever the body touches, so such input is dropped
// with a warning.
bool CheckFinite(Vector3 v, const char* what) {
    if (Finite(v)) return true;
    Log::Warning(std::string("PhysicsWorld::") + what + ": ignored a vector that is not finite");
    return false;
}
}  // namespace

void PhysicsWorld::SetVelocity(BodyId id, Vector3 velocity) {
    BodyRec& b = _impl->Body(id, "SetVelocity");
    // Kinematic bodies ignore velocities without a warning; their motion comes from MoveKinematic.
    if (b.kinematic || !CheckFinite(velocity, "SetVelocity")) return;
    _impl->Wake(static_cast<int>(id.index));
    b.rb->setLinearVelocity(ToBt(velocity));
    b.rb->activate(true);
}

Vector3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
    return FromBt(_impl->Body(id, "GetAngularVelocity").rb->getAngularVelocity());
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vector3 angularVelocity) {
    BodyRec& b = _impl->Body(id, "SetAngularVelocity");
    if (b.kinematic || !CheckFinite(angularVelocity, "SetAngularVelocity")) return;
    _impl->Wake(static_cast<int>(id.index));
    b.rb->setAngularVelocity(ToBt(angularVelocity));
    b.rb->activate(true);
}

float PhysicsWorld::GetMass(BodyId id) const {
    return _impl->Body(id, "GetMass").mass;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyRec& b = _impl->Body(id, "SetMass");
    if (!(mass > 0) || !Finite(mass)) {
        Log::Warning("PhysicsWorld::SetMass: the mass must be above 0, using 1e-7");
        mass = 1e-7f;
    }
    b.mass = mass;
    // The inertia scales along: 0.4 per kilogram at mass 5 gives 2. A resting body stays at rest
    // and takes the new mass when it wakes.
    _impl->ApplyMassProps(b);
}

Vector3 PhysicsWorld::GetWorldCenterOfMass(BodyId id) const {
    const BodyRec& b = _impl->Body(id, "GetWorldCenterOfMass");
    return b.pose.position + b.pose.rotation * b.com;
}

bool PhysicsWorld::IsKinematic(BodyId id) const {
    return _impl->Body(id, "IsKinematic").kinematic;
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
    BodyRec& b = _impl->Body(id, "SetKinematic");
    if (b.kinematic == kinematic) return;
    b.kinematic = kinematic;
    b.resting = false;
    // Clears what the body had as a dynamic one, so that it does not carry on with the old motion.
    if (kinematic) {
        b.rb->setLinearVelocity(btVector3(0, 0, 0));
        b.rb->setAngularVelocity(btVector3(0, 0, 0));
    }
    _impl->RefreshBody(static_cast<int>(id.index));
    _impl->SetRigidTransform(b, false);
}

bool PhysicsWorld::GetUseGravity(BodyId id) const {
    return _impl->Body(id, "GetUseGravity").useGravity;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    BodyRec& b = _impl->Body(id, "SetUseGravity");
    b.useGravity = useGravity;
    _impl->ApplyGravity(b);
    // A body at rest or asleep would otherwise hang in place after gravity is switched on.
    _impl->Wake(static_cast<int>(id.index));
    b.rb->activate(true);
}

bool PhysicsWorld::GetDetectCollisions(BodyId id) const {
    return _impl->Body(id, "GetDetectCollisions").detect;
}

void PhysicsWorld::SetDetectCollisions(BodyId id, bool detect) {
    BodyRec& b = _impl->Body(id, "SetDetectCollisions");
    if (b.detect == detect) return;
    b.detect = detect;
    // Out and back in, so that pairs made under the old setting are dropped.
    _impl->RefreshBody(static_cast<int>(id.index));
}

void PhysicsWorld::SetDamping(BodyId id, float linear, float angular) {
    _impl->Body(id, "SetDamping").rb->setDamping(Mathf::Clamp01(linear), Mathf::Clamp01(angular));
}

// Besides deciding when Bullet lets the body sleep, these thresholds set how fast another body
// must move to count in Strikes when this one rests. Negative values become 0.
void PhysicsWorld::SetSleepThresholds(BodyId id, float linear, float angular) {
    _impl->Body(id, "SetSleepThresholds")
        .rb->setSleepingThresholds(std::max(linear, 0.0f), std::max(angular, 0.0f));
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    const BodyRec& b = _impl->Body(id, "IsSleeping");
    // Resting counts as sleeping; a kinematic body never does.
    return !b.kinematic && (b.resting || b.rb->getActivationState() == ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(BodyId id) {
    BodyRec& b = _impl->Body(id, "WakeUp");
    _impl->Wake(static_cast<int>(id.index));
    b.rb->activate(true);
}

void PhysicsWorld::PutToRest(BodyId id) {
    // Only checks the handle.
    _impl->Body(id, "PutToRest");
    _impl->Rest(static_cast<int>(id.index));
}

namespace {
// Inertia tensor times a vector, in world space.
btVector3 TimesInertia(const btRigidBody& rb, const btVector3& v) {
    const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
    // A vector times a rotation matrix applies the inverse rotation.
    btVector3 local = v * basis;  // into the body's axes
    btVector3 inv = rb.getInvInertiaDiagLocal();
    // An inverse of 0 marks an axis that cannot turn; it yields 0 instead of a division by zero.
    for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
    return basis * local;
}
}  // namespace

void PhysicsWorld::AddForce(BodyId id, Vector3 force, ForceMode mode) {
    BodyRec& b = _impl->Body(id, "AddForce");
    if (b.kinematic || !CheckFinite(force, "AddForce")) return;
    btVector3 f = ToBt(force);
    // Must come first: a resting body has no inverse mass, and an impulse on it would be lost.
    _impl->Wake(static_cast<int>(id.index));
    b.rb->activate(true);
    // Forces add up until the next step, impulses change the velocity at once. Acceleration and
    // VelocityChange multiply by the mass so that it cancels: at mass 4 an Impulse of 8 gives 2
    // m/s, a VelocityChange of 8 gives 8 m/s.
    switch (mode) {
        case ForceMode::Force:
            b.rb->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            b.rb->applyCentralForce(f * b.mass);
            break;
        case ForceMode::Impulse:
            b.rb->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b.rb->applyCentralImpulse(f * b.mass);
            break;
    }
}

void PhysicsWorld::AddRelativeForce(BodyId id, Vector3 localForce, ForceMode mode) {
    AddForce(id, _impl->Body(id, "AddRelativeForce").pose.rotation * localForce, mode);
}

void PhysicsWorld::AddForceAtPosition(BodyId id, Vector3 force, Vector3 worldPosition, ForceMode mode) {
    BodyRec& b = _impl->Body(id, "AddForceAtPosition");
    if (b.kinematic || !CheckFinite(force, "AddForceAtPosition") ||
        !CheckFinite(worldPosition, "AddForceAtPosition"))
        return;
    _impl->Wake(static_cast<int>(id.index));
    btVector3 f = ToBt(force);
    // Measured from the centre of mass, not the object's origin; a force through the centre causes
    // no spin.
    btVector3 arm = ToBt(worldPosition) - b.rb->getCenterOfMassPosition();
    b.rb->activate(true);
    switch (mode) {
        case ForceMode::Force:
            b.rb->applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            b.rb->applyForce(f * b.mass, arm);
            break;
        case ForceMode::Impulse:
            b.rb->applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            b.rb->applyImpulse(f * b.mass, arm);
            break;
    }
}

void PhysicsWorld::AddTorque(BodyId id, Vector3 torque, ForceMode mode) {
    BodyRec& b = _impl->Body(id, "AddTorque");
    if (b.kinematic || !CheckFinite(torque, "AddTorque")) return;
    btVector3 t = ToBt(torque);
    _impl->Wake(static_cast<int>(id.index));
    b.rb->activate(true);
    switch (mode) {
        case ForceMode::Force:
            b.rb->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Multiplying by the inertia cancels the body's mass and shape, as the mass does for
            // forces. It needs the body awake, since a resting one has zero inverse inertia and
            // would give no torque.
            b.rb->applyTorque(TimesInertia(*b.rb, t));
            break;
        case ForceMode::Impulse:
            b.rb->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b.rb->applyTorqueImpulse(TimesInertia(*b.rb, t));
            break;
    }
}

void PhysicsWorld::AddRelativeTorque(BodyId id, Vector3 localTorque, ForceMode mode) {
    AddTorque(id, _impl->Body(id, "AddRelativeTorque").pose.rotation * localTorque, mode);
}

}  // namespace Engine
