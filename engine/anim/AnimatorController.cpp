/*
 * Looks up states, parameters and clips by name, and lists faults in controller data as readable
 * messages. Lookups take the first match and report nothing themselves: a bad default name falls
 * back to the first state, and a clip without an override to the state's own. The Problems methods
 * only read the data and return their findings.
 */
#include "engine/anim/AnimatorController.h"

#include <set>

namespace Engine {

// With duplicate names the first wins, so a later one cannot be reached by name.
int AnimatorController::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    if (defaultState.empty()) return 0;
    int i = StateIndex(defaultState);
    return i >= 0 ? i : 0;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    for (auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

std::vector<std::string> AnimatorController::Problems() const {
    std::vector<std::string> out;
    if (states.empty()) out.push_back("the controller has no states");
    std::set<std::string, std::less<>> names;
    // The insert fails for a name already present, so a name used three times gives two messages.
    for (auto& s : states)
        if (!names.insert(s.name).second) out.push_back("state \"" + s.name + "\" is defined twice");
    std::set<std::string, std::less<>> params;
    for (auto& p : parameters)
        if (!params.insert(p.name).second) out.push_back("parameter \"" + p.name + "\" is defined twice");
    if (!defaultState.empty() && StateIndex(defaultState) < 0)
        out.push_back("default state \"" + defaultState + "\" is not a state");
    for (auto& t : transitions) {
        // "*" is special only as a source; as a target it is looked up like any other name.
        if (t.from != "*" && StateIndex(t.from) < 0)
            out.push_back("transition from unknown state \"" + t.from + "\"");
        if (StateIndex(t.to) < 0) out.push_back("transition to unknown state \"" + t.to + "\"");
        for (auto& c : t.conditions)
            if (!FindParameter(c.parameter))
                out.push_back("transition " + t.from + " -> " + t.to + " names unknown parameter \"" +
                              c.parameter + "\"");
        // Nothing would hold such a transition back: it could be taken on the first Advance in its
        // source state.
        if (t.conditions.empty() && !t.hasExitTime)
            out.push_back("transition " + t.from + " -> " + t.to +
                          " has neither conditions nor an exit time");
    }
    for (auto& s : states)
        for (auto& e : s.clip.events)
            if (e.time > s.clip.length)
                out.push_back("event \"" + e.function + "\" of state \"" + s.name +
                              "\" lies after the clip's end");
    return out;
}

// Matches the clip's name, not the state's, so two states whose clips share a name both get the
// replacement. The reference points into this override or into the state.
const AnimationClip& AnimatorOverrideController::ClipOf(const AnimatorState& state) const {
    for (auto& o : overrides)
        if (o.original == state.clip.name) return o.clip;
    return state.clip;
}

std::vector<std::string> AnimatorOverrideController::Problems() const {
    std::vector<std::string> out;
    const AnimatorController* base = controller.get();
    // Returns at once, as the checks below read the base's states.
    if (!base) return {"the override has no controller"};
    for (auto& o : overrides) {
        bool found = false;
        for (auto& s : base->states) found = found || s.clip.name == o.original;
        if (!found)
            out.push_back("override of clip \"" + o.original + "\", which the controller does not play");
    }
    return out;
}

}  // namespace Engine
