#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/Tween.h"

using namespace Engine;

namespace {

// What one run leaves in the process-wide modules (a playing tween, changed physics settings)
// is gone when the next runtime starts, without the caller resetting anything.
TEST(ModuleReset, ANewRuntimeStartsFromAFreshProcessState) {
    float value = 0;
    {
        Runtime first;
        TweenEngine::Default().To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
        Physics::SetGravity({0, 1, 0});
        Physics::SetQueriesHitTriggers(false);
    }
    ASSERT_GT(TweenEngine::Default().ActiveCount(), 0);

    Runtime second;
    EXPECT_EQ(TweenEngine::Default().ActiveCount(), 0);
    EXPECT_EQ(Physics::gravity(), WorldSettings{}.gravity);
    EXPECT_TRUE(Physics::queriesHitTriggers());
}

}  // namespace
