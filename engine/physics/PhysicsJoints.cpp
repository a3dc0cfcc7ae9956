// The physics world's joints between bodies (ragdoll limbs).

#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

// Takes the constraint out of Bullet but keeps the record, so PlaceJoint can add it again later.
// The present flag makes a repeated call harmless.
void PhysicsWorld::Impl::RemoveJoint(int ji) {
    JointRec& j = joints[ji];
    if (j.present) world->removeConstraint(j.constraint.get());
    j.present = false;
}

void PhysicsWorld::Impl::PlaceJoint(int ji) {
    JointRec& j = joints[ji];
    if (j.present) return;
    // While either body is out of the world the joint stays out too, and PlaceJoint has to be
    // called again once both are in.
    bool ready = bodies[j.bodyA].present && (j.bodyB < 0 || bodies[j.bodyB].present);
    if (!ready) return;
    // Stored frames are relative to the body's pose, but Bullet measures from the centre of mass.
    // With com (0,1,0), an anchor at height 3 becomes height 2. The shift is worked out at each
    // placing, so it follows a changed com. Without a second body the frame is already in world
    // space and stays as it is.
    auto toCom = [&](int bi, const btTransform& f) {
        return bi < 0 ? f : btTransform(btMatrix3x3::getIdentity(), ToBt(-bodies[bi].com)) * f;
    };
    btTransform fa = toCom(j.bodyA, j.frameA), fb = toCom(j.bodyB, j.frameB);
    if (j.type == JointType::ConeTwist)
        static_cast<btConeTwistConstraint*>(j.constraint.get())->setFrames(fa, fb);
    else
        static_cast<btHingeConstraint*>(j.constraint.get())->setFrames(fa, fb);
    // A stiffer pull back onto the anchor than contacts get: ragdoll limbs stay on their sockets
    // under blows without paying for more solver iterations.
    if (j.type == JointType::ConeTwist)
        for (int axis = 0; axis < 3; ++axis) j.constraint->setParam(BT_CONSTRAINT_ERP, kJointErp, axis);
    else
        j.constraint->setParam(BT_CONSTRAINT_ERP, kJointErp, -1);
    world->addConstraint(j.constraint.get(), j.disableCollision);
    // Linked counts only present joints, so from here on ShouldPair refuses the two bodies if
    // collision is disabled.
    j.present = true;
    if (!j.disableCollision || j.bodyB < 0) return;
    // Pairs the two bodies already have would otherwise stay until they part.
    ForEachObject(bodies[j.bodyA], [&](btCollisionObject* a) {
        ForEachObject(bodies[j.bodyB], [&](btCollisionObject* b) {
            world->getPairCache()->removeOverlappingPair(a->getBroadphaseHandle(), b->getBroadphaseHandle(),
                                                         dispatcher.get());
        });
    });
}

// The constraint leaves the world before it is destroyed, since Bullet holds only a raw pointer to
// it. The index is taken off both bodies' lists before the slot is freed for reuse.
void PhysicsWorld::Impl::DestroyJointAt(int ji) {
    JointRec& j = joints[ji];
    RemoveJoint(ji);
    for (int bi : {j.bodyA, j.bodyB}) {
        if (bi < 0) continue;
        auto& list = bodies[bi].joints;
        list.erase(std::remove(list.begin(), list.end(), ji), list.end());
    }
    j.constraint.reset();
    joints.Free(ji);
}

// ---- Joints

