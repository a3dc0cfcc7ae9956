#pragma once
// FreshOnCopy<State>: a member that every copy of its owner gets newly made (State()), never copied.
// A component keeps its runtime state in one such member beside its settings, so that the
// compiler's copy (Instantiate, pools) takes every setting and starts with its own fresh state.

namespace Engine {

template <class State>
struct FreshOnCopy : State {
    FreshOnCopy() = default;
    FreshOnCopy(const FreshOnCopy&) : State() {}
    FreshOnCopy& operator=(const FreshOnCopy&) { return *this; }
};

}  // namespace Engine
