#include "engine/anim/RagdollPuppet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {
// Angular velocity (rad/s) that turns `from` into `to` in `dt` seconds, the short way round.
Vector3 AngularVelocityBetween(Quaternion from, Quaternion to, float dt) {
    Quaternion d = to * Quaternion::Inverse(from);
    if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
    float w = Mathf::Clamp(d.w, -1.0f, 1.0f);
    float angle = 2.0f * std::acos(w);
    float s = std::sqrt(std::max(0.0f, 1.0f - w * w));
    if (s < 1e-5f || dt <= 0) return Vector3::zero();
    return Vector3(d.x, d.y, d.z) / s * (angle / dt);
}
}  // namespace

RagdollPuppet::~RagdollPuppet() {
    DropJoints();
}

void MuscleCollisionBroadcaster::Hit(float unPin, Vector3 force, Vector3 position) {
    if (RagdollPuppet* p = _puppet.get()) p->Hit(_muscleIndex, unPin, force, position);
}

void RagdollPuppet::AddMuscle(const PuppetMuscle& muscle) {
    _muscles.push_back(muscle);
    _run._prepared = false;
    AttachBroadcaster(_muscles.size() - 1);
    if (Rigidbody* rb = muscle.rigidbody.get()) rb->SetIsKinematic(_mode == PuppetMode::Kinematic);
}

void RagdollPuppet::AttachBroadcaster(size_t i) {
    Rigidbody* rb = _muscles[i].rigidbody.get();
    if (!rb) return;
    auto* b = rb->gameObject()->GetComponent<MuscleCollisionBroadcaster>();
    if (!b) b = rb->gameObject()->AddComponent<MuscleCollisionBroadcaster>();
    b->_puppet = this;
    b->_muscleIndex = static_cast<int>(i);
}

int RagdollPuppet::MuscleIndexOf(const Rigidbody* body) const {
    for (size_t i = 0; i < _muscles.size(); ++i)
        if (body && _muscles[i].rigidbody.get() == body) return static_cast<int>(i);
    return -1;
}

void RagdollPuppet::Awake() {
    // Weapons reach a muscle through the broadcaster on its object.
    for (size_t i = 0; i < _muscles.size(); ++i) AttachBroadcaster(i);
    ApplyKinematic(_mode == PuppetMode::Kinematic);
}

void RagdollPuppet::Start() {
    Prepare();
}

void RagdollPuppet::OnDisable() {
    DropJoints();
}

void RagdollPuppet::Prepare() {
    _run._runtime.assign(_muscles.size(), MuscleRuntime{});
    for (size_t i = 0; i < _muscles.size(); ++i) {
        Rigidbody* rb = _muscles[i].rigidbody.get();
        Transform* bone = _muscles[i].target.get();
        if (!rb || !bone) continue;
        Transform* mt = rb->transform();
        Quaternion inv = Quaternion::Inverse(bone->rotation());
        _run._runtime[i].offsetRot = inv * mt->rotation();
        _run._runtime[i].offsetPos = inv * (mt->position() - bone->position());
    }
    _run._prepared = true;
    CaptureTargets();
}

void RagdollPuppet::CaptureTargets() {
    for (size_t i = 0; i < _muscles.size(); ++i) {
        Transform* bone = _muscles[i].target.get();
        if (!bone) continue;
        Quaternion r = bone->rotation();
        _run._runtime[i].targetRot = r * _run._runtime[i].offsetRot;
        _run._runtime[i].targetPos = bone->position() + r * _run._runtime[i].offsetPos;
    }
}

void RagdollPuppet::DropJoints() {
    if (_run._runtime.empty()) return;
    PhysicsWorld& world = PhysicsScene::World();
    for (auto& r : _run._runtime) {
        if (r.joint.IsValid() && world.IsValid(r.joint)) world.DestroyJoint(r.joint);
        r.joint = {};
        r.jointBody = r.jointParent = {};
    }
}

void RagdollPuppet::EnsureJoints() {
    PhysicsWorld& world = PhysicsScene::World();
    for (size_t i = 0; i < _muscles.size(); ++i) {
        const PuppetMuscle& m = _muscles[i];
        MuscleRuntime& r = _run._runtime[i];
        if (m.parent < 0 || m.parent >= static_cast<int>(_muscles.size()) || m.parent == static_cast<int>(i))
            continue;
        Rigidbody* body = m.rigidbody.get();
        Rigidbody* parent = _muscles[static_cast<size_t>(m.parent)].rigidbody.get();
        if (!body || !parent) continue;
        BodyId a = body->id(), b = parent->id();
        if (!a.IsValid() || !b.IsValid()) continue;  // not in the world (yet)
        if (r.joint.IsValid() && world.IsValid(r.joint) && r.jointBody == a && r.jointParent == b) continue;
        if (r.joint.IsValid() && world.IsValid(r.joint)) world.DestroyJoint(r.joint);
        JointDesc j;
        j.type = JointType::ConeTwist;
        j.body = a;
        j.connectedBody = b;
        j.anchor = Vector3::zero();  // the muscle's own origin, where it hangs from its parent
        j.axis = m.twistAxis.sqrMagnitude() > 0 ? m.twistAxis.normalized() : Vector3::up();
        j.swingAxis = std::fabs(j.axis.x) < 0.9f ? Vector3::Cross(j.axis, Vector3::right()).normalized()
                                                 : Vector3::Cross(j.axis, Vector3::up()).normalized();
        j.lowTwistLimit = m.twistLow;
        j.highTwistLimit = m.twistHigh;
        j.swing1Limit = j.swing2Limit = m.swingLimit;
        r.joint = world.CreateJoint(j);
        r.jointBody = a;
        r.jointParent = b;
    }
}

