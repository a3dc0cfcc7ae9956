/*
 * Gives the physics tests a fixed time step and one-call helpers for static colliders, bodies with
 * one collider and a flat ground mesh.
 */
#pragma once
// Small scene builders shared by the physics tests.

#include <memory>

#include "engine/physics/PhysicsWorld.h"

namespace PhysicsTest {

using namespace Engine;

inline constexpr float kDt = 0.02f;

inline void Simulate(PhysicsWorld& w, float seconds) {
    // Adding 0.5 rounds to the nearest whole number of steps; plain truncation could lose one when
    // the division lands just below it.
    for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) w.Step(kDt);
}

inline ColliderId AddStatic(PhysicsWorld& w, ShapeDesc shape, Vector3 at, int layer = 0, bool trigger = false,
                            Quaternion rotation = {}) {
    ColliderDesc d;
    d.shape = std::move(shape);
    d.pose = {at, rotation};
    d.layer = layer;
    d.isTrigger = trigger;
    return w.CreateCollider(d);
}

struct Body {
    BodyId body;
    ColliderId collider;
};

inline Body AddBody(PhysicsWorld& w, ShapeDesc shape, Vector3 at, float mass = 1, int layer = 0,
                    Quaternion rotation = {}) {
    BodyDesc bd;
    bd.pose = {at, rotation};
    bd.mass = mass;
    BodyId b = w.CreateBody(bd);
    ColliderDesc cd;
    cd.shape = std::move(shape);
    cd.body = b;
    cd.layer = layer;
    return {b, w.CreateCollider(cd)};
}

inline std::shared_ptr<TriangleMesh> GroundMesh(float half, float y) {
    auto m = std::make_shared<TriangleMesh>();
    m->vertices = {{-half, y, -half}, {half, y, -half}, {half, y, half}, {-half, y, half}};
    // Both triangles are wound so that their right-hand normals point up, toward +y.
    m->indices = {0, 2, 1, 0, 3, 2};
    return m;
}

}  // namespace PhysicsTest
