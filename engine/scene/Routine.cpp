/*
 * Runs coroutines from launch to release. Each awaitable hands its suspended coroutine to the
 * single scheduler, which files a wait in a list for the frame, fixed-step or end-of-frame phase,
 * or links it to the routine it awaits. The phase calls walk those lists and resume what is due; a
 * resumed routine either files a new wait or ends, which frees its slot and wakes its waiter.
 * BeginFrame has to come before a frame's phases, as waits are measured against its values.
 */
#include "engine/scene/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RoutineScheduler.h"

namespace Engine {

namespace {
// Float slack for WaitSeconds, so summed frame times that equal the wait on paper do not miss it by
// a rounding error and wake a frame late.
constexpr double kSecondsSlack = 1e-5;
}  // namespace

// Returning from here takes the coroutine to its final suspend point, so a routine that threw
// counts as completed and still wakes its waiter.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(e, owner);
    } catch (...) {
        Log::Error("A routine ended with an exception that is not a std::exception", owner);
    }
}

bool Routine::Awaiter::await_suspend(Handle parent) {
    return RoutineScheduler::Get().SuspendOnChild(parent, std::exchange(child, {}));
}

bool RoutineEnd::await_ready() const noexcept {
    return !RoutineScheduler::Get().IsRunning(target);
}
bool RoutineEnd::await_suspend(Routine::Handle h) const {
    return RoutineScheduler::Get().SuspendOnRoutine(h, target);
}
bool WaitSeconds::await_suspend(Routine::Handle h) const {
    return RoutineScheduler::Get().SuspendFrameWait(h, RoutineScheduler::WaitKind::Seconds, seconds, nullptr);
}
bool Frames::await_suspend(Routine::Handle h) const {
    return RoutineScheduler::Get().SuspendFrameWait(h, RoutineScheduler::WaitKind::Frames, count, nullptr);
}
bool NextFixedStep::await_suspend(Routine::Handle h) const {
    return RoutineScheduler::Get().SuspendFixedStep(h);
}
bool EndOfFrame::await_suspend(Routine::Handle h) const {
    return RoutineScheduler::Get().SuspendEndOfFrame(h);
}
// Passes a pointer into the awaiter, which lives in the suspended coroutine's frame, so it may be
// used only while the routine is alive.
bool Until::await_suspend(Routine::Handle h) const {
    return RoutineScheduler::Get().SuspendFrameWait(h, RoutineScheduler::WaitKind::Until, 0, &pred);
}

RoutineScheduler& RoutineScheduler::Get() {
    // Never destroyed: routine frames may outlive other statics at exit.
    static RoutineScheduler* scheduler = new RoutineScheduler();
    return *scheduler;
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    return Launch(owner, routine.Detach());
}

