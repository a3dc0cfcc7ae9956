/*
 * Turns named icon art into pixels the first time each name is asked for and hands back the
 * texture coordinates of its cell. Find takes the next cell in row order, Rasterise paints the
 * shapes there, and Distance supplies the signed distance from which each pixel's coverage comes.
 * Shapes live in a unit square with y up while the texture's rows run downwards, so the flip
 * happens during painting. The number of slots doubles as the next free cell, so entries must not
 * be removed.
 */
#include "app/frontend/IconAtlas.h"

#include <algorithm>
#include <cmath>

#include "app/frontend/IconArt.h"

namespace Frontend {

using Engine::Vector2;

namespace {

// Projects p onto the line through a and b and clamps to the segment, so points beyond an end
// measure to that end. A segment of zero length counts as a point, which avoids dividing by zero.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a, ap = p - a;
    float len2 = Vector2::Dot(ab, ab);
    float t = len2 > 0 ? std::clamp(Vector2::Dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (ap - ab * t).magnitude();
}

// Signed distance to a simple polygon: negative inside (crossings of a ray to the right).
float PolygonDistance(Vector2 p, const std::vector<Vector2>& v) {
    float d = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d = std::min(d, SegmentDistance(p, v[j], v[i]));
        // The edge must straddle p's height before the crossing is computed, so the divisor below
        // is never zero. Counting one end as strictly above and the other as not keeps a shared
        // corner from being counted twice.
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

float ArcDistance(Vector2 p, const IconShape& s) {
    Vector2 c = s.points[0];
    float half = s.width * 0.5f;
    if (s.to - s.from >= 360) return std::abs((p - c).magnitude() - s.radius) - half;
    // atan2 gives -180 to 180, so the angle is shifted into the turn that starts at `from`. For an
    // arc from 200 to 340, a point straight below the centre goes from -90 to 270 and falls within
    // it.
    float a = std::atan2(p.y - c.y, p.x - c.x) * Engine::Mathf::Rad2Deg;
    while (a < s.from) a += 360;
    while (a >= s.from + 360) a -= 360;
    if (a <= s.to) return std::abs((p - c).magnitude() - s.radius) - half;
    auto end = [&](float degrees) {
        float r = degrees * Engine::Mathf::Deg2Rad;
        return c + Vector2{std::cos(r), std::sin(r)} * s.radius;
    };
    // In the gap the nearest part of the arc is one of its two ends; measuring to those points is
    // what rounds them.
    return std::min((p - end(s.from)).magnitude(), (p - end(s.to)).magnitude()) - half;
}

float Distance(Vector2 p, const IconShape& s) {
    switch (s.kind) {
        case IconShape::Kind::Disc:
            return (p - s.points[0]).magnitude() - s.radius;
        case IconShape::Kind::Arc:
            return ArcDistance(p, s);
        case IconShape::Kind::Capsule:
            return SegmentDistance(p, s.points[0], s.points[1]) - s.radius;
        case IconShape::Kind::Polygon:
            return PolygonDistance(p, s.points);
    }
    return 1e30f;
}

// The unit-square box a shape can touch.
void Bounds(const IconShape& s, Vector2& lo, Vector2& hi) {
    float grow = s.kind == IconShape::Kind::Polygon ? 0 : s.radius;
    // The box covers the whole circle even for a short arc: larger than needed, but it never cuts
    // the stroke.
    if (s.kind == IconShape::Kind::Arc) grow = s.radius + s.width * 0.5f;
    lo = {1e30f, 1e30f};
    hi = {-1e30f, -1e30f};
    for (Vector2 p : s.points) {
        lo = {std::min(lo.x, p.x - grow), std::min(lo.y, p.y - grow)};
        hi = {std::max(hi.x, p.x + grow), std::max(hi.y, p.y + grow)};
    }
}

// Paints the shapes into one cell (`cell` points at its top-left pixel), each over the ones before.
void Rasterise(const std::vector<IconShape>& shapes, uint8_t* cell, int stride) {
    const int n = IconAtlas::kCell;
    std::vector<float> rgba(static_cast<size_t>(n) * n * 4, 0.0f);
    const float pixel = 1.0f / static_cast<float>(n);
    for (const IconShape& s : shapes) {
        if (s.points.empty()) continue;
        Vector2 lo, hi;
        Bounds(s, lo, hi);
        // One extra pixel on each side leaves room for the soft edge, which reaches half a pixel
        // beyond the shape. The clamps keep painting inside this cell, away from its neighbours.
        int x0 = std::max(0, static_cast<int>(std::floor(lo.x * n)) - 1);
        int x1 = std::min(n, static_cast<int>(std::ceil(hi.x * n)) + 1);
        int y0 = std::max(0, static_cast<int>(std::floor((1 - hi.y) * n)) - 1);
        int y1 = std::min(n, static_cast<int>(std::ceil((1 - lo.y) * n)) + 1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Vector2 p{(static_cast<float>(x) + 0.5f) * pixel, 1 - (static_cast<float>(y) + 0.5f) * pixel};
                // Coverage falls from 1 to 0 across one pixel centred on the outline: half a pixel
                // inside gives 1, on the edge 0.5, half a pixel outside 0.
                float coverage = std::clamp(0.5f - Distance(p, s) / pixel, 0.0f, 1.0f);
                float a = s.color.a * coverage;
                if (a <= 0) continue;
                float* d = &rgba[(static_cast<size_t>(y) * n + static_cast<size_t>(x)) * 4];
                d[0] = s.color.r * a + d[0] * (1 - a);
                d[1] = s.color.g * a + d[1] * (1 - a);
                d[2] = s.color.b * a + d[2] * (1 - a);
                d[3] = a + d[3] * (1 - a);
            }
    }
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            for (int k = 0; k < 4; ++k)
                cell[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x) * 4 + k] =
                    static_cast<uint8_t>(std::lround(
                        std::clamp(rgba[(static_cast<size_t>(y) * n + x) * 4 + k], 0.0f, 1.0f) * 255));
}

}  // namespace

const IconAtlas::Slot* IconAtlas::Find(std::string_view sprite) {
    if (auto it = _slots.find(sprite); it != _slots.end()) return &it->second;
    const std::vector<IconShape>* art = FindIconArt(sprite);
    // Read before the new slot is added, so the first icon gets cell 0. A failed lookup adds
    // nothing and uses up no cell.
    int index = static_cast<int>(_slots.size());
    if (!art || index >= kColumns * kColumns) return nullptr;
    if (_pixels.empty()) _pixels.assign(static_cast<size_t>(kSize) * kSize * 4, 0);
    int cx = (index % kColumns) * kCell, cy = (index / kColumns) * kCell;
    Rasterise(*art, &_pixels[(static_cast<size_t>(cy) * kSize + static_cast<size_t>(cx)) * 4], kSize * 4);
    const float s = static_cast<float>(kSize);
    // Index 10 lies in column 2, row 1: its corner is pixel (256, 128), giving u0 = 0.25 and v0 =
    // 0.125.
    Slot slot{static_cast<float>(cx) / s, static_cast<float>(cy) / s, static_cast<float>(cx + kCell) / s,
              static_cast<float>(cy + kCell) / s};
    // Map entries stay where they are as others are added, so slot pointers handed out earlier
    // remain valid.
    return &_slots.emplace(std::string(sprite), slot).first->second;
}

}  // namespace Frontend
