#pragma once
// Component-wise closeness checks for vectors, with the failing component named by gtest.

#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace TestSupport {

inline void ExpectNear(Engine::Vector2 a, Engine::Vector2 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}
inline void ExpectNear(Engine::Vector3 a, Engine::Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace TestSupport
