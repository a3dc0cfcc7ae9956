#pragma once
// Routines: C++20 coroutines owned by a Behaviour.
//
//   Routine Blink() {
//       WaitSeconds pause(0.5f);            // a wait is a plain value and may be awaited again
//       for (;;) { Toggle(); co_await pause; }
//   }
//   StartRoutine(Blink());
//
// A routine runs synchronously inside StartRoutine up to its first co_await. Where it wakes:
//   WaitSeconds(t)   frame phase of the first later frame whose game time since the wait began
//                    reaches t (so t is rounded up to whole frames; 10 us of float slack)
//   NextFrame()      frame phase of the next frame
//   Frames(n)        frame phase n frames later (n <= 0: does not suspend)
//   Until(pred)      frame phase of the first later frame where pred() holds (no suspension if it
//                    already holds)
//   NextFixedStep()  after the simulation of the next fixed step (awaited inside a FixedUpdate: that
//                    same step)
//   EndOfFrame()     after the late phase of this frame
//   co_await Sub()   starts Sub on the same owner and wakes when it ends
//   co_await handle  wakes when that running routine ends
// Routines end when their object is deactivated or destroyed, or through StopRoutine. Disabling the
// component alone does not stop them. Waking order within a phase is the order of waiting.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace Engine {

class Behaviour;

struct RoutineHandle {
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    uint32_t slot = kNone;
    uint64_t id = 0;
    bool operator==(const RoutineHandle&) const = default;
    explicit operator bool() const { return id != 0; }
};

class Routine {
public:
    struct promise_type {
        Behaviour* owner = nullptr;
        RoutineHandle self;
        RoutineHandle waiter;  // the routine that awaits this one's end
        bool running = false;
        bool killed = false;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Release();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Release(); }

    // Awaiting a routine runs it on the awaiting routine's owner and wakes when it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{std::exchange(_h, {})}; }

    // Gives up ownership of the frame (to the scheduler).
    Handle Detach() { return std::exchange(_h, {}); }

private:
    explicit Routine(Handle h) : _h(h) {}
    void Release() {
        if (_h) _h.destroy();
        _h = {};
    }
    Handle _h;
};

// Awaiting a running routine's handle wakes when that routine ends (at once if it is not running).
struct RoutineEnd {
    RoutineHandle target;
    bool await_ready() const noexcept;
    bool await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
inline RoutineEnd operator co_await(RoutineHandle h) {
    return RoutineEnd{h};
}

// Game seconds; see the header comment for where it wakes. Negative or zero still waits one frame.
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct Frames {
    int count;
    explicit Frames(int n) : count(n) {}
    bool await_ready() const noexcept { return count <= 0; }
    bool await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

inline Frames NextFrame() {
    return Frames(1);
}

struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits until pred() holds; the predicate is kept in the awaiter, so it lives as long as the wait.
struct Until {
    std::function<bool()> pred;
    explicit Until(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const { return !pred || pred(); }
    bool await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace Engine
