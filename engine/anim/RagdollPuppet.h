#pragma once
// RagdollPuppet: a ragdoll of rigid bodies ("muscles", each with its colliders) that follows an
// animated skeleton while alive and collapses when dead.
//
// Each muscle is a Rigidbody on its own object, tied to its parent muscle by a cone-twist joint,
// and follows one bone of the animated model (its target). Every frame, in the late phase, the
// puppet reads the animated pose of the targets (what the animator and the pose wrote this frame)
// and then maps the muscles back onto the model: each target bone turns toward its muscle's pose by
// the mapping weight (the first muscle, the root, also moves), so the model shows the physics.
// Parents are mapped before their children: list the muscles root first, parents before children.
//
// Before every physics step:
//   - Alive and active: each muscle is pulled toward the animated pose. Its linear velocity closes
//     `pinSpring` of the way to the target per step, scaled by the pin weight, the muscle's own pin
//     weight and its pin multiplier (lowered by hits, see below); its angular velocity turns it
//     toward the target rotation the same way with `muscleSpring` (held at 30 % even when unpinned,
//     so a knocked-down body keeps some shape). The pull asks for at most `maxPinSpeed`: a body pushed far
//     from its pose while down is not yanked back (and past it) at hundreds of metres a second.
//   - Dead and active: nothing; the joints hold a limp ragdoll together. Once it has lain still
//     for a second (two seconds after its death at the earliest), the muscles are put to rest
//     (see PhysicsWorld::PutToRest).
//   - Kinematic (either state): the bodies are kinematic and placed on the animated pose.
//
// Hits and balance (alive and active only): Hit(muscle, unpin, force, position) pushes the muscle
// with `force` at `position` (a force over the next step) and lowers its pin multiplier by
// unpin x `unpinPerUnit`, its parent's and children's by half that. Pin multipliers grow back at
// `regainPinSpeed` per second. When their mean falls below `loseBalanceAt`, the puppet loses its
// balance (LoseBalance fires; all pins drop to 0 and stay there for `getUpDelay` seconds), then gets
// up (RegainBalance fires; pins grow back). A dead or kinematic puppet raises no balance events.

#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/core/Rx.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Engine {

class Rigidbody;
class Transform;

enum class PuppetState { Alive, Dead };
enum class PuppetMode { Active, Kinematic };

struct PuppetMuscle {
    Ref<Rigidbody> rigidbody;           // the muscle's body (on its own object)
    Ref<Transform> target;              // the animated bone it follows
    int32_t parent = -1;                // index of the muscle it is jointed to; -1 for the root
    Vector3 twistAxis = Vector3::up();  // joint twist axis in the muscle's own frame
    float swingLimit = 35;              // degrees, both swing axes
    float twistLow = -25, twistHigh = 25;
    float mappingWeight = 1;  // 0..1, multiplies the puppet's
    float pinWeight = 1;      // 0..1, multiplies the puppet's
    template <class V>
    void Reflect(V& v) {
        v("rigidbody", rigidbody, {.required = true});
        v("target", target, {.required = true});
        v("parent", parent, {.min = -1});
        v("twistAxis", twistAxis);
        v("swingLimit", swingLimit, {.min = 0, .max = 180});
        v("twistLow", twistLow, {.min = -180, .max = 0});
        v("twistHigh", twistHigh, {.min = 0, .max = 180});
        v("mappingWeight", mappingWeight, {.min = 0, .max = 1});
        v("pinWeight", pinWeight, {.min = 0, .max = 1});
    }
};

class RagdollPuppet final : public Behaviour {
public:
    RagdollPuppet() = default;
    ~RagdollPuppet() override;
    SPELLRAIL_CLONABLE(RagdollPuppet)
    std::string TypeName() const override { return "RagdollPuppet"; }

    PuppetState state() const { return _state; }
    void SetState(PuppetState state);
    PuppetMode mode() const { return _mode; }
    void SetMode(PuppetMode mode);
    // 0..1 (clamped): how much the model shows the muscles rather than the animation.
    float mappingWeight() const { return _mappingWeight; }
    void SetMappingWeight(float w) { _mappingWeight = Mathf::Clamp01(w); }
    // 0..1 (clamped): how strongly the muscles are pulled to the animated pose.
    float pinWeight() const { return _pinWeight; }
    void SetPinWeight(float w) { _pinWeight = Mathf::Clamp01(w); }

    // Muscles are set by data, or in code before the puppet starts.
    void AddMuscle(const PuppetMuscle& muscle);
    int muscleCount() const { return static_cast<int>(_muscles.size()); }
    const PuppetMuscle& muscle(int i) const { return _muscles.at(static_cast<size_t>(i)); }
    // The muscle whose body is `body`, or -1.
    int MuscleIndexOf(const Rigidbody* body) const;
    // Pin multiplier of a muscle (1 = fully pinned, 0 = free), lowered by hits.
    float PinMultiplier(int i) const {
        return i >= 0 && static_cast<size_t>(i) < _run._runtime.size()
                   ? _run._runtime[static_cast<size_t>(i)].pin
                   : 1.0f;
    }

