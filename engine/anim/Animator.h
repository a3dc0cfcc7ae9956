#pragma once
// Animator: plays a controller's states on its object.
//
// Each frame (engine module phase, HookOrder::Animation), an enabled animator with a controller:
//   1. takes the first transition whose conditions hold (any-state transitions first, then those
//      from the current state, each in the controller's order); a transition with an exit time also
//      waits until the current state's normalised time reaches it. Triggers used by the transition
//      are reset; the old state keeps playing as the cross-fade source for the transition's duration.
//   2. advances the state's time by dt x speed x the state's speed, and fires the clip's events
//      whose time was reached (a looping clip fires them each cycle; a state entered in this frame
//      fires events at time 0 too).
// Parameters are set by name or by StringToHash of the name. A trigger stays set until a transition
// uses it (or ResetTrigger). Naming a parameter the controller does not have logs one warning per
// animator and name, and does nothing.
//
// Changing the controller keeps the values of parameters that exist in both with the same type and,
// when the new controller has a state of the same name, the current state and its time; otherwise
// the new controller's default state starts.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

struct AnimationEventInfo {
    std::string_view function;
    std::string_view state;
    float time = 0;  // the event's time in the clip, seconds
};

class Animator final : public Behaviour {
public:
    Animator() = default;
    ~Animator() override;
    SPELLRAIL_CLONABLE(Animator)
    std::string TypeName() const override { return "Animator"; }

    const RuntimeAnimatorController* controller() const { return _controller.get(); }
    // Null clears it (the animator then does nothing).
    void SetController(const RuntimeAnimatorController* controller);

    // Playback speed factor (1 = normal, 0 = frozen); negative values are stored and play as 0.
    float speed() const { return _speed; }
    void SetSpeed(float value) { _speed = value; }

    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value, name); }
    void SetBool(int32_t hash, bool value) { SetBool(hash, value, {}); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int32_t hash) const;
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name), name); }
    void SetTrigger(int32_t hash) { SetTrigger(hash, {}); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    // Whether a trigger is set and not yet used by a transition.
    bool IsTriggerSet(std::string_view name) const;
    void ResetTrigger(int32_t hash);
    bool HasParameter(int32_t hash) const { return FindParam(hash) != nullptr; }

    // Jumps to a state at once (time 0, no cross-fade); unknown names log a warning.
    void Play(std::string_view stateName);

    // --- playback state, for poses and tests ---
    // Null before a controller is set.
    const AnimatorState* currentState() const;
    const AnimationClip* currentClip() const;
    bool IsInState(std::string_view name) const;
    // Seconds played in the current state (scaled by speeds).
    float stateTime() const { return _run._time; }
    // stateTime / clip length (keeps growing for looping clips: 2.5 = half way through the third cycle).
    float normalizedTime() const;
    // The state being faded out and how far the fade is (0 = only the previous pose, 1 = done).
    const AnimatorState* previousState() const;
    const AnimationClip* previousClip() const;
    float previousStateTime() const { return _run._previousTime; }
    float transitionWeight() const;

    // Clip events, in the order they were reached.
    Subject<AnimationEventInfo>& Events() { return _run._events; }
    // Each state entered (by transition or Play), with its name.
    Subject<std::string_view>& StateEntered() { return _run._stateEntered; }

    // One frame of `dt` seconds (what the frame loop does).
    void Advance(float dt);
    // Advances every enabled animator, in the order they were enabled.
    static void AdvanceAll(float dt);

    template <class V>
    void Reflect(V& v) {
        v("_controller", _controller);
        v("_speed", _speed);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Param {
        int32_t hash;
        AnimatorParameterType type;
        bool value;
    };
    void SetBool(int32_t hash, bool value, std::string_view name);
    void SetTrigger(int32_t hash, std::string_view name);
    Param* FindParam(int32_t hash);
    const Param* FindParam(int32_t hash) const;
    void Bind();  // builds parameter values and the state for the current controller
    void EnsureBound();
    void Enter(int state, float fade);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void TakeTransitions();
    void FireEvents(const AnimationClip& clip, const AnimatorState& state, float from, float to,
                    bool inclusive);
    void WarnMissing(int32_t hash, std::string_view name);

    Assets::AssetRef<RuntimeAnimatorController> _controller;
    float _speed = 1;
    // Runtime state: a copy starts with its own.
    struct RunState {
        const AnimatorController* _bound = nullptr;  // the base the runtime state was built for
        std::vector<Param> _params;
        std::vector<int32_t> _warned;
        int _state = -1;
        float _time = 0;
        bool _entered = false;  // the current state began in this frame (events at 0 fire)
        int _previous = -1;
        float _previousTime = 0;
        float _fade = 0, _fadeDuration = 0;
        Subject<AnimationEventInfo> _events;
        Subject<std::string_view> _stateEntered;
    };
    FreshOnCopy<RunState> _run;
};

}  // namespace Engine
