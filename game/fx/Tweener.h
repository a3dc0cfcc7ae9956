#pragma once
// The two-state tweeners: small designer-placed components that animate one property of one object
// between two configured states, A and B. Game code holds them through ABTweener and asks for one of
// four things: animate to A or B (DoA, DoB) or jump there (ForceA, ForceB). A tweener registers with
// the update system only while a tween runs, so an idle one costs nothing.

#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/assets/Reflect.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"
#include "game/frame/UpdateContracts.h"

namespace Tweening {

enum class ABState : int32_t { AState = 0, BState = 1 };

// How a tweener steps its value; there are no values 2 to 4.
enum class TweenType : int32_t { MoveTowards = 0, Lerp = 1, InOutBack = 5, CustomCurve = 6 };

// Base of every tweener: the subjects it reports on and whether a tween runs.
class Tweener : public Engine::Behaviour, public UpdateSys::IUpdatable {
public:
    std::string TypeName() const override { return "Tweener"; }

    // Which of these fire is up to each member (see its header).
    Engine::FreshOnCopy<Engine::Subject<Engine::Unit>> OnStarted;  // a copy has no listeners
    Engine::FreshOnCopy<Engine::Subject<Engine::Unit>> OnTween;    // a copy has no listeners
    Engine::FreshOnCopy<Engine::Subject<Engine::Unit>> Complete;   // a copy has no listeners

    bool IsRunning() const { return _run._isRunning; }
    void SetIsRunning(bool value) { _run._isRunning = value; }

    // Leaves the update system; the property keeps its current value.
    virtual void Stop() = 0;

protected:
    Tweener() = default;
    // A copy keeps its settings; its subjects start without subscribers.
    // Every member stops its tween when it is disabled.
    void OnDisable() override { Stop(); }

private:
    // Runtime state: a copy starts with its own.
    struct RunState {
        bool _isRunning = false;
    };
    Engine::FreshOnCopy<RunState> _run;
};

class ABTweener : public Tweener {
public:
    std::string TypeName() const override { return "ABTweener"; }

    Engine::FreshOnCopy<Engine::Subject<Engine::Unit>> AReached;  // a copy has no listeners
    Engine::FreshOnCopy<Engine::Subject<Engine::Unit>> BReached;  // a copy has no listeners

    // The state last reported (A for a tweener that never ran or jumped).
    virtual ABState CurrentState() const = 0;
    virtual void SetCurrentState(ABState state) = 0;
    virtual void DoA() = 0;
    virtual void DoB() = 0;
    virtual void ForceA() = 0;
    virtual void ForceB() = 0;

protected:
    ABTweener() = default;
};

}  // namespace Tweening

template <>
struct Engine::Assets::EnumInfo<Tweening::TweenType> {
    static constexpr std::string_view What = "tween type";
    static constexpr std::pair<Tweening::TweenType, std::string_view> Names[] = {
        {Tweening::TweenType::MoveTowards, "MoveTowards"},
        {Tweening::TweenType::Lerp, "Lerp"},
        {Tweening::TweenType::InOutBack, "InOutBack"},
        {Tweening::TweenType::CustomCurve, "CustomCurve"}};
};

template <>
struct Engine::Assets::EnumInfo<Tweening::ABState> {
    static constexpr std::string_view What = "tween state";
    static constexpr std::pair<Tweening::ABState, std::string_view> Names[] = {
        {Tweening::ABState::AState, "AState"}, {Tweening::ABState::BState, "BState"}};
};
