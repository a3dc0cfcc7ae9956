// Leaving out what a picture cannot show: the spheres around placed meshes and the space a camera
// (or the sun's shadow box) sees.

#include <gtest/gtest.h>

#include "app/frontend/Mat4.h"
#include "engine/render/Projection.h"

using Engine::Quaternion;
using Engine::Vector3;
using Frontend::Mat4;

namespace {

TEST(Frustum, SpheresInsideOrReachingInOverlapAndOthersDoNot) {
    Engine::PerspectiveProjection p;
    p.position = {0, 0, 0};
    p.rotation = Quaternion::identity();  // looking along +z
    p.fieldOfView = 60;
    p.pixelWidth = p.pixelHeight = 1000;
    p.nearClipPlane = 0.3f;
    p.farClipPlane = 100;
    // The product applies right to left: world to camera space first, then to clip space.
    const Frontend::Frustum view(Mat4::Perspective(p) * Mat4::View(p));
    // At z 10 a 60 degree view reaches 10 * tan(30°) = 5.77 to each side. The centre at x 6.5 is
    // about 0.63 from the slanted edge plane, less than its radius of 1, so it overlaps. The
    // sphere at z 0.1 ends at 0.2, short of the near plane at 0.3.
    const struct {
        Vector3 centre;
        float radius;
        bool overlaps;
        const char* what;
    } cases[] = {
        {{0, 0, 10}, 0.5f, true, "straight ahead"},
        {{0, 0, -5}, 1, false, "behind the camera"},
        {{0, 0, -5}, 6, true, "behind, but big enough to reach past the camera"},
        {{30, 0, 10}, 1, false, "far to the right"},
        {{6.5f, 0, 10}, 1, true, "just past the right edge, reaching in"},
        {{0, 0, 120}, 5, false, "beyond the far plane"},
        {{0, 0, 0.1f}, 0.1f, false, "before the near plane"},
    };
    for (const auto& c : cases) EXPECT_EQ(view.Overlaps(c.centre, c.radius), c.overlaps) << c.what;
}

TEST(Frustum, TheSphereAroundAPlacedMeshHoldsItsCornersHoweverItIsPlaced) {
    // Turned, stretched, mirrored and sheared by a parent's uneven scale.
    Mat4 parent = Mat4::TRS({1, 2, 3}, Quaternion::Euler({0, 0, 0}), {3, 1, 1});
    // The parent stretches x after the child has turned, which shears the box. No single scale
    // factor of the child describes the result, so the radius has to come from the whole matrix.
    Mat4 model = parent * Mat4::TRS({0, 1, 0}, Quaternion::Euler({0, 45, 30}), {-1, 2, 0.5f});
    const Vector3 lo{-0.5f, 0, -0.5f}, hi{0.5f, 2, 0.5f};
    Vector3 centre;
    float radius = 0;
    Frontend::BoundingSphere(model, lo, hi, centre, radius);
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of the number choose the side on each axis: corner 5 is hi.x, lo.y, hi.z.
        Vector3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        EXPECT_LE((model.MultiplyPoint(p) - centre).magnitude(), radius + 1e-4f) << "corner " << corner;
    }
    // Any huge sphere would hold the corners; this bound rejects one that would make culling
    // useless.
    EXPECT_LT(radius, 6.0f) << "and is not much larger than the box";
}

}  // namespace