    // A blow to muscle `i`: unpin amount (typical 5), a force in newtons at a world position.
    // Out-of-range muscles are ignored.
    void Hit(int i, float unpin, Vector3 force, Vector3 position);
    bool hasBalance() const { return !_run._unbalanced; }
    Subject<Unit>& LoseBalance() { return _run._loseBalance; }
    Subject<Unit>& RegainBalance() { return _run._regainBalance; }

    // Settings (designer data).
    float pinSpring() const { return _pinSpring; }
    float unpinPerUnit() const { return _unpinPerUnit; }
    float loseBalanceAt() const { return _loseBalanceAt; }
    float getUpDelay() const { return _getUpDelay; }
    float regainPinSpeed() const { return _regainPinSpeed; }
    float maxPinSpeed() const { return _maxPinSpeed; }

    template <class V>
    void Reflect(V& v) {
        v("_muscles", _muscles, {.nonEmpty = true});
        v("_state", _state);
        v("_mode", _mode);
        v("_mappingWeight", _mappingWeight, {.min = 0, .max = 1});
        v("_pinWeight", _pinWeight, {.min = 0, .max = 1});
        v("_pinSpring", _pinSpring, {.min = 0, .max = 1});
        v("_muscleSpring", _muscleSpring, {.min = 0, .max = 1});
        v("_unpinPerUnit", _unpinPerUnit, {.min = 0});
        v("_loseBalanceAt", _loseBalanceAt, {.min = 0, .max = 1});
        v("_getUpDelay", _getUpDelay, {.min = 0});
        v("_regainPinSpeed", _regainPinSpeed, {.min = 0});
        v("_maxPinSpeed", _maxPinSpeed, {.min = 0});
    }

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct MuscleRuntime {
        Vector3 offsetPos;  // muscle pose in its target bone's frame
        Quaternion offsetRot;
        Vector3 targetPos;  // the animated pose of the muscle, world
        Quaternion targetRot;
        Vector3 stillAt;  // where the muscle was when a dead body began to lie still
        float pin = 1;
        float drag = 0, angularDrag = 0;  // the muscle's own, kept while it lies limp
        BodyId jointBody, jointParent;    // the bodies the joint was made for
        JointId joint;
    };
    void AttachBroadcaster(size_t i);
    void Prepare();         // offsets and first targets, once the muscles exist
    void CaptureTargets();  // the animated pose, world
    void EnsureJoints();
    void ApplyKinematic(bool kinematic);
    void ApplyLimpDrag(bool limp);
    void Settle(float dt);
    void Pin(float dt);
    void Balance(float dt);
    void MapToModel();
    void DropJoints();

    std::vector<PuppetMuscle> _muscles;
    PuppetState _state = PuppetState::Alive;
    PuppetMode _mode = PuppetMode::Active;
    float _mappingWeight = 1;
    float _pinWeight = 1;
    float _pinSpring = 0.5f;
    float _muscleSpring = 0.5f;
    float _unpinPerUnit = 0.2f;
    float _loseBalanceAt = 0.5f;
    float _getUpDelay = 1.5f;
    float _regainPinSpeed = 1.0f;
    float _maxPinSpeed = 60.0f;  // m/s

    // Runtime state: a copy starts with its own.
    struct RunState {
        std::vector<MuscleRuntime> _runtime;
        bool _prepared = false;
        bool _unbalanced = false;
        bool _limp = false;   // dead, its muscles dragged to rest
        float _deadFor = 0;   // s since the body went limp
        float _stillFor = 0;  // s that the limp body has lain still (and is not yet at rest)
        float _downTimer = 0;
        Subject<Unit> _loseBalance;
        Subject<Unit> _regainBalance;
    };
    FreshOnCopy<RunState> _run;
};

// On every muscle's object (the puppet adds it): how a weapon that hit the muscle's collider reaches
// the puppet.
class MuscleCollisionBroadcaster final : public Component {
public:
    MuscleCollisionBroadcaster() = default;
    SPELLRAIL_CLONABLE(MuscleCollisionBroadcaster)
    std::string TypeName() const override { return "MuscleCollisionBroadcaster"; }
    // Forwards to the puppet's Hit for this muscle; nothing once the puppet is gone.
    void Hit(float unPin, Vector3 force, Vector3 position);
    RagdollPuppet* puppet() const { return _puppet.get(); }
    int muscleIndex() const { return _muscleIndex; }

    // Set by the puppet, not by data; declared so that a copy follows the copied puppet.
    template <class V>
    void Reflect(V& v) {
        v("_puppet", _puppet);
        v("_muscleIndex", _muscleIndex);
    }

private:
    friend class RagdollPuppet;
    Ref<RagdollPuppet> _puppet;
    int _muscleIndex = -1;
};

}  // namespace Engine

template <>
struct Engine::Assets::EnumInfo<Engine::PuppetState> {
    static constexpr std::string_view What = "puppet state";
    static constexpr std::pair<Engine::PuppetState, std::string_view> Names[] = {
        {Engine::PuppetState::Alive, "Alive"}, {Engine::PuppetState::Dead, "Dead"}};
};
template <>
struct Engine::Assets::EnumInfo<Engine::PuppetMode> {
    static constexpr std::string_view What = "puppet mode";
    static constexpr std::pair<Engine::PuppetMode, std::string_view> Names[] = {
        {Engine::PuppetMode::Active, "Active"}, {Engine::PuppetMode::Kinematic, "Kinematic"}};
};
