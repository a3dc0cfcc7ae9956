/*
 * Answers ray, swept-sphere and overlap queries against one sphere, box, capsule, half-space or
 * triangle, with the query given in the shape's frame. A solid's sweep first tests for overlap at
 * its start, then becomes a ray against the shape grown by the sphere's radius. That ray finds
 * where the sphere's centre stands at contact, so a last step moves the point back along the
 * normal. Overlaps rest on squared distances or on projections onto axes. No state is kept between
 * calls, and the ray formulas need a unit direction.
 */
#include "engine/physics/QueryGeometry.h"

#include <cmath>
#include <limits>
#include <utility>

namespace Engine::QueryGeometry {

namespace {

using V = Vector3;

float Dot(V a, V b) {
    return Vector3::Dot(a, b);
}
V Cross(V a, V b) {
    return Vector3::Cross(a, b);
}

V AxisVector(int axis, float length) {
    V v;
    v[axis] = length;
    return v;
}

// Clamping t makes points past an end measure to that end, and a zero-length segment measures to a
// without dividing by zero. With a = (0,0,0), b = (4,0,0) and p = (6,3,0), 24 / 16 clamps to 1 and
// the result is 4 + 9 = 13.
float SqDistPointSegment(V p, V a, V b, V* closest = nullptr) {
    V ab = b - a;
    float len2 = Dot(ab, ab);
    float t = len2 > 0 ? Mathf::Clamp01(Dot(p - a, ab) / len2) : 0.0f;
    V q = a + ab * t;
    if (closest) *closest = q;
    return (p - q).sqrMagnitude();
}

// Box centred on the origin with half-sizes `h`.
float SqDistPointBox(V p, V h) {
    float d2 = 0;
    for (int i = 0; i < 3; ++i) {
        float over = std::fabs(p[i]) - h[i];
        if (over > 0) d2 += over * over;
    }
    return d2;
}

// Closest point of triangle abc to p (region tests on the vertices, edges and face).
V ClosestPointTriangle(V p, V a, V b, V c) {
    V ab = b - a, ac = c - a, ap = p - a;
    float d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    V bp = p - b;
    float d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    // vc, vb and va are the unscaled barycentric weights of c, b and a. A weight that is not
    // positive puts the projection of p on or past the opposite edge, and the sign tests beside it
    // check that it falls between that edge's ends.
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    V cp = p - c;
    float d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Entry of a ray into the box of half-sizes `h`: the entry distance and the outward normal of the
// entry face. `inside` is set, with t = 0, when the origin is strictly inside.
bool RayBoxEntry(V o, V d, float maxT, V h, float& t, V& normal, bool& inside) {
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = maxT;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray running along this slab does not cross its planes, so it only has to start between
        // them. Dividing by such a small d[i] would blow up the distances.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t1 = (-h[i] - o[i]) * inv, t2 = (h[i] - o[i]) * inv;
        // A ray going up the axis enters through the -h face, and a swap means it goes down and
        // enters through +h. With h = 1, o.x = -3 and d.x = 1, t1 = 2 and t2 = 4: entry at 2 with
        // normal -x.
        float s = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        if (t1 > tEnter) {
            tEnter = t1;
            axis = i;
            sign = s;
        }
        tExit = std::min(tExit, t2);
        if (tExit < tEnter || tExit < 0) return false;
    }
    // The latest slab entry lying behind the origin means that the ray starts inside. The normal
    // is left unwritten then, so callers must look at `inside` before using it.
    inside = axis < 0 || tEnter < 0;
    if (inside) {
        t = 0;
        return true;
    }
    if (tEnter > maxT) return false;
    t = tEnter;
    normal = AxisVector(axis, sign);
    return true;
}

// First entry of a ray into a sphere the origin is outside of; `point` is on the ray.
bool RaySphere(V o, V d, float maxT, V c, float r, Hit& hit) {
    V m = o - c;
    float b = Dot(m, d);
    float cc = Dot(m, m) - r * r;
    if (cc < 0 || b > 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    // The smaller root is the entry, and no division is needed because d is unit length. From z =
    // -5 along +z to a sphere of radius 2 at the origin, b = -5, cc = 21, disc = 4 and t = 3.
    float t = std::max(0.0f, -b - std::sqrt(disc));
    if (t > maxT) return false;
    hit.t = t;
    hit.point = o + d * t;
    hit.normal = (hit.point - c).normalized();
    return true;
}

// Entry of a ray through the side of the cylinder of radius r around segment p0-p1.
bool RayCylinderSide(V o, V d, float maxT, V p0, V p1, float r, Hit& hit) {
    V m = p1 - p0;
    float len2 = Dot(m, m);
    if (len2 < 1e-12f) return false;
    V w = o - p0;
    float md = Dot(m, d), mw = Dot(m, w);
    // Taking out the parts along m leaves a circle test in the plane across the axis. When a is
    // near zero the ray runs parallel to the axis and cannot enter through the side.
    float a = Dot(d, d) - md * md / len2;
    if (a < 1e-12f) return false;
    float b = Dot(w, d) - mw * md / len2;
    float c = Dot(w, w) - mw * mw / len2 - r * r;
    // An origin within the endless cylinder but outside the capsule lies beyond one end, so an end
    // sphere is what the ray can enter first.
    if (c < 0) return false;
    float disc = b * b - a * c;
    if (disc < 0) return false;
    float t = (-b - std::sqrt(disc)) / a;
    if (t < 0 || t > maxT) return false;
    float s = (mw + t * md) / len2;
    if (s < 0 || s > 1) return false;
    hit.t = t;
    hit.point = o + d * t;
    hit.normal = (hit.point - (p0 + m * s)).normalized();
    return true;
}

// A capsule is the union of its side and its two end spheres, so the first entry is the earliest
// entry into any of them. The origin must be outside.
bool RayCapsule(V o, V d, float maxT, V p0, V p1, float r, Hit& hit) {
    if (SqDistPointSegment(o, p0, p1) < r * r) return false;
    bool found = false;
    Hit h;
    if (RayCylinderSide(o, d, maxT, p0, p1, r, h)) {
        hit = h;
        // Shrinking maxT to the best hit so far makes the later tests reject anything farther, so
        // distances need no comparing.
        maxT = h.t;
        found = true;
    }
    if (RaySphere(o, d, maxT, p0, r, h)) {
        hit = h;
        maxT = h.t;
        found = true;
    }
    if (RaySphere(o, d, maxT, p1, r, h)) {
        hit = h;
        found = true;
    }
    return found;
}

V CapsuleEnd(const Solid& s, float sign) {
    return AxisVector(s.axis, s.segmentHalf * sign);
}

// Sphere of radius r swept against the box: a ray against the box grown by r, refined on the
// rounded edges and corners (the grown box is square there, the swept volume is not).
bool SweepBox(V h, V o, float r, V d, float maxT, Hit& hit) {
    V grown = h + V(r, r, r);
    float t;
    V n;
    bool inside;
    if (!RayBoxEntry(o, d, maxT, grown, t, n, inside)) return false;
    V p = o + d * t;
    // One bit per axis records where the entry point lies outside the original box. At most one
    // bit means a flat face, two an edge and three a corner.
    int below = 0, above = 0;
    for (int i = 0; i < 3; ++i) {
        if (p[i] < -h[i]) below |= 1 << i;
        if (p[i] > h[i]) above |= 1 << i;
    }
    int outside = below | above;
    int count = (outside & 1) + ((outside >> 1) & 1) + ((outside >> 2) & 1);
    auto corner = [&](int maxBits) {
        return V((maxBits & 1) ? h.x : -h.x, (maxBits & 2) ? h.y : -h.y, (maxBits & 4) ? h.z : -h.z);
    };
    if (count <= 1) {
        if (inside) return false;  // an overlap, which the caller reports before sweeping
        hit.t = t;
        hit.point = p;
        hit.normal = n;
        return true;
    }
    // These corners differ only on the axis without a bit, so they span the edge beside p. Below
    // on x (1) and above on y (2) give 1 ^ 7 = 6, or (-h.x, h.y, h.z), and 2, or (-h.x, h.y,
    // -h.z).
    if (count == 2) return RayCapsule(o, d, maxT, corner(below ^ 7), corner(above), r, hit);
    bool found = false;
    // Flipping one bit leads from the nearest corner to a neighbour, giving the three edges that
    // meet there. A ray can miss the corner's sphere and still enter one of these edges farther
    // on.
    for (int flip : {1, 2, 4}) {
        Hit e;
        if (RayCapsule(o, d, maxT, corner(above), corner(above ^ flip), r, e)) {
            hit = e;
            maxT = e.t;
            found = true;
        }
    }
    return found;
}

float SqDistance(const Solid& s, V p) {
    switch (s.kind) {
        case Solid::Sphere: {
            float out = std::max(0.0f, p.magnitude() - s.radius);
            return out * out;
        }
        case Solid::Capsule: {
            // The radius must come off the plain distance before squaring, and the clamp gives
            // points inside a distance of 0.
            float out = std::max(
                0.0f, std::sqrt(SqDistPointSegment(p, CapsuleEnd(s, -1), CapsuleEnd(s, 1))) - s.radius);
            return out * out;
        }
        case Solid::Box:
            return SqDistPointBox(p, s.half);
        case Solid::Plane: {
            float out = std::max(0.0f, p.y);
            return out * out;
        }
    }
    return 0;
}

bool Within(float d2, float r) {
    // Touching at exactly r does not count: r = 0.5 rejects a d2 of 0.25. The test for 0 lets a
    // zero radius still overlap a shape that contains the point.
    return d2 == 0 || d2 < r * r;
}

// Squared distance from segment ab to the box of half-sizes h. The distance to a convex set along a
// line is convex, so a golden-section search finds its minimum.
float SqDistSegmentBox(V a, V b, V h) {
    auto f = [&](float t) { return SqDistPointBox(a + (b - a) * t, h); };
    float lo = 0, hi = 1;
    // Because g * g = 1 - g, one old sample lands where the narrowed interval needs it, so each
    // pass costs a single evaluation. The first samples sit near 0.382 and 0.618.
    const float g = 0.6180339887f;
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < 40; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = f(x2);
        }
    }
    // The loop does not sample the segment's two ends, where the minimum may lie, so they are
    // added here.
    return std::min({f(0), f(1), f1, f2});
}

V ToBoxFrame(const Box& box, V p) {
    V q = p - box.center;
    return {Dot(q, box.axes[0]), Dot(q, box.axes[1]), Dot(q, box.axes[2])};
}

// Separating axes between the box of half-sizes a at the origin (frame axes) and `box`.
bool AabbOverlapsBox(V a, const Box& box) {
    // Nearly parallel edges give a cross product close to zero, where rounding alone could look
    // like a gap. This margin widens the projected extents to prevent that, at the price of
    // counting boxes a hair apart as overlapping.
    const float eps = 1e-6f;
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = box.axes[j][i];
            AbsR[i][j] = std::fabs(R[i][j]) + eps;
        }
    V t = box.center;
    V b = box.half;
    for (int i = 0; i < 3; ++i) {
        float rb = b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2];
        if (std::fabs(t[i]) > a[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j];
        float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::fabs(tj) > ra + b[j]) return false;
    }
    // Crossing one edge direction from each box catches boxes that pass edge to edge with no gap
    // along a face normal. The axes stay unscaled, since both sides of the comparison scale alike.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
            float rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
            float tl = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::fabs(tl) > ra + rb) return false;
        }
    }
    return true;
}