void RagdollPuppet::SetState(PuppetState state) {
    if (_state == state) return;
    _state = state;
    if (state == PuppetState::Alive) {
        // Getting up from limp: the pins come back over time.
        for (auto& r : _run._runtime) r.pin = 0;
        _run._unbalanced = false;
    }
}

void RagdollPuppet::SetMode(PuppetMode mode) {
    if (_mode == mode) return;
    _mode = mode;
    ApplyKinematic(mode == PuppetMode::Kinematic);
}

namespace {
constexpr float kSleepSpeed = 0.8f, kSleepSpin = 1.0f, kLimpSleepSpeed = 0.8f, kLimpSleepSpin = 6.0f;
// A dead body is put to rest once it has been dead for kRestNotBefore seconds (a fall is over by
// then) and has lain still for kRestAfter, every muscle slow and within kRestDrift metres of where
// it was: a body that still topples speeds up and strays, one that only creeps (capsule limbs roll
// on without rolling friction) stops. How fast a muscle spins does not count: a limb trembling on
// its joint limit spins at ten radians a second for ever and goes nowhere.
constexpr float kRestNotBefore = 2.0f, kRestAfter = 1.0f, kRestDrift = 0.1f;
}  // namespace

// A dead body comes to rest soon and then sleeps, so a floor of fallen enemies costs little: its
// small bones tremble on their joint limits at a few radians a second for ever, too fast for the
// usual sleep threshold, so a limp muscle is dragged and may sleep at a higher speed.
void RagdollPuppet::ApplyLimpDrag(bool limp) {
    constexpr float kLimpDrag = 0.4f, kLimpAngularDrag = 0.9f;
    PhysicsWorld& world = PhysicsScene::World();
    _run._limp = limp;
    _run._stillFor = 0;
    _run._deadFor = 0;
    for (size_t i = 0; i < _muscles.size(); ++i) {
        Rigidbody* rb = _muscles[i].rigidbody.get();
        if (!rb) continue;
        MuscleRuntime& r = _run._runtime[i];
        if (limp) {
            r.drag = rb->drag();
            r.angularDrag = rb->angularDrag();
        }
        rb->SetDrag(limp ? std::max(r.drag, kLimpDrag) : r.drag);
        rb->SetAngularDrag(limp ? std::max(r.angularDrag, kLimpAngularDrag) : r.angularDrag);
        if (rb->id().IsValid())
            world.SetSleepThresholds(rb->id(), limp ? kLimpSleepSpeed : kSleepSpeed,
                                     limp ? kLimpSleepSpin : kSleepSpin);
    }
}

// Bodies sleep only by islands, and a heap of fallen enemies is one island in which some limb always
// trembles: each dead body that has lain still for a while is put to rest on its own. A blow, a push
// or anything moving into it wakes it with its whole skeleton.
void RagdollPuppet::Settle(float dt) {
    _run._deadFor += dt;
    bool still = _run._deadFor >= kRestNotBefore, resting = true;
    for (size_t i = 0; i < _muscles.size(); ++i) {
        Rigidbody* rb = _muscles[i].rigidbody.get();
        if (!rb || !rb->id().IsValid()) continue;
        if (!rb->IsSleeping()) resting = false;
        if (rb->velocity().sqrMagnitude() > kLimpSleepSpeed * kLimpSleepSpeed ||
            (rb->position() - _run._runtime[i].stillAt).sqrMagnitude() > kRestDrift * kRestDrift)
            still = false;
    }
    if (resting || !still) {
        _run._stillFor = 0;
        for (size_t i = 0; i < _muscles.size(); ++i)
            if (Rigidbody* rb = _muscles[i].rigidbody.get()) _run._runtime[i].stillAt = rb->position();
        return;
    }
    _run._stillFor += dt;
    if (_run._stillFor < kRestAfter) return;
    _run._stillFor = 0;
    PhysicsWorld& world = PhysicsScene::World();
    for (const PuppetMuscle& m : _muscles)
        if (Rigidbody* rb = m.rigidbody.get(); rb && rb->id().IsValid()) world.PutToRest(rb->id());
}

void RagdollPuppet::ApplyKinematic(bool kinematic) {
    for (auto& m : _muscles)
        if (Rigidbody* rb = m.rigidbody.get()) {
            rb->SetIsKinematic(kinematic);
            if (kinematic) continue;
            // Leaving kinematic mode: start from rest where the body stands.
            rb->SetVelocity(Vector3::zero());
            rb->SetAngularVelocity(Vector3::zero());
        }
}

