// The physics world's colliders: creation, shape, layer, trigger and pose.

#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

// ---- Colliders

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc) {
    // Everything up to the mesh and plane test runs before Emplace, so a description rejected
    // there leaves no half-filled slot.
    CheckLayer(desc.layer, "CreateCollider");
    ShapeDesc shape = CleanShape(desc.shape);
    Pose pose = CleanPose(desc.pose, "CreateCollider");
    int body = -1;
    if (desc.body.IsValid()) {
        _impl->Body(desc.body, "CreateCollider");
        if (shape.type == ShapeType::Mesh || shape.type == ShapeType::Plane)
            throw ArgumentError(
                "PhysicsWorld::CreateCollider: mesh and plane colliders cannot belong to a body");
        body = static_cast<int>(desc.body.index);
    }
    int ci = _impl->colliders.Emplace();
    ColliderRec& c = _impl->colliders[ci];
    c.serial = _impl->nextSerial++;
    // A nonzero id from the description decides the order; otherwise the fresh serial does. With
    // id 0 and serial 7, order becomes 7.
    c.order = desc.id ? desc.id : c.serial;
    c.shape = shape;
    c.solid = SolidOf(shape);
    c.btShape = MakeShape(shape, c.mesh);
    // ChildPairFilter gets only bare Bullet shapes and finds the world and the collider record
    // through these two fields. Each newly made shape needs them set again, as SetShape does.
    c.btShape->setUserPointer(_impl.get());
    c.btShape->setUserIndex(ci);
    c.body = body;
    c.local = pose;
    c.layer = desc.layer;
    c.trigger = desc.isTrigger;
    c.enabled = desc.enabled;
    c.owner = desc.owner;
    _impl->found.reserve(_impl->colliders.size());
    // The index joins the body's list before RefreshBody, so the refresh already sees the new
    // collider. A collider without a body is placed as an object of its own.
    if (body >= 0) {
        _impl->bodies[body].colliders.push_back(ci);
        _impl->RefreshBody(body);
    } else {
        _impl->PlaceOwnObject(ci);
    }
    return _impl->IdOf(ci);
}

// Contacts and the Bullet object go first, while the record is still whole. The index then leaves
// the body's list before RefreshBody, and the slot is freed last, so no list still names it when
// it can be reused.
void PhysicsWorld::DestroyCollider(ColliderId id) {
    ColliderRec& c = _impl->Col(id, "DestroyCollider");
    int ci = static_cast<int>(id.index);
    _impl->ForgetContacts(c);
    _impl->RemoveObject(c);
    int body = c.body;
    if (body >= 0) {
        auto& list = _impl->bodies[body].colliders;
        list.erase(std::remove(list.begin(), list.end(), ci), list.end());
        _impl->RefreshBody(body);
    }
    // Users are released before what they use: a Bullet collision object holds a raw pointer to
    // its shape, and a mesh shape one to its triangle data.
    c.object.reset();
    c.btShape.reset();
    c.mesh.reset();
    c.shape = ShapeDesc{};
    _impl->colliders.Free(ci);
}

bool PhysicsWorld::IsValid(ColliderId id) const {
    return _impl->colliders.Live(id);
}

Collider* PhysicsWorld::Owner(ColliderId id) const {
    return _impl->Col(id, "Owner").owner;
}
BodyId PhysicsWorld::GetBody(ColliderId id) const {
    return _impl->BodyIdOf(_impl->Col(id, "GetBody").body);
}
bool PhysicsWorld::IsEnabled(ColliderId id) const {
    return _impl->Col(id, "IsEnabled").enabled;
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    ColliderRec& c = _impl->Col(id, "SetEnabled");
    // Setting the present value again changes nothing, so contacts already known are kept.
    if (c.enabled == enabled) return;
    c.enabled = enabled;
    if (!enabled) _impl->ForgetContacts(c);
    _impl->RefreshCollider(static_cast<int>(id.index));
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    return _impl->Col(id, "IsTrigger").trigger;
}

// Whether a pair counts as a trigger or a collision is fixed when its enter event is made, so the
// old contacts are forgotten. The Bullet object is discarded as well, and RefreshCollider starts
// without one.
void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
    ColliderRec& c = _impl->Col(id, "SetTrigger");
    if (c.trigger == isTrigger) return;
    c.trigger = isTrigger;
    _impl->ForgetContacts(c);
    _impl->RemoveObject(c);
    c.object.reset();
    _impl->RefreshCollider(static_cast<int>(id.index));
}

int PhysicsWorld::GetLayer(ColliderId id) const {
    return _impl->Col(id, "GetLayer").layer;
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    // The layer later becomes a shift count in `1u << layer`, and LayersMeet walks bits 0 to 31,
    // so a value outside that range must not reach the record.
    CheckLayer(layer, "SetLayer");
    ColliderRec& c = _impl->Col(id, "SetLayer");
    if (c.layer == layer) return;
    c.layer = layer;
    _impl->RefreshCollider(static_cast<int>(id.index));
}

Pose PhysicsWorld::GetLocalPose(ColliderId id) const {
    return _impl->Col(id, "GetLocalPose").local;
}

void PhysicsWorld::SetLocalPose(ColliderId id, Pose pose) {
    ColliderRec& c = _impl->Col(id, "SetLocalPose");
    c.local = CleanPose(pose, "SetLocalPose");
    // A solid collider on a body needs the whole body refreshed. A trigger, or a collider without
    // a body, only has its own world pose to update.
    if (c.body >= 0 && !c.trigger)
        _impl->RefreshBody(c.body);  // the compound and the mass properties change
    else
        _impl->UpdateColliderWorld(c);
}

Pose PhysicsWorld::GetWorldPose(ColliderId id) const {
    // This is the stored pose, not one computed on the call; ReadBackBodies brings it up to date
    // for bodies that moved in a step.
    return _impl->Col(id, "GetWorldPose").world;
}

void PhysicsWorld::SetShape(ColliderId id, const ShapeDesc& desc) {
    ColliderRec& c = _impl->Col(id, "SetShape");
    ShapeDesc shape = CleanShape(desc);
    // Tested before anything is changed, so a refused shape leaves the collider as it was.
    if (c.body >= 0 && (shape.type == ShapeType::Mesh || shape.type == ShapeType::Plane))
        throw ArgumentError("PhysicsWorld::SetShape: mesh and plane colliders cannot belong to a body");
    int ci = static_cast<int>(id.index);
    // The body is out of the world while the shape is exchanged, because a Bullet compound holds
    // raw pointers to its child shapes. PutBack below closes the bracket.
    if (c.body >= 0) _impl->TakeOut(c.body);
    _impl->RemoveObject(c);
    c.object.reset();
    c.shape = shape;
    c.solid = SolidOf(shape);
    c.btShape = MakeShape(shape, c.mesh);
    c.btShape->setUserPointer(_impl.get());
    c.btShape->setUserIndex(ci);
    if (c.body >= 0)
        _impl->PutBack(c.body);
    else
        _impl->PlaceOwnObject(ci);
}

}  // namespace Engine
