/*
 * Provides the scalar helpers and small value types that the engine's geometry is written with.
 * Mathf holds the scalar functions that the types build on, and the compound assignments go
 * through the plain operators, so each formula stands in one place. The longer quaternion
 * functions are only declared here and defined in Math.cpp. Equality differs by type: Vector2,
 * Vector3 and Quaternion compare with a tolerance, while Vector4, Color, Rect and LayerMask
 * compare exactly.
 */
#pragma once
// Value types of the engine: vectors, quaternions, colours, bounds, rays, rects and layer masks.
// Units are metres, seconds and degrees unless a name says otherwise. All single precision, like the
// data the game was tuned with.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>

namespace Engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float, so a non-negative value is below it only when it is exactly zero.
inline constexpr float Epsilon = 1.401298e-45f;

// Needs lo <= hi. NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
// A t outside 0..1 sticks to the ends: Lerp(10, 20, 1.5) is 20, where LerpUnclamped gives 25.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Undoes Lerp, telling how far v lies from a to b. Falling ranges work too: InverseLerp(10, 0,
// 2.5) is -7.5 / -10 = 0.75. Equal ends give 0 instead of a division by zero.
inline float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
// Moves `current` toward `target` by at most `maxDelta`, never overshooting.
inline float MoveTowards(float current, float target, float maxDelta) {
    // Testing the remaining gap first lands exactly on the target: from 9 toward 10 by 3 gives 10,
    // not 12.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// Equality with a tolerance that scales with the magnitude of the operands.
inline bool Approximately(float a, float b) {
    // The relative part shrinks to nothing near zero, so the Epsilon term acts as a floor. Without
    // it two zeros would fail the strict comparison.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
// Wraps an angle difference into (-180, 180].
inline float DeltaAngle(float current, float target) {
    // fmod keeps the sign of the difference, so negative results are lifted by a turn first. From
    // 350 to 10, -340 becomes 20; from 10 to 350, 340 becomes -20.
    float d = std::fmod(target - current, 360.0f);
    if (d < 0) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}
// floor rounds down, so negative input wraps upward: Repeat(-0.5, 3) is -0.5 + 3 = 2.5. The clamp
// catches rounding at the edges, so the result can equal `length`, which must be above zero.
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // This cubic has zero slope at 0 and 1, so the blend eases in and out. For t = 0.25 it gives
    // 0.1875 - 0.03125 = 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector2 normalized() const {
        float m = magnitude();
        // A very short vector has no dependable direction and gives zero, so the result is not
        // certain to have unit length.
        return m > 1e-5f ? *this / m : Vector2{};
    }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }
    // Equal when the squared distance is below 1e-10, as the game's comparisons expect.
    bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
};
inline constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vector2 can be passed where a Vector3 is wanted and lands on z = 0. The
    // way back loses z and needs a cast.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    Vector3& operator/=(float s) { return *this = *this / s; }
    // There is no range check: any index other than 0 and 1 reaches z.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    explicit operator Vector2() const { return {x, y}; }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector, or zero when the length is 1e-5 or less.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : Vector3{};
    }
    void Normalize() { *this = normalized(); }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Swapping the arguments flips the sign. Cross(right, up) is forward, and LookRotation relies
    // on this handedness to build its axes.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }
    // Moves `current` toward `target` by at most `maxDistanceDelta`, never overshooting.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        Vector3 d = target - current;
        float sq = d.sqrMagnitude();
        // A zero distance must return here, or the division below would be 0 / 0. The sign test is
        // needed because squaring hides a negative step, which moves away from the target.
        if (sq == 0 || (maxDistanceDelta >= 0 && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
        return current + d / std::sqrt(sq) * maxDistanceDelta;
    }
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        float sq = Dot(onNormal, onNormal);
        // Dividing by the squared length lets onNormal have any length: (3, 4, 0) on (2, 0, 0) is
        // 6 / 4 = 1.5 times (2, 0, 0), so (3, 0, 0). A zero onNormal gives zero.
        return sq < Mathf::Epsilon ? Vector3{} : onNormal * (Dot(v, onNormal) / sq);
    }
    // Removes the part of v along the normal; a zero planeNormal leaves v as it is.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
    // Shorter vectors pass through untouched. The test compares squares, so maxLength must not be
    // negative.
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
    }
    // Unsigned angle in degrees, 0 when either vector is (almost) zero.
    static float Angle(Vector3 from, Vector3 to) {
        float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < 1e-15f) return 0;
        // For parallel vectors rounding can push the ratio just past 1, where acos returns NaN,
        // hence the clamp.
        return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // The axis decides only the sign, not the size: forward to right about up is +90, right to
    // forward is -90. A zero dot product keeps the angle positive.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        float a = Angle(from, to);
        return Dot(axis, Cross(from, to)) < 0 ? -a : a;
    }
    // The normal must have unit length. (1, -1, 0) against up has dot product -1, so 2 is added
    // along up, giving (1, 1, 0).
    static Vector3 Reflect(Vector3 dir, Vector3 normal) { return dir - normal * (2.0f * Dot(normal, dir)); }

    // Equal when the squared distance is below 1e-10.
    bool operator==(Vector3 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    // Exact component equality, for tests and hashing.
    bool ExactlyEquals(Vector3 o) const { return x == o.x && y == o.y && z == o.z; }
};
inline constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}
std::ostream& operator<<(std::ostream& os, Vector3 v);

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    bool operator==(const Vector4&) const = default;
};

