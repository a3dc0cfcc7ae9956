// The world on Bullet: its settings and its steps. How our objects map onto Bullet is written in
// PhysicsWorldImpl.h.

#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

// Passes the public settings and step calls on to Impl, builds shape descriptions, and runs
// Bullet's constraint pass with a faster search for each island's joints. Changes of gravity and
// of layer rules are applied to existing objects at once, not at the next step. Step wraps one
// Bullet step between noting the awake bodies and reading back poses and events. Within it Bullet
// calls solveConstraints, which sorts the joints and hands them to an IslandSolver; Bullet then
// calls that once per island, and it solves the islands in batches.
ShapeDesc ShapeDesc::Sphere(float radius) {
    ShapeDesc s;
    s.type = ShapeType::Sphere;
    s.radius = radius;
    return s;
}
ShapeDesc ShapeDesc::Box(Vector3 halfExtents) {
    ShapeDesc s;
    s.type = ShapeType::Box;
    s.halfExtents = halfExtents;
    return s;
}
ShapeDesc ShapeDesc::Capsule(float radius, float height, int direction) {
    ShapeDesc s;
    s.type = ShapeType::Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}
ShapeDesc ShapeDesc::Mesh(std::shared_ptr<const TriangleMesh> mesh) {
    ShapeDesc s;
    s.type = ShapeType::Mesh;
    s.mesh = std::move(mesh);
    return s;
}
ShapeDesc ShapeDesc::Plane() {
    ShapeDesc s;
    s.type = ShapeType::Plane;
    return s;
}

PhysicsWorld::PhysicsWorld(const WorldSettings& settings) : _impl(std::make_unique<Impl>(settings)) {}
// Defaulted here because Impl is an incomplete type in the header, and unique_ptr needs the full
// type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

uint64_t PhysicsWorld::BackendAllocations() {
    // The count is shared by all worlds of the process; relaxed order is enough, as no other data
    // is published through it.
    return g_backendAllocations.load(std::memory_order_relaxed);
}

// ---- Settings

Vector3 PhysicsWorld::gravity() const {
    return _impl->gravity;
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    // Checked before anything is stored, so a refused value leaves the old gravity in force.
    if (!Finite(gravity)) throw ArgumentError("PhysicsWorld::SetGravity: the gravity is not finite");
    _impl->gravity = gravity;
    // Bullet's own world gravity stays zero, so a new value has to be given to each live body;
    // slots of destroyed bodies are skipped.
    for (int bi = 0; bi < _impl->bodies.size(); ++bi)
        if (_impl->bodies.IsAlive(bi)) _impl->ApplyGravity(_impl->bodies[bi]);
}

bool PhysicsWorld::queriesHitTriggers() const {
    return _impl->queriesHitTriggers;
}
void PhysicsWorld::SetQueriesHitTriggers(bool value) {
    _impl->queriesHitTriggers = value;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    CheckLayer(a, "IgnoreLayerCollision");
    CheckLayer(b, "IgnoreLayerCollision");
    // Leaves early when nothing changes, which spares the refresh of the whole world below.
    if (GetIgnoreLayerCollision(a, b) == ignore) return;
    // The table is kept symmetric by writing both rows: ignoring layers 2 and 5 clears bit 5 of
    // row 2 and bit 2 of row 5.
    auto set = [&](int row, int col) {
        if (ignore)
            _impl->collidesWith[row] &= ~(1u << col);
        else
            _impl->collidesWith[row] |= 1u << col;
    };
    set(a, b);
    set(b, a);
    // Pairs Bullet already holds were admitted under the old rule and must be filtered again.
    _impl->RefreshAll();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    CheckLayer(a, "GetIgnoreLayerCollision");
    CheckLayer(b, "GetIgnoreLayerCollision");
    // The shift binds tighter than the mask: with row a at 0xFFFFFFDF and b = 5, the lowest bit is
    // 0, so the pair is ignored.
    return (_impl->collidesWith[a] >> b & 1u) == 0;
}

// ---- Simulation

// Solving a step's joints and contacts island by island, as Bullet does, in the same groups and the
// same order. Bullet finds an island's joints by scanning every joint of the world for each island,
// which grows with the square of the number of ragdolls; here one binary search over the joints
// (sorted by island) finds them.
namespace PhysicsWorldDetail {

namespace {

// Bullet gives static and kinematic bodies a negative tag, so a joint to one of them takes its
// island from the other body.
int IslandOf(const btTypedConstraint* c) {
    int tag = c->getRigidBodyA().getIslandTag();
    return tag >= 0 ? tag : c->getRigidBodyB().getIslandTag();
}

struct ByIsland {
    bool operator()(const btTypedConstraint* a, const btTypedConstraint* b) const {
        return IslandOf(a) < IslandOf(b);
    }
};

// Islands are gathered into one solver group until the group holds more than the solver's
// minimum batch of joints and contact manifolds.
class IslandSolver final : public btSimulationIslandManager::IslandCallback {
public:
    // Keeps only pointers and references; `sorted` must be in IslandOf order and outlive this
    // object.
    IslandSolver(btConstraintSolver& solver, btDispatcher& dispatcher, btContactSolverInfo& info,
                 btTypedConstraint** sorted, int count, btIDebugDraw* debugDrawer)
        : _solver(solver),
          _dispatcher(dispatcher),
          _info(info),
          _sorted(sorted),
          _count(count),
          _debugDrawer(debugDrawer) {}