RoutineHandle RoutineScheduler::Launch(Behaviour& owner, Routine::Handle frame) {
    if (!frame) return {};
    GameObject* go = owner.gameObject();
    if (!go || owner.IsDestroyed() || !go->activeInHierarchy()) {
        Log::Error("Routine not started: " + owner.ToString() + " is inactive or destroyed", &owner);
        frame.destroy();
        return {};
    }
    RoutineHandle h;
    h.id = _nextId++;
    if (!_free.empty()) {
        h.slot = _free.back();
        _free.pop_back();
    } else {
        h.slot = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    // Ids are not reused though slots are: once slot 0 passes from id 5 to id 6, an old handle {0,
    // 5} no longer counts as alive.
    _slots[h.slot] = Slot{h.id, frame};
    auto& p = frame.promise();
    p.owner = &owner;
    p.self = h;
    // Listed before the first resume so that a StopAll made by the routine's own code finds it.
    // The handle returned below may already be dead if the routine ended at once.
    owner._routines.push_back(h);
    Resume(h);
    return h;
}

// Reads the slot's promise, so the handle must have passed Alive first.
bool RoutineScheduler::OwnerDestroyed(RoutineHandle h) const {
    Behaviour* owner = _slots[h.slot].frame.promise().owner;
    return owner && owner->IsDestroyed();
}

void RoutineScheduler::Resume(RoutineHandle h) {
    if (!Alive(h) || OwnerDestroyed(h)) return;
    Routine::Handle frame = _slots[h.slot].frame;
    auto& p = frame.promise();
    p.running = true;
    frame.resume();
    p.running = false;
    if (!frame.done() && !p.killed) return;
    bool completed = frame.done() && !p.killed;
    // Copied out now because Release destroys the frame that holds the promise.
    RoutineHandle waiter = p.waiter;
    Release(h);
    // Only a routine that ran to its end wakes the one awaiting it; a stopped one leaves it waiting.
    if (completed && waiter) Resume(waiter);
}

void RoutineScheduler::Release(RoutineHandle h) {
    Slot& s = _slots[h.slot];
    Routine::Handle frame = s.frame;
    Behaviour* owner = frame.promise().owner;
    // The slot is cleared before the frame is destroyed, so if destructors of the routine's locals
    // call the scheduler, this handle already reads as ended.
    s = Slot{};
    _free.push_back(h.slot);
    if (owner) std::erase(owner->_routines, h);
    frame.destroy();
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (!Alive(h)) return;
    auto& p = _slots[h.slot].frame.promise();
    p.killed = true;
    // A running routine cannot be freed under its own feet; Resume frees it when it suspends.
    if (!p.running) Release(h);
}

void RoutineScheduler::StopAll(Behaviour& owner) {
    if (owner._routines.empty()) return;
    // Stopping in reverse keeps the owner's list edits at its end.
    while (!owner._routines.empty()) {
        RoutineHandle h = owner._routines.back();
        size_t before = owner._routines.size();
        Stop(h);
        // A running routine stays in the list after Stop, so without this pop the loop would not
        // end.
        if (owner._routines.size() == before) owner._routines.pop_back();  // running: freed later
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    return Alive(h);
}

void RoutineScheduler::BeginFrame(uint64_t frame, double gameTime) {
    _frame = frame;
    _time = gameTime;
}

bool RoutineScheduler::SuspendFrameWait(Routine::Handle h, WaitKind kind, double amount,
                                        const std::function<bool()>* pred) {
    auto& p = h.promise();
    // A killed routine suspends without filing a wait, which returns control to Resume to free it.
    if (p.killed) return true;
    // Seconds become an absolute deadline: 0.5 awaited at time 12.0 is stored as 12.5. Other kinds
    // keep the amount as given.
    double value = kind == WaitKind::Seconds ? _time + amount : amount;
    _frameWaits.push_back(Wait{p.self, kind, _frame, value, pred});
    return true;
}

bool RoutineScheduler::SuspendFixedStep(Routine::Handle h) {
    auto& p = h.promise();
    if (!p.killed) _fixedWaits.push_back(p.self);
    return true;
}

bool RoutineScheduler::SuspendEndOfFrame(Routine::Handle h) {
    auto& p = h.promise();
    if (!p.killed) _endWaits.push_back(p.self);
    return true;
}

bool RoutineScheduler::SuspendOnChild(Routine::Handle parent, Routine::Handle child) {
    auto& p = parent.promise();
    if (p.killed) {
        if (child) child.destroy();
        return true;
    }
    // The child runs to its first wait inside this call and may stop the parent. The promise p
    // stays valid even then, because a running routine is only marked as killed.
    RoutineHandle c = Launch(*p.owner, child);
    if (p.killed) return true;
    if (!Alive(c)) return false;  // ended (or was refused) before its first wait: carry on
    _slots[c.slot].frame.promise().waiter = p.self;
    return true;
}

bool RoutineScheduler::SuspendOnRoutine(Routine::Handle h, RoutineHandle target) {
    auto& p = h.promise();
    if (p.killed) return true;
    if (!Alive(target)) return false;
    auto& t = _slots[target.slot].frame.promise();
    if (target == p.self || t.waiter) {
        Log::Error("A routine can be awaited by one other routine only, and not by itself", p.owner);
        return false;
    }
    t.waiter = p.self;
    return true;
}

void RoutineScheduler::RunFramePhase() {
    // Waits filed by routines woken below land past n and are left for a later frame.
    size_t n = _frameWaits.size();
    bool removed = false;
    for (size_t i = 0; i < n; ++i) {
        // A copy, since resuming a routine can grow the vector and move its elements.
        Wait w = _frameWaits[i];
        if (w.routine.id == 0) continue;
        if (!Alive(w.routine)) {
            _frameWaits[i].routine = {};
            removed = true;
            continue;
        }
        if (w.frame >= _frame || OwnerDestroyed(w.routine)) continue;  // began this frame: wakes next one
        bool due = false;
        switch (w.kind) {
            case WaitKind::Seconds:
                due = _time >= w.amount - kSecondsSlack;
                break;
            case WaitKind::Frames:
                // Frames(2) begun in frame 10 is due in frame 12.
                due = _frame >= w.frame + static_cast<uint64_t>(w.amount);
                break;
            case WaitKind::Until:
                try {
                    due = (*w.pred)();
                } catch (const std::exception& e) {
                    Behaviour* owner = _slots[w.routine.slot].frame.promise().owner;
                    Log::Exception(e, owner);
                    _frameWaits[i].routine = {};
                    removed = true;
                    // Unlike an exception in the routine's body, a throwing predicate stops the
                    // routine, so its waiter is not woken.
                    Stop(w.routine);
                    continue;
                }
                break;
        }
        if (!due) continue;
        // Cleared first because a routine uses the same handle for all its waits; a leftover entry
        // could wake it out of a later one.
        _frameWaits[i].routine = {};
        removed = true;
        Resume(w.routine);
    }
    if (removed) std::erase_if(_frameWaits, [](const Wait& w) { return w.routine.id == 0; });
}

void RoutineScheduler::RunFixedStepEnd() {
    // Swapping leaves an empty list for waits filed during the loop, so a routine that waits again
    // wakes in the next step, not in this one.
    std::swap(_fixedWaits, _fixedWaking);
    for (size_t i = 0; i < _fixedWaking.size(); ++i) Resume(_fixedWaking[i]);
    _fixedWaking.clear();
}

void RoutineScheduler::RunEndOfFrame() {
    std::swap(_endWaits, _endWaking);
    for (size_t i = 0; i < _endWaking.size(); ++i) Resume(_endWaking[i]);
    _endWaking.clear();
}

// Frames are destroyed directly, without Release, so the owners' lists are not edited. _nextId
// keeps counting, so a handle from before the reset cannot match a new routine in the same slot.
void RoutineScheduler::Reset() {
    for (auto& s : _slots)
        if (s.id != 0) s.frame.destroy();
    _slots.clear();
    _free.clear();
    _frameWaits.clear();
    _fixedWaits.clear();
    _fixedWaking.clear();
    _endWaits.clear();
    _endWaking.clear();
    _frame = 0;
    _time = 0;
}

}  // namespace Engine