V TriangleNormal(V a, V b, V c) {
    return Cross(b - a, c - a).normalized();
}

bool InsideTriangle(V q, V a, V b, V c, V n) {
    // The slightly negative bound lets points on an edge pass despite rounding.
    const float eps = -1e-7f;
    return Dot(Cross(b - a, q - a), n) >= eps && Dot(Cross(c - b, q - b), n) >= eps &&
           Dot(Cross(a - c, q - c), n) >= eps;
}

}  // namespace

bool Raycast(const Solid& s, V o, V d, float maxT, Hit& hit) {
    switch (s.kind) {
        case Solid::Sphere:
            return RaySphere(o, d, maxT, V(), s.radius, hit);
        case Solid::Capsule:
            return RayCapsule(o, d, maxT, CapsuleEnd(s, -1), CapsuleEnd(s, 1), s.radius, hit);
        case Solid::Box: {
            float t;
            V n;
            bool inside;
            if (!RayBoxEntry(o, d, maxT, s.half, t, n, inside) || inside) return false;
            hit.t = t;
            hit.point = o + d * t;
            hit.normal = n;
            return true;
        }
        case Solid::Plane: {
            // Starting below the surface is starting inside, and a level or rising ray does not
            // come down to it. From y = 3 with d.y = -0.5 the distance is 6.
            if (o.y < 0 || d.y >= 0) return false;
            float t = o.y / -d.y;
            if (t > maxT) return false;
            hit.t = t;
            hit.point = o + d * t;
            hit.point.y = 0;
            hit.normal = V::up();
            return true;
        }
    }
    return false;
}

