#pragma once
// HumanoidPose: poses a humanoid skeleton from its animator's state, procedurally.
//
// Each frame, after the animators (engine module phase, HookOrder::Poses), the pose reads the
// animator's current clip (its `motion` and time) and writes the local rotations of the skeleton's
// bones as the rest pose (captured when the pose awakes) turned by the motion's offsets, and the
// hips' local position as the rest position plus the motion's bob. During a transition it blends
// from the previous state's pose by the transition weight. A ragdoll puppet reads this pose as the
// target its bodies follow.
//
// Motions: "Idle" (breathing), "Walk" (a stride cycle per clip length), "Attack" (arms swing forward
// and back over the clip), "Melt" (slumps over the clip), "Float" (arms spread, legs dangle); any
// other name, or none, is the rest pose. Bones left unset are skipped.

#include <array>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace Engine {

enum class HumanBone {
    Hips,
    Spine,
    Chest,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    RightUpperArm,
    RightLowerArm,
    LeftUpperLeg,
    LeftLowerLeg,
    RightUpperLeg,
    RightLowerLeg
};
inline constexpr int kHumanBoneCount = 12;

// Offsets of one moment of a motion: Euler degrees per bone, and the hips' displacement.
struct HumanoidPoseOffsets {
    std::array<Vector3, kHumanBoneCount> euler{};
    Vector3 hips;
    static HumanoidPoseOffsets Lerp(const HumanoidPoseOffsets& a, const HumanoidPoseOffsets& b, float t);
};

class HumanoidPose final : public Behaviour {
public:
    HumanoidPose() = default;
    ~HumanoidPose() override;
    SPELLRAIL_CLONABLE(HumanoidPose)
    std::string TypeName() const override { return "HumanoidPose"; }

    Transform* bone(HumanBone b) const { return _bones[static_cast<int>(b)].get(); }
    void SetBone(HumanBone b, Transform* t);
    Animator* animator() const { return _animator.get(); }
    void SetAnimator(Animator* a) { _animator = a; }

    // Takes the bones' current local poses as the rest pose.
    void CaptureRestPose();
    // The offsets of `motion` at `time` seconds into a clip of `length` seconds.
    HumanoidPoseOffsets Evaluate(std::string_view motion, float time, float length, bool loop) const;
    // Writes the pose for the animator's state now (what the frame loop does).
    void Apply();
    static void ApplyAll();

    // Degrees of leg swing in the walk (arms swing 70 % of it).
    float walkSwing() const { return _walkSwing; }

    template <class V>
    void Reflect(V& v) {
        v("_animator", _animator);
        v("_hips", _bones[0]);
        v("_spine", _bones[1]);
        v("_chest", _bones[2]);
        v("_head", _bones[3]);
        v("_leftUpperArm", _bones[4]);
        v("_leftLowerArm", _bones[5]);
        v("_rightUpperArm", _bones[6]);
        v("_rightLowerArm", _bones[7]);
        v("_leftUpperLeg", _bones[8]);
        v("_leftLowerLeg", _bones[9]);
        v("_rightUpperLeg", _bones[10]);
        v("_rightLowerLeg", _bones[11]);
        v("_walkSwing", _walkSwing, {.min = 0, .max = 90});
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Animator> _animator;
    std::array<Ref<Transform>, kHumanBoneCount> _bones{};
    float _walkSwing = 30;
    // Runtime state: a copy starts with its own.
    struct RunState {
        std::array<Quaternion, kHumanBoneCount> _rest{};
        Vector3 _hipsRest;
    };
    FreshOnCopy<RunState> _run;
};

}  // namespace Engine