JointId PhysicsWorld::CreateJoint(const JointDesc& desc) {
    BodyRec& a = _impl->Body(desc.body, "CreateJoint");
    // A null b means the joint ties the body to a fixed place in the world.
    BodyRec* b = desc.connectedBody.IsValid() ? &_impl->Body(desc.connectedBody, "CreateJoint") : nullptr;
    if (b == &a) throw ArgumentError("PhysicsWorld::CreateJoint: a body cannot be joined to itself");
    if (!Finite(desc.anchor) || !Finite(desc.axis) || !Finite(desc.swingAxis))
        throw ArgumentError("PhysicsWorld::CreateJoint: the anchor and axes must be finite");

    // The joint frame in the body's own frame. Cone-twist: x is the twist axis, z the first swing
    // axis. Hinge: z is the hinge axis.
    Vector3 axis = desc.axis.normalized();
    if (axis.sqrMagnitude() == 0) axis = Vector3::right();
    // Removes the part of swingAxis that lies along the axis. For axis (1,0,0) and swingAxis
    // (1,1,0), (0,1,0) remains.
    Vector3 other = desc.swingAxis - axis * Vector3::Dot(desc.swingAxis, axis);
    if (other.sqrMagnitude() < 1e-8f) {
        // The two axes were parallel or swingAxis was zero, so a perpendicular is made up. A
        // nearly vertical axis is crossed with right instead of up, because its cross product with
        // up would almost vanish.
        other = Vector3::Cross(axis, std::fabs(axis.y) < 0.9f ? Vector3::up() : Vector3::right());
    }
    other = other.normalized();
    btMatrix3x3 basis;
    float rad = Mathf::Deg2Rad;
    float low = desc.lowTwistLimit * rad, high = desc.highTwistLimit * rad;
    // Limits given the wrong way round are exchanged: 30 and -10 become -10 to 30.
    if (low > high) std::swap(low, high);
    if (desc.type == JointType::ConeTwist) {
        Vector3 x = axis, z = other, y = Vector3::Cross(z, x);
        // setValue takes rows, so x, y and z end up as the columns of the basis. Taking y as z
        // cross x keeps it right-handed.
        basis.setValue(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    } else {
        Vector3 z = axis, x = other, y = Vector3::Cross(z, x);
        basis.setValue(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    }
    btTransform frameA(basis, ToBt(desc.anchor));
    btTransform worldFrame = ToBt(a.pose) * frameA;

    int ji = _impl->joints.Emplace();
    JointRec& j = _impl->joints[ji];
    j.type = desc.type;
    j.bodyA = static_cast<int>(desc.body.index);
    j.bodyB = b ? static_cast<int>(desc.connectedBody.index) : -1;
    j.disableCollision = !desc.enableCollision;
    j.frameA = frameA;
    // The second frame is derived from where the bodies are now, so their current relative pose
    // becomes the joint's zero position. Without a second body it is the world frame itself, as
    // Bullet's fixed body sits at the origin.
    j.frameB = b ? ToBt(b->pose).inverse() * worldFrame : worldFrame;
    btRigidBody& rbB = b ? *b->rb : btTypedConstraint::getFixedBody();
    if (desc.type == JointType::ConeTwist) {
        // Bullet's twist limit is symmetric; an uneven range is centred by turning the frame on the
        // connected side by the range's middle.
        float mid = 0.5f * (low + high), span = 0.5f * (high - low);
        // For limits -20 and 60 the middle is 20 and the span 40: turning the frame by 20 makes a
        // symmetric 40 each way cover the wanted range.
        j.frameB.setBasis(j.frameB.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), mid)));
        auto c = std::make_unique<btConeTwistConstraint>(*a.rb, rbB, j.frameA, j.frameB);
        // Negative swing limits are treated as 0.
        c->setLimit(std::max(0.0f, desc.swing1Limit) * rad, std::max(0.0f, desc.swing2Limit) * rad, span);
        j.constraint = std::move(c);
    } else {
        auto c = std::make_unique<btHingeConstraint>(*a.rb, rbB, j.frameA, j.frameB);
        c->setLimit(low, high);
        j.constraint = std::move(c);
    }
    a.joints.push_back(ji);
    if (b) b->joints.push_back(ji);
    // The constraint was built with frames relative to the poses; PlaceJoint replaces them with
    // centre of mass frames before adding it. If a body is not in the world yet, the joint is
    // still created and its id returned.
    _impl->PlaceJoint(ji);
    return _impl->joints.IdOf(ji);
}

void PhysicsWorld::DestroyJoint(JointId id) {
    // A stale id is stopped here, because DestroyJointAt takes a bare index and could otherwise
    // hit a newer joint in the same slot.
    if (!IsValid(id)) throw MissingObjectError("PhysicsWorld::DestroyJoint: the joint was destroyed");
    _impl->DestroyJointAt(static_cast<int>(id.index));
}

bool PhysicsWorld::IsValid(JointId id) const {
    return _impl->joints.Live(id);
}

}  // namespace Engine