bool SphereCast(const Solid& s, V o, float r, V d, float maxT, Hit& hit) {
    // This has to come first: the sphere, capsule and box tests below report no hit for a start
    // within the grown shape, and the plane's distance would turn negative.
    if (Within(SqDistance(s, o), r)) {
        hit = {0, o, -d};
        return true;
    }
    bool found = false;
    switch (s.kind) {
        case Solid::Sphere:
            found = RaySphere(o, d, maxT, V(), s.radius + r, hit);
            break;
        case Solid::Capsule:
            found = RayCapsule(o, d, maxT, CapsuleEnd(s, -1), CapsuleEnd(s, 1), s.radius + r, hit);
            break;
        case Solid::Box:
            found = SweepBox(s.half, o, r, d, maxT, hit);
            break;
        case Solid::Plane: {
            if (d.y >= 0) return false;
            float t = (o.y - r) / -d.y;
            if (t > maxT) return false;
            hit.t = t;
            hit.point = o + d * t;
            hit.normal = V::up();
            found = true;
            break;
        }
    }
    if (found) hit.point = hit.point - hit.normal * r;
    return found;
}

bool OverlapsSphere(const Solid& s, V c, float r) {
    return Within(SqDistance(s, c), r);
}

bool OverlapsBox(const Solid& s, const Box& box) {
    switch (s.kind) {
        case Solid::Sphere:
            return Within(SqDistPointBox(ToBoxFrame(box, V()), box.half), s.radius);
        case Solid::Capsule: {
            V a = ToBoxFrame(box, CapsuleEnd(s, -1)), b = ToBoxFrame(box, CapsuleEnd(s, 1));
            return Within(SqDistSegmentBox(a, b, box.half), s.radius);
        }
        case Solid::Box:
            return AabbOverlapsBox(s.half, box);
        case Solid::Plane: {
            // reach is the box's half extent along y, so center.y - reach is its lowest point. A
            // cube of half-size 1 at y = 1 merely touches and does not overlap; turned 45 degrees
            // about z, reach is about 1.414 and it does.
            float reach = 0;
            for (int i = 0; i < 3; ++i) reach += box.half[i] * std::fabs(box.axes[i].y);
            return box.center.y - reach < 0;
        }
    }
    return false;
}

