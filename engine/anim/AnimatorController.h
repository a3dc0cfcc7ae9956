#pragma once
// Animator controllers as designer data (kind "animator"): parameters, states with their clips, and
// transitions between states. An override controller reuses another controller's states and
// transitions and swaps some of its clips by name (a shield bearer walks with another walk cycle).
//
// There are no keyframes: a clip is its length, whether it loops, the events fired at set times
// (the moment a throw lets go) and the name of the procedural motion that poses a skeleton while the
// clip plays ("Idle", "Walk", "Attack", "Melt", "Float"; see HumanoidPose).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflect.h"

namespace Engine {

// The animator's fixed string hash, also used for parameter hashes stored with designer data:
// 32-bit FNV-1a over the UTF-8 bytes of the name (offset basis 2166136261, prime 16777619), read as
// a signed 32-bit integer. StringToHash("IsMoving") is the same number on every platform and build.
constexpr int32_t StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;  // bools only
    template <class V>
    void Reflect(V& v) {
        v("name", name, {.required = true, .nonEmpty = true});
        v("type", type);
        v("defaultValue", defaultValue);
    }
};

// A call made when the state's clip reaches `time` seconds (each cycle, for a looping clip).
struct AnimationEventDesc {
    float time = 0;
    std::string function;
    template <class V>
    void Reflect(V& v) {
        v("time", time, {.min = 0});
        v("function", function, {.required = true, .nonEmpty = true});
    }
};

struct AnimationClip {
    std::string name;
    float length = 1;    // seconds at speed 1, above 0
    bool loop = true;    // a clip that does not loop holds its last moment
    std::string motion;  // procedural motion that poses a skeleton; empty: the rest pose
    std::vector<AnimationEventDesc> events;
    template <class V>
    void Reflect(V& v) {
        v("name", name, {.required = true, .nonEmpty = true});
        v("length", length, {.min = 0.001});
        v("loop", loop);
        v("motion", motion);
        v("events", events);
    }
};

struct AnimatorState {
    std::string name;
    float speed = 1;  // multiplies the animator's speed while in this state
    AnimationClip clip;
    template <class V>
    void Reflect(V& v) {
        v("name", name, {.required = true, .nonEmpty = true});
        v("speed", speed, {.min = 0});
        v("clip", clip, {.required = true});
    }
};

enum class AnimatorConditionMode { If, IfNot };

// Holds when the parameter is true (If) or false (IfNot). A trigger is true while it is set; a
// transition taken on it resets it.
struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    template <class V>
    void Reflect(V& v) {
        v("parameter", parameter, {.required = true, .nonEmpty = true});
        v("mode", mode);
    }
};

struct AnimatorTransition {
    std::string from;  // a state name, or "*" for any state (never into the state it is in)
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of `from` after which the transition may be taken
    float duration = 0;  // seconds of cross-fade of the pose
    template <class V>
    void Reflect(V& v) {
        v("from", from, {.required = true, .nonEmpty = true});
        v("to", to, {.required = true, .nonEmpty = true});
        v("conditions", conditions);
        v("hasExitTime", hasExitTime);
        v("exitTime", exitTime, {.min = 0});
        v("duration", duration, {.min = 0});
    }
};

class AnimatorController;

// What an Animator plays: a controller or an override of one.
class RuntimeAnimatorController : public Assets::Asset {
public:
    static constexpr std::string_view AssetKind = "animator";
    // The controller whose parameters, states and transitions are used; null when not set.
    virtual const AnimatorController* baseController() const = 0;
    // The clip the state plays through this controller.
    virtual const AnimationClip& ClipOf(const AnimatorState& state) const = 0;
};

class AnimatorController final : public RuntimeAnimatorController {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // empty: the first state

    const AnimatorController* baseController() const override { return this; }
    const AnimationClip& ClipOf(const AnimatorState& state) const override { return state.clip; }

    int StateIndex(std::string_view name) const;  // -1 when absent
    int DefaultStateIndex() const;                // -1 without states
    const AnimatorParameter* FindParameter(std::string_view name) const;
    // Everything that would make the controller misbehave: no states, unknown states or parameters
    // named by transitions, duplicate names. Empty when sound.
    std::vector<std::string> Problems() const;

    template <class V>
    void Reflect(V& v) {
        v("parameters", parameters);
        v("states", states, {.nonEmpty = true});
        v("transitions", transitions);
        v("defaultState", defaultState);
    }
};

struct AnimationClipOverride {
    std::string original;  // name of the clip to replace
    AnimationClip clip;
    template <class V>
    void Reflect(V& v) {
        v("original", original, {.required = true, .nonEmpty = true});
        v("clip", clip, {.required = true});
    }
};

class AnimatorOverrideController final : public RuntimeAnimatorController {
public:
    Assets::AssetRef<AnimatorController> controller;
    std::vector<AnimationClipOverride> overrides;

    const AnimatorController* baseController() const override { return controller.get(); }
    const AnimationClip& ClipOf(const AnimatorState& state) const override;
    // Overrides naming no clip of the base controller.
    std::vector<std::string> Problems() const;

    template <class V>
    void Reflect(V& v) {
        v("controller", controller, {.required = true, .nonEmpty = true});
        v("overrides", overrides);
    }
};

}  // namespace Engine

template <>
struct Engine::Assets::EnumInfo<Engine::AnimatorParameterType> {
    static constexpr std::string_view What = "animator parameter type";
    static constexpr std::pair<Engine::AnimatorParameterType, std::string_view> Names[] = {
        {Engine::AnimatorParameterType::Bool, "Bool"}, {Engine::AnimatorParameterType::Trigger, "Trigger"}};
};
template <>
struct Engine::Assets::EnumInfo<Engine::AnimatorConditionMode> {
    static constexpr std::string_view What = "condition mode";
    static constexpr std::pair<Engine::AnimatorConditionMode, std::string_view> Names[] = {
        {Engine::AnimatorConditionMode::If, "If"}, {Engine::AnimatorConditionMode::IfNot, "IfNot"}};
};
