#pragma once
// RoutineScheduler: owns the frames of running routines and wakes them in the phases the frame loop
// calls (see Routine.h for where each wait wakes). Routines are keyed by a slot and an id, so a
// stopped routine's pending waits are simply skipped. Waking does not allocate.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Routine.h"

namespace Engine {

class RoutineScheduler {
public:
    static RoutineScheduler& Get();

    RoutineHandle Start(Behaviour& owner, Routine routine);
    // Ends a routine where it waits (at its next suspension when it is the one running).
    void Stop(RoutineHandle handle);
    void StopAll(Behaviour& owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t runningCount() const { return _slots.size() - _free.size(); }

    // --- driven by the frame loop ---
    // The frame number and game time (seconds) that waits started from now on count from.
    void BeginFrame(uint64_t frame, double gameTime);
    void RunFramePhase();
    void RunFixedStepEnd();
    void RunEndOfFrame();
    // Drops every routine without running it further (a fresh runtime).
    void Reset();

    // --- used by the awaitables ---
    enum class WaitKind : uint8_t { Seconds, Frames, Until };
    bool SuspendFrameWait(Routine::Handle h, WaitKind kind, double amount, const std::function<bool()>* pred);
    bool SuspendFixedStep(Routine::Handle h);
    bool SuspendEndOfFrame(Routine::Handle h);
    bool SuspendOnChild(Routine::Handle parent, Routine::Handle child);
    bool SuspendOnRoutine(Routine::Handle h, RoutineHandle target);

private:
    RoutineScheduler() = default;
    struct Slot {
        uint64_t id = 0;
        Routine::Handle frame;
    };
    struct Wait {
        RoutineHandle routine;
        WaitKind kind;
        uint64_t frame;  // frame in which the wait began
        double amount;   // Seconds: game time to reach; Frames: frames to pass
        const std::function<bool()>* pred;
    };
    bool Alive(RoutineHandle h) const {
        return h.slot < _slots.size() && _slots[h.slot].id == h.id && h.id != 0;
    }
    // A routine whose object is destroyed stays where it waits until the teardown kills it.
    bool OwnerDestroyed(RoutineHandle h) const;
    RoutineHandle Launch(Behaviour& owner, Routine::Handle frame);
    void Resume(RoutineHandle h);
    void Release(RoutineHandle h);

    std::vector<Slot> _slots;
    std::vector<uint32_t> _free;
    uint64_t _nextId = 1;
    std::vector<Wait> _frameWaits;
    std::vector<RoutineHandle> _fixedWaits, _fixedWaking;
    std::vector<RoutineHandle> _endWaits, _endWaking;
    uint64_t _frame = 0;
    double _time = 0;
};

}  // namespace Engine
