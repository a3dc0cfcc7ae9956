/*
 * Turns an animator's clip name and playback time into bone rotations computed by formula.
 * ApplyAll walks the shared list of enabled poses, which OnEnable and OnDisable maintain, and
 * calls Apply on each. Apply asks Evaluate for offsets from the current clip, blends in those of a
 * previous clip if there is one, and adds the result to the stored rest pose. The rest pose must
 * therefore be captured before the first Apply, which overwrites the transforms it is read from.
 */
#include "engine/anim/HumanoidPose.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EnabledList.h"
#include "engine/scene/Instantiate.h"

namespace Engine {

namespace {
EnabledList<HumanoidPose>& Enabled() {
    static EnabledList<HumanoidPose> list;
    return list;
}
// The enum value is the index into the bone, rest and offset arrays, so the enum order must match
// the slots used in Reflect.
constexpr int I(HumanBone b) {
    return static_cast<int>(b);
}
}  // namespace

HumanoidPoseOffsets HumanoidPoseOffsets::Lerp(const HumanoidPoseOffsets& a, const HumanoidPoseOffsets& b,
                                              float t) {
    HumanoidPoseOffsets out;
    for (int i = 0; i < kHumanBoneCount; ++i) out.euler[i] = Vector3::Lerp(a.euler[i], b.euler[i], t);
    out.hips = Vector3::Lerp(a.hips, b.hips, t);
    return out;
}

HumanoidPose::~HumanoidPose() {
    Enabled().Remove(this);
}

void HumanoidPose::Awake() {
    CaptureRestPose();
}
void HumanoidPose::OnEnable() {
    Enabled().Add(this);
}
void HumanoidPose::OnDisable() {
    Enabled().Remove(this);
}

// Takes the bone's present pose as its rest, so a bone assigned in mid-motion keeps that bent pose
// as its base. A null clears the slot but leaves the old rest value, which Apply then doesn't use.
void HumanoidPose::SetBone(HumanBone b, Transform* t) {
    _bones[I(b)] = t;
    if (t) _run._rest[I(b)] = t->localRotation();
    if (b == HumanBone::Hips && t) _run._hipsRest = t->localPosition();
}

// Calling this after Apply would bake the current offsets into the rest pose, and the next Apply
// would add them again.
void HumanoidPose::CaptureRestPose() {
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (Transform* t = _bones[i].get()) _run._rest[i] = t->localRotation();
    if (Transform* hips = _bones[0].get()) _run._hipsRest = hips->localPosition();
}

HumanoidPoseOffsets HumanoidPose::Evaluate(std::string_view motion, float time, float length,
                                           bool loop) const {
    HumanoidPoseOffsets o;
    float phase = length > 0 ? time / length : 0.0f;
    // Looping keeps the fractional part, so 2.25 becomes 0.25 and -0.25 becomes 0.75; otherwise
    // the phase holds at 0 or 1 outside the clip.
    phase = loop ? phase - std::floor(phase) : Mathf::Clamp01(phase);
    const float s = 2.0f * Mathf::PI * phase;
    auto& e = o.euler;
    if (motion == "Idle") {
        e[I(HumanBone::Chest)].x = 2.0f * std::sin(s);
        e[I(HumanBone::Head)].x = -1.0f * std::sin(s);
        e[I(HumanBone::LeftUpperArm)].z = 5.0f;
        e[I(HumanBone::RightUpperArm)].z = -5.0f;
    } else if (motion == "Walk") {
        // With a swing of 30, phase 0.25 gives legs at +30 and -30 and arms at -21 and +21, each
        // arm opposing the leg on its side.
        float swing = _walkSwing * std::sin(s);
        e[I(HumanBone::LeftUpperLeg)].x = swing;
        e[I(HumanBone::RightUpperLeg)].x = -swing;
        // The knee bends while its leg swings forward.
        e[I(HumanBone::LeftLowerLeg)].x = 0.8f * _walkSwing * std::max(0.0f, std::sin(s + 0.5f * Mathf::PI));
        // The sine shifted a quarter cycle is split by sign between the knees, so they bend in
        // alternate halves and never below zero.
        e[I(HumanBone::RightLowerLeg)].x =
            0.8f * _walkSwing * std::max(0.0f, -std::sin(s + 0.5f * Mathf::PI));
        e[I(HumanBone::LeftUpperArm)].x = -0.7f * swing;
        e[I(HumanBone::RightUpperArm)].x = 0.7f * swing;
        e[I(HumanBone::Chest)].y = 5.0f * std::sin(s);
        // The absolute cosine lifts the hips twice per cycle, highest when the legs pass each
        // other at phases 0 and 0.5.
        o.hips.y = 0.03f * std::fabs(std::cos(s));
    } else if (motion == "Attack") {
        // Half a sine wave: 0 at phase 0, 1 at 0.5 and 0 again at 1, so the blow starts and ends
        // at the rest pose.
        float bump = std::sin(Mathf::PI * phase);
        e[I(HumanBone::LeftUpperArm)].x = -100.0f * bump;
        e[I(HumanBone::RightUpperArm)].x = -100.0f * bump;
        e[I(HumanBone::LeftLowerArm)].x = -30.0f * bump;
        e[I(HumanBone::RightLowerArm)].x = -30.0f * bump;
        e[I(HumanBone::Chest)].x = 15.0f * bump;
    } else if (motion == "Melt") {
        e[I(HumanBone::Spine)].x = 25.0f * phase;
        e[I(HumanBone::Chest)].x = 15.0f * phase;
        e[I(HumanBone::Head)].x = 20.0f * phase;
        // The arms already stand 10 degrees out at phase 0 and reach 40 at the end.
        e[I(HumanBone::LeftUpperArm)].z = 10.0f + 30.0f * phase;
        e[I(HumanBone::RightUpperArm)].z = -10.0f - 30.0f * phase;
        e[I(HumanBone::LeftUpperLeg)].x = -20.0f * phase;
        e[I(HumanBone::RightUpperLeg)].x = -20.0f * phase;
        e[I(HumanBone::LeftLowerLeg)].x = 40.0f * phase;
        e[I(HumanBone::RightLowerLeg)].x = 40.0f * phase;
        o.hips.y = -0.1f * phase;
    } else if (motion == "Float") {
        e[I(HumanBone::LeftUpperArm)].z = 70.0f + 5.0f * std::sin(s);
        e[I(HumanBone::RightUpperArm)].z = -70.0f - 5.0f * std::sin(s);
        e[I(HumanBone::LeftUpperLeg)].x = -15.0f + 5.0f * std::sin(s);
        e[I(HumanBone::RightUpperLeg)].x = -15.0f - 5.0f * std::sin(s);
        e[I(HumanBone::LeftLowerLeg)].x = 30.0f;
        e[I(HumanBone::RightLowerLeg)].x = 30.0f;
        e[I(HumanBone::Spine)].x = -10.0f;
        e[I(HumanBone::Head)].x = -5.0f * std::sin(s);
    }
    return o;
}

void HumanoidPose::Apply() {
    Animator* a = _animator.get();
    // Without an animator or clip the offsets stay zero, and the loop below still writes the rest
    // pose.
    const AnimationClip* clip = a ? a->currentClip() : nullptr;
    HumanoidPoseOffsets pose;
    if (clip) pose = Evaluate(clip->motion, a->stateTime(), clip->length, clip->loop);
    if (const AnimationClip* prev = a ? a->previousClip() : nullptr) {
        HumanoidPoseOffsets from = Evaluate(prev->motion, a->previousStateTime(), prev->length, prev->loop);
        // Weight 0 shows the previous clip and 1 the current one.
        pose = HumanoidPoseOffsets::Lerp(from, pose, a->transitionWeight());
    }
    // Each rotation is rebuilt from the rest pose, not from the bone's current one, so repeated
    // calls don't accumulate.
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (Transform* t = _bones[i].get())
            t->SetLocalRotation(_run._rest[i] * Quaternion::Euler(pose.euler[i]));
    if (Transform* hips = _bones[0].get()) hips->SetLocalPosition(_run._hipsRest + pose.hips);
}

void HumanoidPose::ApplyAll() {
    Enabled().ForEach([](HumanoidPose& p) { p.Apply(); });
}

}  // namespace Engine
