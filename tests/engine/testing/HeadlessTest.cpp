/*
 * Checks the harness that runs the engine without a device, one whole frame at a time. A Headless
 * owns the current runtime, so two must not overlap: the tests that need several let one go out of
 * scope before making the next. Object ids and random numbers start over with a new harness, which
 * makes runs repeatable but also means an old id can come back for a different object.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/scene/Ref.h"
#include "engine/services/FileSystem.h"
#include "engine/testing/Headless.h"

using namespace Engine;
using Engine::Testing::Headless;
using Engine::Testing::HeadlessOptions;

TEST(Headless, EachInstanceStartsClean) {
    uint64_t firstId = 0;
    float firstDraw = 0;
    for (int run = 0; run < 2; ++run) {
        Headless h;
        EXPECT_EQ(h.persistentScene().rootCount(), 0);
        EXPECT_EQ(h.clock().frameCount(), 0);
        GameObject* go = GameObject::Create("Same");
        float draw = Random::value();
        h.Frames(3);
        EXPECT_TRUE(FileSystem::Current().Exists("/data"));
        if (run == 0) {
            firstId = go->GetInstanceID();
            firstDraw = draw;
        } else {
            EXPECT_EQ(go->GetInstanceID(), firstId);  // ids restart: runs name objects alike
            EXPECT_EQ(draw, firstDraw);               // same seed, same numbers
        }
    }
}

TEST(Headless, SecondsAndUntilDriveWholeFrames) {
    HeadlessOptions o;
    o.dt = 1.0 / 60;
    Headless h(o);
    h.Seconds(0.5);
    EXPECT_EQ(h.clock().frameCount(), 30);
    // 0.01 s is 0.6 of a 1/60 s frame, and still runs one whole frame.
    h.Seconds(0.01);
    EXPECT_EQ(h.clock().frameCount(), 31);
    EXPECT_TRUE(h.Until([&] { return h.clock().frameCount() == 40; }));
    EXPECT_EQ(h.clock().frameCount(), 40);
    // The condition never holds, so the limit of 5 ends the wait; those frames have still run,
    // hence 45 below.
    EXPECT_FALSE(h.Until([] { return false; }, 5));
    EXPECT_EQ(h.clock().frameCount(), 45);
}

TEST(Headless, ScriptedTouchesReachInputInTheirFrame) {
    Headless h;
    h.touches().Tap(3, 0, {10, 20});
    int seenIn = 0;
    auto hook = h.runtime().AddPhaseHook(Phase::Update, 0, [&] {
        // Testing for 0 keeps the first frame with a touch, even if the touch lasts into later
        // ones.
        if (Input::touchCount() > 0 && seenIn == 0) seenIn = static_cast<int>(h.clock().frameCount());
    });
    h.Frames(5);
    EXPECT_EQ(seenIn, 3);
}

TEST(Headless, OnlyOneRuntimeAtATime) {
    Headless h;
    EXPECT_THROW(Runtime second, std::logic_error);
    EXPECT_EQ(Runtime::Current(), &h.runtime());
}

TEST(Headless, HandlesFromAnEarlierRuntimeStayEmpty) {
    // Ids restart with every harness, so a kept handle (a static in game code) must not match the
    // new object that gets its id.
    static Ref<GameObject> kept;
    uint64_t keptId = 0;
    {
        Headless h;
        kept = GameObject::Create("Old");
        keptId = kept.id();
    }
    Headless h;
    GameObject* fresh = GameObject::Create("New");
    EXPECT_EQ(fresh->GetInstanceID(), keptId);
    // The ids are equal here, so the handle must tell the objects apart by more than the id.
    EXPECT_FALSE(kept);
}
