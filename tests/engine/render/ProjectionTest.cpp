/*
 * Checks the perspective maths on a plain projection value, with no scene or screen behind it. The
 * first test compares hand-computed points for an easy camera, and the second sends points through
 * a tilted, off-centre camera and back. Rays are checked by their distance to the point they were
 * made from.
 */
#include <gtest/gtest.h>

#include "support/ExpectMath.h"

#include <cmath>

#include "engine/render/Projection.h"

using namespace Engine;
using TestSupport::ExpectNear;

namespace {

// Subtracts the part of d that runs along the ray and measures what is left, which is right only
// for a unit direction. The ray counts as an endless line, so a point behind its origin can also
// give 0, and callers must check the side themselves.
float DistanceToRay(const Ray& r, Vector3 p) {
    Vector3 d = p - r.origin;
    return (d - r.direction * Vector3::Dot(d, r.direction)).magnitude();
}

}  // namespace

TEST(Projection, KnownPointsOfASquareNinetyDegreeView) {
    PerspectiveProjection cam;
    cam.fieldOfView = 90;
    cam.pixelWidth = cam.pixelHeight = 1000;
    ExpectNear(cam.WorldToViewportPoint({0, 0, 4}), {0.5f, 0.5f, 4});
    // At 90 degrees the view reaches as far sideways as it is deep, so x = 2 at depth 2 is the
    // right edge: 0.5 + 2 / (2 * 2) = 1.
    ExpectNear(cam.WorldToViewportPoint({2, 0, 2}), {1.0f, 0.5f, 2});
    ExpectNear(cam.WorldToViewportPoint({0, -3, 3}), {0.5f, 0.0f, 3});
    ExpectNear(cam.WorldToScreenPoint({1, 1, 2}), {750, 750, 2}, 1e-2f);
    // Behind the camera: negative depth.
    EXPECT_LT(cam.WorldToViewportPoint({0, 0, -5}).z, 0);
    // In the camera's own plane the result stays finite.
    Vector3 flat = cam.WorldToViewportPoint({1, 0, 0});
    EXPECT_TRUE(std::isfinite(flat.x) && std::isfinite(flat.y));

    // Turned to look along +x.
    cam.rotation = Quaternion::Euler(0, 90, 0);
    ExpectNear(cam.WorldToViewportPoint({5, 0, 0}), {0.5f, 0.5f, 5});
    // Its right is then -z.
    ExpectNear(cam.WorldToViewportPoint({5, 0, -5}), {1.0f, 0.5f, 5});
}

TEST(Projection, RoundTripsThroughScreenAndRays) {
    PerspectiveProjection cam;
    cam.position = {3, 7, -12};
    cam.rotation = Quaternion::Euler(25, -40, 5);
    cam.fieldOfView = 55;
    cam.pixelWidth = 1080;
    cam.pixelHeight = 1920;
    const Vector3 points[] = {{0, 0, 0}, {-4, 2.5f, 3}, {10, -3, 8}, {3.5f, 6, -9}};
    for (Vector3 p : points) {
        Vector3 screen = cam.WorldToScreenPoint(p);
        ASSERT_GT(screen.z, 0) << "test points are in front of the camera";
        ExpectNear(cam.ScreenToWorldPoint(screen), p, 2e-3f);
        Ray ray = cam.ScreenPointToRay(screen);
        EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
        EXPECT_LT(DistanceToRay(ray, p), 2e-3f) << "the ray through the point's pixel hits the point";
        EXPECT_GT(Vector3::Dot(p - ray.origin, ray.direction), 0) << "and the point lies ahead on it";
        // The ray starts on the near plane.
        Vector3 fwd = cam.rotation * Vector3::forward();
        // Measured along the view direction, because a slanted ray's origin is farther from the
        // camera than the near distance.
        EXPECT_NEAR(Vector3::Dot(ray.origin - cam.position, fwd), cam.nearClipPlane, 1e-4f);
        Vector3 vp = cam.WorldToViewportPoint(p);
        ExpectNear(cam.ViewportToScreenPoint(vp), screen, 1e-2f);
        EXPECT_LT(DistanceToRay(cam.ViewportPointToRay(vp), p), 2e-3f);
    }
    // Depth 0 is the camera position itself.
    ExpectNear(cam.ScreenToWorldPoint({100, 200, 0}), cam.position);
}
