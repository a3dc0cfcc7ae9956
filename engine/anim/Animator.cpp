/*
 * Runs a controller's state machine and reports what happens through event streams. Bind copies
 * the parameters into run state and picks a state by index; setters write parameter values, and
 * each Advance reads them to take at most one transition, then moves the clocks and sends the clip
 * events passed. State indices count into the bound base controller, so a change of base must go
 * through Bind before they are used again. Clips are looked up through the assigned controller,
 * which lets an override replace them.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EnabledList.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace Engine {

namespace {
EnabledList<Animator>& Enabled() {
    static EnabledList<Animator> list;
    return list;
}
}  // namespace

Animator::~Animator() {
    Enabled().Remove(this);
}

void Animator::Awake() {
    Bind();
}
void Animator::OnEnable() {
    Enabled().Add(this);
}
void Animator::OnDisable() {
    Enabled().Remove(this);
}

void Animator::AdvanceAll(float dt) {
    // Event handlers may enable, disable or destroy animators.
    Enabled().ForEach([dt](Animator& a) { a.Advance(dt); });
}

void Animator::SetController(const RuntimeAnimatorController* controller) {
    _controller = Assets::AssetRef<RuntimeAnimatorController>(controller);
    Bind();
}

// The old run state is read before it is replaced: FindParam still searches the old parameters,
// and oldState is a view of a name in the old controller, so both are used before _params and
// _bound are overwritten.
void Animator::Bind() {
    const RuntimeAnimatorController* rc = _controller.get();
    const AnimatorController* base = rc ? rc->baseController() : nullptr;
    std::vector<Param> params;
    if (base)
        for (auto& p : base->parameters) {
            Param np{StringToHash(p.name), p.type, p.type == AnimatorParameterType::Bool && p.defaultValue};
            if (const Param* old = FindParam(np.hash); old && old->type == np.type) np.value = old->value;
            params.push_back(np);
        }
    std::string_view oldState =
        _run._bound && _run._state >= 0 ? std::string_view(_run._bound->states[_run._state].name) : "";
    int keep = base && !oldState.empty() ? base->StateIndex(oldState) : -1;
    _run._params = std::move(params);
    _run._warned.clear();
    // The fade source is an index into the old controller's states, so a running fade is dropped.
    _run._previous = -1;
    _run._fade = _run._fadeDuration = 0;
    if (keep >= 0) {
        _run._state = keep;  // same state, same time: an override only swaps clips
    } else {
        _run._state = base ? base->DefaultStateIndex() : -1;
        _run._time = 0;
        // Unlike Enter, this sends no StateEntered; the flag still lets events at time 0 fire in
        // the next Advance.
        _run._entered = true;
    }
    _run._bound = base;
}

Animator::Param* Animator::FindParam(int32_t hash) {
    for (auto& p : _run._params)
        if (p.hash == hash) return &p;
    return nullptr;
}
const Animator::Param* Animator::FindParam(int32_t hash) const {
    for (auto& p : _run._params)
        if (p.hash == hash) return &p;
    return nullptr;
}

void Animator::EnsureBound() {
    // Components may talk to the animator before its own Awake (in creation order).
    const RuntimeAnimatorController* rc = _controller.get();
    // Compares base controllers: two overrides of one base share parameters and states, so nothing
    // needs rebuilding between them.
    if (rc && rc->baseController() != _run._bound) Bind();
}

void Animator::WarnMissing(int32_t hash, std::string_view name) {
    if (std::find(_run._warned.begin(), _run._warned.end(), hash) != _run._warned.end()) return;
    _run._warned.push_back(hash);
    std::string what = name.empty() ? "with hash " + std::to_string(hash) : "'" + std::string(name) + "'";
    Log::Warning("Animator:: Parameter " + what + " does not exist.", this);
}

void Animator::SetBool(int32_t hash, bool value, std::string_view name) {
    EnsureBound();
    Param* p = FindParam(hash);
    if (!p || p->type != AnimatorParameterType::Bool) return WarnMissing(hash, name);
    p->value = value;
}

// Does not rebind: it answers from the last Bind, and gives false for an unknown parameter or a
// trigger.
bool Animator::GetBool(int32_t hash) const {
    const Param* p = FindParam(hash);
    return p && p->type == AnimatorParameterType::Bool && p->value;
}

void Animator::SetTrigger(int32_t hash, std::string_view name) {
    EnsureBound();
    Param* p = FindParam(hash);
    if (!p || p->type != AnimatorParameterType::Trigger) return WarnMissing(hash, name);
    p->value = true;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Param* p = FindParam(StringToHash(name));
    return p && p->type == AnimatorParameterType::Trigger && p->value;
}

void Animator::ResetTrigger(int32_t hash) {
    Param* p = FindParam(hash);
    if (p && p->type == AnimatorParameterType::Trigger) p->value = false;
}

void Animator::Play(std::string_view stateName) {
    EnsureBound();
    int i = _run._bound ? _run._bound->StateIndex(stateName) : -1;
    if (i < 0) {
        Log::Warning("Animator:: State '" + std::string(stateName) + "' does not exist.", this);
        return;
    }
    Enter(i, 0);
}

const AnimatorState* Animator::currentState() const {
    return _run._bound && _run._state >= 0 ? &_run._bound->states[_run._state] : nullptr;
}
const AnimationClip* Animator::currentClip() const {
    const AnimatorState* s = currentState();
    return s ? &_controller->ClipOf(*s) : nullptr;
}
bool Animator::IsInState(std::string_view name) const {
    const AnimatorState* s = currentState();
    return s && s->name == name;
}
float Animator::normalizedTime() const {
    const AnimationClip* c = currentClip();
    return c && c->length > 0 ? _run._time / c->length : 0.0f;
}
const AnimatorState* Animator::previousState() const {
    return _run._bound && _run._previous >= 0 ? &_run._bound->states[_run._previous] : nullptr;
}
const AnimationClip* Animator::previousClip() const {
    const AnimatorState* s = previousState();
    return s ? &_controller->ClipOf(*s) : nullptr;
}
float Animator::transitionWeight() const {
    if (_run._previous < 0 || _run._fadeDuration <= 0) return 1.0f;
    return Mathf::Clamp01(_run._fade / _run._fadeDuration);
}

// Needs a bound controller and a valid index. Only one fade source is kept: entering C while A
// still fades into B drops A and fades from B. Subscribers are told last, once the fields describe
// the new state.
void Animator::Enter(int state, float fade) {
    if (fade > 0 && _run._state >= 0) {
        _run._previous = _run._state;
        _run._previousTime = _run._time;
    } else {
        _run._previous = -1;
    }
    _run._fade = 0;
    _run._fadeDuration = fade;
    _run._state = state;
    _run._time = 0;
    _run._entered = true;
    _run._stateEntered.OnNext(_run._bound->states[state].name);
}

// An empty list holds. A parameter that is not found reads as false, so it fails an If and
// satisfies an IfNot.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (auto& c : t.conditions) {
        const Param* p = FindParam(StringToHash(c.parameter));
        bool v = p && p->value;
        if ((c.mode == AnimatorConditionMode::If) != v) return false;
    }
    return true;
}

void Animator::TakeTransitions() {
    const AnimatorState& current = _run._bound->states[_run._state];
    const AnimatorTransition* taken = nullptr;
    // Pass 0 looks at any-state transitions, pass 1 at those naming the current state, so the
    // former win wherever they stand in the list.
    for (int pass = 0; pass < 2 && !taken; ++pass)
        for (auto& t : _run._bound->transitions) {
            bool anyState = t.from == "*";
            if (anyState != (pass == 0)) continue;
            if (!anyState && t.from != current.name) continue;
            // Otherwise an any-state transition whose bool stays true would restart its target
            // every frame.
            if (anyState && t.to == current.name) continue;
            // Time is read before this frame's step: with a 2 s clip and exitTime 0.75, an Advance
            // that begins at 1.5 s or later passes.
            if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
            if (!ConditionsHold(t)) continue;
            if (_run._bound->StateIndex(t.to) < 0) continue;
            taken = &t;
            break;
        }
    if (!taken) return;
    // Triggers are cleared before Enter notifies, so one set by a StateEntered subscriber stays
    // set for a later Advance.
    for (auto& c : taken->conditions)
        if (Param* p = FindParam(StringToHash(c.parameter)); p && p->type == AnimatorParameterType::Trigger)
            p->value = false;
    Enter(_run._bound->StateIndex(taken->to), taken->duration);
}

// Covers the times after `from` up to and including `to`, so consecutive steps do not repeat an
// event on their border; `inclusive` adds `from` itself for a state just entered.
void Animator::FireEvents(const AnimationClip& clip, const AnimatorState& state, float from, float to,
                          bool inclusive) {
    if (clip.events.empty() || clip.length <= 0 || to < from) return;
    float len = clip.length;
    if (!clip.loop) {
        for (auto& e : clip.events)
            if ((e.time > from || (inclusive && e.time == from)) && e.time <= to && e.time <= len)
                _run._events.OnNext({e.function, state.name, e.time});
        return;
    }
    // Each cycle the step touched, in order.
    auto firstCycle = static_cast<int64_t>(std::floor(from / len));
    auto lastCycle = static_cast<int64_t>(std::floor(to / len));
    // Looping time is not wrapped, so a long step can span cycles: for a 2 s clip going from 1.5
    // to 5, cycles 0 to 2 are checked, and an event at 0.5 falls at 0.5, 2.5 and 4.5, of which the
    // last two fire.
    for (int64_t c = firstCycle; c <= lastCycle; ++c)
        for (auto& e : clip.events) {
            float at = static_cast<float>(c) * len + e.time;
            if ((at > from || (inclusive && at == from)) && at <= to)
                _run._events.OnNext({e.function, state.name, e.time});
        }
}

void Animator::Advance(float dt) {
    if (!_controller || !_run._bound) return;
    if (_controller->baseController() != _run._bound) Bind();  // the asset was swapped behind our back
    // Checked after Bind, which leaves -1 when the new base is null or has no states.
    if (_run._state < 0) return;
    TakeTransitions();
    float step = std::max(0.0f, dt) * std::max(0.0f, _speed);
    if (_run._previous >= 0) {
        _run._previousTime += step * _run._bound->states[_run._previous].speed;
        _run._fade += step;
        if (_run._fade >= _run._fadeDuration) _run._previous = -1;
    }
    const AnimatorState& state = _run._bound->states[_run._state];
    const AnimationClip& clip = _controller->ClipOf(state);
    float from = _run._time;
    _run._time += step * state.speed;
    // Holds a clip that does not loop at its end. The max matters when Bind kept the time and the
    // new clip is shorter: at 1.8 s in a 1 s clip the time stays 1.8 instead of jumping back.
    if (!clip.loop) _run._time = std::min(_run._time, std::max(from, clip.length));
    bool inclusive = _run._entered;
    // Cleared before the events go out, so that a handler calling Play can set it again for the
    // next Advance.
    _run._entered = false;
    FireEvents(clip, state, from, _run._time, inclusive);
}

}  // namespace Engine
