#pragma once
// Exact narrow phase of the world's queries: rays, sphere sweeps, sphere and oriented-box overlaps
// against one shape in that shape's own frame. Written by hand rather than taken from the solver's
// collision code so that flat faces give exact normals, distances are exact rather than iterated, and
// starting inside a shape has one documented meaning:
// - a ray that starts inside a solid shape does not hit it;
// - a sweep whose start sphere already overlaps a shape reports it at distance 0, with the sweep's
//   origin as the point and the reversed direction as the normal.

#include "engine/core/Math.h"

namespace Engine::QueryGeometry {

// A solid shape centred on its frame's origin. Capsules and planes are normalised to this form:
// a capsule is the segment from -segmentHalf to +segmentHalf along `axis`, grown by `radius`; a plane
// is the half-space y <= 0.
struct Solid {
    enum Kind { Sphere, Box, Capsule, Plane } kind = Sphere;
    float radius = 0;
    float segmentHalf = 0;
    int axis = 1;
    Vector3 half;
};

struct Hit {
    float t = 0;     // distance along the unit direction
    Vector3 point;   // on the shape's surface
    Vector3 normal;  // unit, facing the query
};

// An oriented box: centre and three unit axes, all in the frame the test runs in.
struct Box {
    Vector3 center;
    Vector3 axes[3];
    Vector3 half;
};

// `d` is unit length; hits beyond `maxT` are ignored.
bool Raycast(const Solid& s, Vector3 o, Vector3 d, float maxT, Hit& hit);
// A sphere of radius `r` swept from `o` along `d`. Returns true with t = 0 when the start overlaps.
bool SphereCast(const Solid& s, Vector3 o, float r, Vector3 d, float maxT, Hit& hit);
bool OverlapsSphere(const Solid& s, Vector3 c, float r);
bool OverlapsBox(const Solid& s, const Box& box);

// Two-sided triangles, for static meshes.
bool RaycastTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 o, Vector3 d, float maxT, Hit& hit);
bool SphereCastTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 o, float r, Vector3 d, float maxT, Hit& hit);
bool TriangleOverlapsSphere(Vector3 a, Vector3 b, Vector3 c, Vector3 center, float r);
bool TriangleOverlapsBox(Vector3 a, Vector3 b, Vector3 c, const Box& box);

}  // namespace Engine::QueryGeometry