// A rotation: x, y and z hold the axis times the sine of half the angle, w the cosine. Rotating a
// vector, Inverse and Angle assume unit length, which writing the fields directly does not ensure.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // Applies `o` first, then this one, so (a * b) * v matches a * (b * v) and the order of
    // factors matters.
    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Inline, as transforms and physics call it for every point they move.
    Vector3 operator*(Vector3 v) const {
        // v' = v + 2w(q×v) + 2 q×(q×v)
        Vector3 q{x, y, z};
        // Both remaining terms share this product, so a point costs two cross products. The short
        // form holds only for unit quaternions.
        Vector3 t = Vector3::Cross(q, v) * 2.0f;
        return v + t * w + Vector3::Cross(q, t);
    }
    // Same rotation when the dot product of the two quaternions is close to 1.
    bool operator==(Quaternion o) const { return Dot(*this, o) > 1.0f - 1e-6f; }

    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Long chains of products drift from unit length through rounding, and this restores it. All
    // zeros hold no rotation and become identity.
    Quaternion normalized() const {
        float m = std::sqrt(Dot(*this, *this));
        if (m < Mathf::Epsilon) return identity();
        return {x / m, y / m, z / m, w / m};
    }
    // Negating the axis undoes the rotation only at unit length, since nothing is divided by the
    // squared length.
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    // Rotation about `axis` by `angle` degrees.
    static Quaternion AngleAxis(float angle, Vector3 axis);
    // Rotation by Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    // Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    // Rotation whose forward is `forward` and whose up is as close to `up` as possible; identity
    // when `forward` is (almost) zero.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Angle in degrees between two rotations: 0 when they are the same rotation.
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
};
std::ostream& operator<<(std::ostream& os, Quaternion q);

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // Alpha is scaled along with the colour and no channel is clamped, so results may leave 0..1.
    // Lerp needs the operators to treat all four channels alike.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    static Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        return x + (y - x) * t;
    }
    bool operator==(const Color&) const = default;
};

// Axis-aligned box given by its centre and half-size.
struct Bounds {
    Vector3 center, extents;
    constexpr Bounds() = default;
    // Takes the full size but stores half: size (2, 4, 6) becomes extents (1, 2, 3).
    constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // Points on the faces count as inside, unlike the far edges of a Rect.
    bool Contains(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Grows the corners, then derives centre and extents again. An x range of -1..1 given 3
    // becomes -1..3, so centre 1 and extent 2. A default Bounds is a point at the origin and keeps
    // the origin inside, so start from the first point when that is unwanted.
    void Encapsulate(Vector3 p) {
        Vector3 lo = Vector3::Min(min(), p), hi = Vector3::Max(max(), p);
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    // Clamps each axis to the box, so a point already inside comes back unchanged.
    Vector3 ClosestPoint(Vector3 p) const { return Vector3::Max(min(), Vector3::Min(max(), p)); }
};

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Ray() = default;
    // Normalising makes GetPoint's distance a true length: with direction (0, 0, 5), distance 2
    // lands 2 along z, not 10. Code that sets `direction` itself must keep it at unit length.
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    // The near edges are inside and the far ones are not, so rects side by side do not both claim
    // their shared edge: x 0 with width 10 holds 0 but not 10.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

// A set of the 32 physics layers, one bit per layer.
struct LayerMask {
    uint32_t value = 0;
    constexpr LayerMask() = default;
    // Explicit, so a layer number cannot pass silently as a mask: layer 3 is the value 8, which
    // Of(3) builds.
    constexpr explicit LayerMask(uint32_t v) : value(v) {}
    static constexpr LayerMask All() { return LayerMask(0xFFFFFFFFu); }
    // The layer must be 0..31, as shifting by any other amount is undefined.
    static constexpr LayerMask Of(int layer) { return LayerMask(1u << layer); }
    // The range tests come first so that the shift is reached only with a valid amount; a layer
    // outside 0..31 counts as absent.
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace Engine
