/*
 * Checks who is called, and in what order, when a Subject fires while its subscriptions change,
 * when a handler fires it again or throws, and how ReactiveBool filters repeated values. Handlers
 * record their calls in local lists or counters, and the returned Disposable objects are kept
 * because they hold the subscriptions.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Rx.h"

using namespace Engine;

TEST(Subject, DeliversInOrderOverTheSubscribersPresentAtStart) {
    Subject<int> s;
    std::vector<std::string> calls;
    Disposable late;
    Disposable second;
    auto a = s.Subscribe([&](int v) {
        calls.push_back("a" + std::to_string(v));
        // Added during delivery: not called for this value.
        if (v == 1) late = s.Subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });
        // Disposed during delivery before its turn: not called.
        second.Dispose();
    });
    second = s.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    s.OnNext(1);
    s.OnNext(2);
    // For 1, the first handler adds late and disposes second, so only a1 is recorded; for 2, late
    // takes its turn.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2", "late2"}));
}

TEST(Subject, NestedFireIsDeliveredInsideAndExceptionStopsDelivery) {
    Subject<int> s;
    std::vector<int> seen;
    auto a = s.Subscribe([&](int v) {
        seen.push_back(v);
        if (v == 1) s.OnNext(2);
    });
    auto b = s.Subscribe([&](int v) {
        seen.push_back(v * 10);
        if (v == 3) throw std::runtime_error("boom");
    });
    auto c = s.Subscribe([&](int v) { seen.push_back(v * 100); });
    s.OnNext(1);
    // The nested 2 reaches all three handlers (2, 20, 200) before the outer 1 goes on to the
    // second and third (10, 100).
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 20, 200, 10, 100}));
    seen.clear();
    EXPECT_THROW(s.OnNext(3), std::runtime_error);
    EXPECT_EQ(seen, (std::vector<int>{3, 30}));
    // The throw ends that delivery but unsubscribes nobody.
    EXPECT_EQ(s.ObserverCount(), 3u);
}

TEST(Subject, CompositeDisposesOnDestructionAndAfterDispose) {
    Subject<Unit> s;
    int calls = 0;
    {
        CompositeDisposable group;
        group.Add(s.Subscribe([&](Unit) { ++calls; }));
        s.OnNext({});
    }
    s.OnNext({});
    EXPECT_EQ(calls, 1);
    CompositeDisposable done;
    done.Dispose();
    // A group already disposed drops what is added to it at once, so the count stays at 1.
    done.Add(s.Subscribe([&](Unit) { ++calls; }));
    s.OnNext({});
    EXPECT_EQ(calls, 1);
}

TEST(ReactiveBool, ReplaysCurrentAndNotifiesOnlyOnChange) {
    ReactiveBool flag(true);
    std::vector<bool> seen;
    auto d = flag.Subscribe([&](bool v) { seen.push_back(v); });
    flag.SetValue(true);
    flag.SetValue(false);
    flag.SetValue(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}