void RagdollPuppet::Hit(int i, float unpin, Vector3 force, Vector3 position) {
    if (i < 0 || i >= muscleCount()) return;
    if (_mode == PuppetMode::Kinematic) return;
    if (Rigidbody* rb = _muscles[static_cast<size_t>(i)].rigidbody.get())
        rb->AddForceAtPosition(force, position, ForceMode::Force);
    if (_state != PuppetState::Alive || _run._unbalanced) return;
    if (!_run._prepared) Prepare();
    float loss = unpin * _unpinPerUnit;
    auto lower = [&](int k, float amount) {
        if (k < 0 || k >= muscleCount()) return;
        float& p = _run._runtime[static_cast<size_t>(k)].pin;
        p = std::max(0.0f, p - amount);
    };
    lower(i, loss);
    lower(_muscles[static_cast<size_t>(i)].parent, loss * 0.5f);
    for (int k = 0; k < muscleCount(); ++k)
        if (_muscles[static_cast<size_t>(k)].parent == i) lower(k, loss * 0.5f);
    float mean = 0;
    for (auto& r : _run._runtime) mean += r.pin;
    mean /= static_cast<float>(_run._runtime.size());
    if (mean < _loseBalanceAt) {
        _run._unbalanced = true;
        _run._downTimer = _getUpDelay;
        for (auto& r : _run._runtime) r.pin = 0;
        _run._loseBalance.OnNext(Unit{});
    }
}

void RagdollPuppet::Balance(float dt) {
    if (_run._unbalanced) {
        _run._downTimer -= dt;
        if (_run._downTimer > 0) return;
        _run._unbalanced = false;
        _run._regainBalance.OnNext(Unit{});
    }
    for (auto& r : _run._runtime) r.pin = std::min(1.0f, r.pin + _regainPinSpeed * dt);
}

void RagdollPuppet::Pin(float dt) {
    for (size_t i = 0; i < _muscles.size(); ++i) {
        const PuppetMuscle& m = _muscles[i];
        Rigidbody* rb = m.rigidbody.get();
        if (!rb || !m.target) continue;
        const MuscleRuntime& r = _run._runtime[i];
        float pin = Mathf::Clamp01(_pinWeight * m.pinWeight * r.pin);
        float k = _pinSpring * pin;
        Vector3 v = rb->velocity();
        Vector3 wantV = Vector3::ClampMagnitude((r.targetPos - rb->position()) / dt, _maxPinSpeed);
        rb->SetVelocity(v + (wantV - v) * k);
        float kr = _muscleSpring * Mathf::Clamp01(_pinWeight * m.pinWeight) * std::max(0.3f, r.pin);
        Vector3 w = rb->angularVelocity();
        Vector3 wantW = AngularVelocityBetween(rb->rotation(), r.targetRot, dt);
        rb->SetAngularVelocity(w + (wantW - w) * kr);
    }
}

void RagdollPuppet::FixedUpdate() {
    if (!_run._prepared) Prepare();
    float dt = Clock::Main().fixedDeltaTime();
    if (_mode == PuppetMode::Kinematic) {
        // Kinematic bodies follow their transforms to the animated pose at the coming step.
        for (size_t i = 0; i < _muscles.size(); ++i)
            if (Rigidbody* rb = _muscles[i].rigidbody.get())
                rb->transform()->SetPositionAndRotation(_run._runtime[i].targetPos,
                                                        _run._runtime[i].targetRot);
        return;
    }
    EnsureJoints();
    if ((_state == PuppetState::Dead) != _run._limp) ApplyLimpDrag(_state == PuppetState::Dead);
    if (_state != PuppetState::Alive) {
        Settle(dt);
        return;
    }
    Balance(dt);
    Pin(dt);
}

void RagdollPuppet::MapToModel() {
    for (size_t i = 0; i < _muscles.size(); ++i) {
        const PuppetMuscle& m = _muscles[i];
        Rigidbody* rb = m.rigidbody.get();
        Transform* bone = m.target.get();
        if (!rb || !bone) continue;
        float w = Mathf::Clamp01(_mappingWeight * m.mappingWeight);
        if (w <= 0) continue;
        Transform* mt = rb->transform();
        Quaternion muscleBoneRot = mt->rotation() * Quaternion::Inverse(_run._runtime[i].offsetRot);
        Quaternion rot = Quaternion::Slerp(bone->rotation(), muscleBoneRot, w);
        if (m.parent < 0) {
            Vector3 musclePos = mt->position() - muscleBoneRot * _run._runtime[i].offsetPos;
            bone->SetPositionAndRotation(Vector3::Lerp(bone->position(), musclePos, w), rot);
        } else {
            bone->SetRotation(rot);
        }
    }
}

void RagdollPuppet::LateUpdate() {
    if (!_run._prepared) Prepare();
    CaptureTargets();
    if (_mode == PuppetMode::Active) MapToModel();
}

}  // namespace Engine
