// A steady-state frame must not touch the heap. This executable counts every global operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/testing/Headless.h"

namespace {
// Only ever goes up, as the deletes leave it alone, so tests compare two readings instead of
// expecting a total.
std::atomic<long> g_allocations{0};
}

// For the other allocation tests of this executable.
long AllocationCount() {
    return g_allocations.load();
}

void* operator new(std::size_t size) {
    // Relaxed order is enough because the count guards no other data.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failed allocation, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwarding leaves the counting to the single-object form, so an array counts once.
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    // Memory from the operators above comes from malloc, so each delete form has to hand it to
    // free.
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace Engine;

namespace {
class Spinner : public Behaviour {
protected:
    void Start() override { StartRoutine(Pulse()); }
    void FixedUpdate() override { _speed += 0.01f; }
    void Update() override { transform()->Rotate({0, _speed, 0}); }
    void LateUpdate() override { _seen = transform()->position().x; }

private:
    // Passes through three kinds of wait in turn, so resuming from each is part of the measured
    // frames. The timed wait is built once and awaited again on every lap.
    Routine Pulse() {
        WaitSeconds pause(0.05f);
        for (;;) {
            co_await pause;
            co_await NextFixedStep();
            co_await EndOfFrame();
        }
    }
    float _speed = 0;
    float _seen = 0;
};
}  // namespace

TEST(Allocation, SteadyStateFrameAllocatesNothing) {
    Testing::Headless h;
    int hookCalls = 0;
    auto hook = h.runtime().AddPhaseHook(Phase::Update, 0, [&] { ++hookCalls; });
    // Gives 400 spinners, half of them on children whose parents also turn.
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("Spinner");
        GameObject::Create("Child", go->transform())->AddComponent<Spinner>();
        go->AddComponent<Spinner>();
    }
    h.Frames(30);  // warm up: lists and queues reach their working sizes
    long before = g_allocations.load();
    h.Frames(60);
    EXPECT_EQ(g_allocations.load() - before, 0);
    // 30 warm-up frames plus 60 measured ones, which shows that the frames really ran.
    EXPECT_EQ(hookCalls, 90);
    // The counter is live: making an object does allocate.
    GameObject::Create("Probe");
    // Without this check, a counter that never moved would also pass the zero test above.
    EXPECT_GT(g_allocations.load() - before, 0);
}