bool RaycastTriangle(V a, V b, V c, V o, V d, float maxT, Hit& hit) {
    V e1 = b - a, e2 = c - a;
    V p = Cross(d, e2);
    float det = Dot(e1, p);
    // det nears zero when the ray is parallel to the plane or the triangle has almost no area. Its
    // sign is not tested, so either side can be hit.
    if (std::fabs(det) < 1e-12f) return false;
    float inv = 1.0f / det;
    V tv = o - a;
    // u and v are the weights of b and c, with 1 - u - v left for a, so the point is inside when
    // none is negative.
    float u = Dot(tv, p) * inv;
    if (u < 0 || u > 1) return false;
    V q = Cross(tv, e1);
    float v = Dot(d, q) * inv;
    if (v < 0 || u + v > 1) return false;
    float t = Dot(e2, q) * inv;
    if (t < 0 || t > maxT) return false;
    V n = TriangleNormal(a, b, c);
    if (Dot(n, d) > 0) n = -n;
    hit.t = t;
    hit.point = o + d * t;
    hit.normal = n;
    return true;
}

bool SphereCastTriangle(V a, V b, V c, V o, float r, V d, float maxT, Hit& hit) {
    if (TriangleOverlapsSphere(a, b, c, o, r)) {
        hit = {0, o, -d};
        return true;
    }
    V n = TriangleNormal(a, b, c);
    if (n.sqrMagnitude() == 0) return false;
    float dist = Dot(o - a, n);
    if (dist < 0) {
        n = -n;
        dist = -dist;
    }
    float dn = Dot(d, n);
    // The face can be touched first only by a sphere that is clear of the triangle's plane.
    if (dn < 0 && dist >= r) {
        // The centre has dist - r left to travel and closes -dn per unit of t. With dist = 5, r =
        // 1 and dn = -1, t is 4, and q is the sphere's point that touches the plane.
        float t = (dist - r) / -dn;
        V q = o + d * t - n * r;
        if (t <= maxT && InsideTriangle(q, a, b, c, n)) {
            hit.t = t;
            hit.point = q;
            hit.normal = n;
            return true;
        }
    }
    bool found = false;
    const V edges[3][2] = {{a, b}, {b, c}, {c, a}};
    // Sweeping a sphere against an edge equals casting a ray at a capsule of radius r around it,
    // whose end spheres also cover the corners.
    for (const auto& e : edges) {
        Hit h;
        if (RayCapsule(o, d, maxT, e[0], e[1], r, h)) {
            hit = h;
            maxT = h.t;
            found = true;
        }
    }
    if (found) hit.point = hit.point - hit.normal * r;
    return found;
}