    void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                       int numManifolds, int islandId) override {
        if (islandId < 0) {  // islands not split: everything in one group
            _solver.solveGroup(bodies, numBodies, manifolds, numManifolds, _sorted, _count, _info,
                               _debugDrawer, &_dispatcher);
            return;
        }
        btTypedConstraint** end = _sorted + _count;
        // With joints in islands 0, 0, 3, 3, 3, 7, island 3 gives first = 2, last = 5 and three
        // joints; island 5 stops at the 7 and gives none.
        btTypedConstraint** first = std::lower_bound(
            _sorted, end, islandId, [](const btTypedConstraint* c, int id) { return IslandOf(c) < id; });
        btTypedConstraint** last = first;
        while (last != end && IslandOf(*last) == islandId) ++last;
        int joints = static_cast<int>(last - first);
        if (_info.m_minimumSolverBatchSize <= 1) {
            _solver.solveGroup(bodies, numBodies, manifolds, numManifolds, joints ? first : nullptr, joints,
                               _info, _debugDrawer, &_dispatcher);
            return;
        }
        // The pointers are copied because Bullet reuses its body list for the next island.
        for (int i = 0; i < numBodies; ++i) _bodies.push_back(bodies[i]);
        for (int i = 0; i < numManifolds; ++i) _manifolds.push_back(manifolds[i]);
        for (btTypedConstraint** c = first; c != last; ++c) _joints.push_back(*c);
        // Bodies do not count towards the batch. With a minimum of 128, 100 joints and 28
        // manifolds keep waiting; one more of either solves the group.
        if (_joints.size() + _manifolds.size() > _info.m_minimumSolverBatchSize) Flush();
    }

    // Solves the group gathered so far.
    void Flush() {
        // The group can be empty, and element 0 of an empty array must not be touched, so null is
        // passed instead.
        _solver.solveGroup(_bodies.size() ? &_bodies[0] : nullptr, _bodies.size(),
                           _manifolds.size() ? &_manifolds[0] : nullptr, _manifolds.size(),
                           _joints.size() ? &_joints[0] : nullptr, _joints.size(), _info, _debugDrawer,
                           &_dispatcher);
        // Resizing to 0 keeps the storage for the next group.
        _bodies.resize(0);
        _manifolds.resize(0);
        _joints.resize(0);
    }

private:
    btConstraintSolver& _solver;
    btDispatcher& _dispatcher;
    btContactSolverInfo& _info;
    btTypedConstraint** _sorted;
    int _count;
    btIDebugDraw* _debugDrawer;
    btAlignedObjectArray<btCollisionObject*> _bodies;
    btAlignedObjectArray<btPersistentManifold*> _manifolds;
    btAlignedObjectArray<btTypedConstraint*> _joints;
};

}  // namespace

void DynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    // Sorting works on a copy, so the world's own joint list keeps its order.
    m_sortedConstraints.resize(m_constraints.size());
    for (int i = 0; i < m_constraints.size(); ++i) m_sortedConstraints[i] = m_constraints[i];
    // Bullet's own sort, so that each island's joints come in Bullet's order.
    m_sortedConstraints.quickSort(ByIsland());
    int count = m_sortedConstraints.size();
    IslandSolver islands(*m_constraintSolver, *getDispatcher(), solverInfo,
                         count ? &m_sortedConstraints[0] : nullptr, count, getDebugDrawer());
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
    m_islandManager->buildAndProcessIslands(getDispatcher(), this, &islands);
    // The last islands may not have filled a batch; without this call they would go unsolved in
    // this step.
    islands.Flush();
    m_constraintSolver->allSolved(solverInfo, m_debugDrawer);
}

}  // namespace PhysicsWorldDetail

void PhysicsWorld::Step(float dt) {
    // Written as a negation so that NaN fails too; infinity is caught by Finite.
    if (!(dt > 0) || !Finite(dt)) {
        Log::Warning("PhysicsWorld::Step: the step must be above 0 seconds; nothing was simulated");
        // Otherwise Events would tell the previous step's events a second time.
        _impl->events.clear();
        return;
    }
    _impl->NoteAwakeBodies();
    // Zero substeps makes Bullet advance by exactly dt in one step, with no remainder carried over
    // to the next call.
    _impl->world->stepSimulation(dt, 0, dt);
    _impl->ReadBackBodies();
    _impl->CollectEvents();
}

std::span<const ContactEvent> PhysicsWorld::Events() const {
    // A view of the world's own list, which the next Step overwrites; callers that need the events
    // longer must copy them.
    return _impl->events;
}

}  // namespace Engine