bool TriangleOverlapsSphere(V a, V b, V c, V center, float r) {
    return Within((ClosestPointTriangle(center, a, b, c) - center).sqrMagnitude(), r);
}

bool TriangleOverlapsBox(V a, V b, V c, const Box& box) {
    // Separating axes of a triangle and a box: the box faces, the triangle's plane and the nine
    // cross products of their edges, in the box's frame.
    V v[3] = {ToBoxFrame(box, a), ToBoxFrame(box, b), ToBoxFrame(box, c)};
    V h = box.half;
    for (int i = 0; i < 3; ++i) {
        float lo = std::min({v[0][i], v[1][i], v[2][i]}), hi = std::max({v[0][i], v[1][i], v[2][i]});
        if (lo > h[i] || hi < -h[i]) return false;
    }
    V e[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    V n = Cross(e[0], e[1]);
    float rn = h.x * std::fabs(n.x) + h.y * std::fabs(n.y) + h.z * std::fabs(n.z);
    // The triangle's corners all project to the same value on n, so v[0] stands for them all.
    if (std::fabs(Dot(n, v[0])) > rn) return false;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            V axis = Cross(AxisVector(i, 1), e[j]);
            // An edge parallel to a box axis gives no usable direction, and skipping it cannot
            // invent a gap.
            if (axis.sqrMagnitude() < 1e-12f) continue;
            float p0 = Dot(v[0], axis), p1 = Dot(v[1], axis), p2 = Dot(v[2], axis);
            float ra = h.x * std::fabs(axis.x) + h.y * std::fabs(axis.y) + h.z * std::fabs(axis.z);
            if (std::min({p0, p1, p2}) > ra || std::max({p0, p1, p2}) < -ra) return false;
        }
    }
    return true;
}

}  // namespace Engine::QueryGeometry
