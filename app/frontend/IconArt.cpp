/*
 * Builds the game's icons as lists of simple shapes (discs, arcs, capsules, polygons) in a unit
 * square with y pointing up, and hands them out by sprite name. Drawing functions write through a
 * Pen, which places and scales their coordinates and appends to one shape list; the order of the
 * calls matters, since later shapes are meant to cover earlier ones. The first lookup runs
 * BuildArt, which fills a map by combining emblems, hands, badges and a grey filter; after that
 * the map is only read. The two public functions at the end return pointers and views into that
 * map.
 */
#include "app/frontend/IconArt.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace Frontend {

using Engine::Color;
using Engine::Vector2;

namespace {

using Shapes = std::vector<IconShape>;
using K = IconShape::Kind;

// A pen that draws into a shape list, placing unit-square art at `origin` scaled by `scale`, so an
// emblem can be drawn full size or small on a badge.
struct Pen {
    // Held by reference, so the const drawing methods can still append to it, and a second Pen
    // made from it adds to the same icon.
    Shapes& out;
    Vector2 origin{0, 0};
    float scale = 1;

    // Places unit-square art: with origin (0.32, 0.14) and scale 0.34, the point (0.5, 0.5) lands
    // on (0.49, 0.31). Lengths such as radii and widths are scaled separately by the callers,
    // without the origin.
    Vector2 At(float x, float y) const { return {origin.x + x * scale, origin.y + y * scale}; }
    void Disc(float x, float y, float r, Color c) const {
        out.push_back({K::Disc, c, {At(x, y)}, r * scale});
    }
    // `w` is the full width of the stroke, while a capsule's `r` is half of its own, so an arc
    // continuing a capsule needs twice that number. `from` and `to` are degrees counterclockwise
    // from the right, with `from` below `to`; they pass through unscaled.
    void Arc(float x, float y, float r, float w, float from, float to, Color c) const {
        out.push_back({K::Arc, c, {At(x, y)}, r * scale, w * scale, from, to});
    }
    void Capsule(float x0, float y0, float x1, float y1, float r, Color c) const {
        out.push_back({K::Capsule, c, {At(x0, y0), At(x1, y1)}, r * scale});
    }
    // Corners may run in either direction and the outline may be concave (Lightning, Spark and
    // Plant are), so whatever fills these must not assume convex, counterclockwise input.
    void Polygon(std::initializer_list<Vector2> corners, Color c) const {
        IconShape s{K::Polygon, c, {}};
        for (Vector2 p : corners) s.points.push_back(At(p.x, p.y));
        out.push_back(std::move(s));
    }
    // A drop: the disc around (x, y) of radius r drawn out to a point at (tipX, tipY), its sides
    // tangent to the disc.
    void Drop(float x, float y, float r, float tipX, float tipY, Color c) const {
        // Works in unscaled art coordinates; Disc and Polygon apply the pen's placement
        // afterwards, so applying it here too would place the drop twice.
        Vector2 centre{x, y}, tip{tipX, tipY};
        Vector2 along = tip - centre;
        // The tip must lie further than `r` from the centre: at distance 0 the division below
        // fails, and inside the disc the square root gets a negative number and the corners become
        // NaN.
        float d = along.magnitude();
        along = along / d;
        Vector2 side{along.y, -along.x};
        // Sine and cosine of half the angle at the tip, from the right triangle of centre, tangent
        // point and tip. Water's outer drop has r 0.28 and d 0.54, so sin is about 0.519 and cos
        // about 0.855.
        float sin = r / d, cos = std::sqrt(1 - sin * sin);
        // The tangent points sit r * sin along the axis and r * cos to either side. For Water's
        // outer drop that is 0.145 up and 0.239 across, giving about (0.739, 0.525) and (0.261,
        // 0.525).
        Vector2 a = centre + along * (r * sin) + side * (r * cos),
                b = centre + along * (r * sin) - side * (r * cos);
        Disc(x, y, r, c);
        // Going back through the centre makes the polygon overlap the disc, so no gap can show
        // between them. In a translucent colour that overlap would be painted twice; the drops
        // here are opaque.
        Polygon({a, tip, b, centre}, c);
    }
    // A capsule from the centre (x, y) outwards at `degrees`, from `r0` to `r1`.
    void Ray(float x, float y, float degrees, float r0, float r1, float thickness, Color c) const {
        // Degrees turn counterclockwise from the right. `thickness` is the capsule's radius, so
        // the stroke is twice as wide and its round ends reach that much beyond r0 and r1.
        float a = degrees * Engine::Mathf::Deg2Rad;
        Capsule(x + std::cos(a) * r0, y + std::sin(a) * r0, x + std::cos(a) * r1, y + std::sin(a) * r1,
                thickness, c);
    }
};

const Color kWhite{1, 1, 1, 1};
// Partly transparent, so the colour beneath still shows through the glint.
const Color kHighlight{1, 1, 1, 0.65f};

void Knife(const Pen& p) {
    p.Polygon({{0.29f, 0.35f}, {0.35f, 0.27f}, {0.80f, 0.70f}, {0.88f, 0.88f}, {0.70f, 0.80f}},
              {0.86f, 0.89f, 0.94f, 1});
    // Shades the lower half of the blade: (0.32, 0.31) is the midpoint of the blade's base edge,
    // and the other corners are shared with the blade so the outer edges coincide.
    p.Polygon({{0.32f, 0.31f}, {0.35f, 0.27f}, {0.80f, 0.70f}, {0.88f, 0.88f}}, {0.62f, 0.67f, 0.75f, 1});
    p.Capsule(0.22f, 0.38f, 0.38f, 0.22f, 0.045f, {0.85f, 0.66f, 0.25f, 1});
    p.Capsule(0.13f, 0.13f, 0.27f, 0.27f, 0.06f, {0.50f, 0.31f, 0.17f, 1});
}

void Water(const Pen& p) {
    p.Drop(0.5f, 0.38f, 0.28f, 0.5f, 0.92f, {0.22f, 0.58f, 1, 1});
    p.Drop(0.5f, 0.34f, 0.16f, 0.5f, 0.62f, {0.45f, 0.75f, 1, 1});
    p.Disc(0.41f, 0.32f, 0.06f, kHighlight);
}

void Earth(const Pen& p) {
    p.Polygon({{0.16f, 0.32f},
               {0.30f, 0.16f},
               {0.66f, 0.14f},
               {0.86f, 0.34f},
               {0.82f, 0.66f},
               {0.58f, 0.84f},
               {0.28f, 0.76f},
               {0.12f, 0.54f}},
              {0.55f, 0.39f, 0.26f, 1});
    p.Polygon({{0.28f, 0.62f}, {0.50f, 0.76f}, {0.72f, 0.62f}, {0.54f, 0.46f}, {0.34f, 0.48f}},
              {0.74f, 0.57f, 0.40f, 1});
    const Color crack{0.32f, 0.22f, 0.14f, 1};
    p.Capsule(0.40f, 0.26f, 0.48f, 0.40f, 0.018f, crack);
    p.Capsule(0.48f, 0.40f, 0.64f, 0.36f, 0.018f, crack);
}

// The translucent tails come first: the side streaks start about 0.15 from the head's centre,
// inside its 0.21 radius, so the opaque head hides their blunt ends.
void Meteor(const Pen& p) {
    p.Capsule(0.40f, 0.40f, 0.86f, 0.86f, 0.13f, {1, 0.72f, 0.22f, 0.55f});
    p.Capsule(0.50f, 0.30f, 0.90f, 0.60f, 0.045f, {1, 0.80f, 0.30f, 0.8f});
    p.Capsule(0.30f, 0.50f, 0.60f, 0.90f, 0.045f, {1, 0.80f, 0.30f, 0.8f});
    p.Disc(0.36f, 0.36f, 0.21f, {1, 0.45f, 0.12f, 1});
    p.Disc(0.33f, 0.33f, 0.11f, {1, 0.86f, 0.42f, 1});
}

void GreenBeam(const Pen& p) {
    // Three capsules on one axis, from a wide half-transparent glow to a narrow bright core;
    // reversing them would bury the core. The disc at the end is wider than the glow (0.13 against
    // 0.11) and covers its round start.
    p.Capsule(0.20f, 0.20f, 0.88f, 0.88f, 0.11f, {0.35f, 0.95f, 0.35f, 0.5f});
    p.Capsule(0.20f, 0.20f, 0.88f, 0.88f, 0.06f, {0.45f, 1, 0.45f, 1});
    p.Capsule(0.20f, 0.20f, 0.88f, 0.88f, 0.025f, {0.9f, 1, 0.9f, 1});
    p.Disc(0.20f, 0.20f, 0.13f, {0.25f, 0.85f, 0.30f, 1});
}

void Wind(const Pen& p) {
    const Color c{0.78f, 0.93f, 1, 1};
    const float t = 0.045f;
    p.Capsule(0.12f, 0.62f, 0.60f, 0.62f, t, c);
    // Starts at -90 degrees, which is (0.60, 0.62), exactly where the line above ends, so line and
    // curl read as one stroke; the width is t * 2 to match the capsule's radius t. The lowest curl
    // bends downwards instead and therefore meets its line at 90 degrees.
    p.Arc(0.60f, 0.72f, 0.10f, t * 2, -90, 160, c);
    p.Capsule(0.20f, 0.46f, 0.78f, 0.46f, t, c);
    p.Arc(0.78f, 0.56f, 0.10f, t * 2, -90, 160, c);
    p.Capsule(0.12f, 0.30f, 0.54f, 0.30f, t, c);
    p.Arc(0.54f, 0.20f, 0.10f, t * 2, -160, 90, c);
}

void Ice(const Pen& p) {
    const Color c{0.72f, 0.92f, 1, 1};
    // Six arms, at 30, 90 and so on to 330 degrees. Each carries two twigs that fork 45 degrees to
    // either side from a point 0.24 out: for the arm at 90 that is (0.5, 0.74), with twigs at 135
    // and 45.
    for (float a = 30; a < 360; a += 60) {
        p.Ray(0.5f, 0.5f, a, 0, 0.38f, 0.04f, c);
        float r = a * Engine::Mathf::Deg2Rad;
        float bx = 0.5f + std::cos(r) * 0.24f, by = 0.5f + std::sin(r) * 0.24f;
        p.Ray(bx, by, a + 45, 0, 0.11f, 0.03f, c);
        p.Ray(bx, by, a - 45, 0, 0.11f, 0.03f, c);
    }
    p.Disc(0.5f, 0.5f, 0.08f, {0.9f, 0.98f, 1, 1});
}

void Pump(const Pen& p) {
    p.Capsule(0.5f, 0.26f, 0.44f, 0.08f, 0.015f, {0.85f, 0.85f, 0.9f, 1});
    p.Polygon({{0.43f, 0.24f}, {0.57f, 0.24f}, {0.5f, 0.33f}}, {0.85f, 0.32f, 0.55f, 1});
    // Drawn after the knot, whose point at y 0.33 reaches into this disc (its bottom is at 0.29),
    // so the two join without a gap.
    p.Disc(0.5f, 0.58f, 0.29f, {1, 0.45f, 0.68f, 1});
    p.Disc(0.40f, 0.68f, 0.07f, kHighlight);
}

// A flame pointing from (x, y) to the tip: an orange drop with a yellow core nearer its base.
void Flame(const Pen& p, float x, float y, float r, float tipX, float tipY) {
    p.Drop(x, y, r, tipX, tipY, {1, 0.42f, 0.10f, 1});
    Vector2 base{x, y}, toTip = Vector2{tipX, tipY} - base;
    // The core's disc is shifted back by 0.25 r and has radius 0.55 r, so it reaches 0.8 r behind
    // the base and stays inside the outer drop. For Fire the core sits at y 0.2925 with radius
    // 0.1485 and its tip at 0.668.
    Vector2 core = base - toTip.normalized() * (r * 0.25f), coreTip = base + toTip * 0.55f;
    p.Drop(core.x, core.y, r * 0.55f, coreTip.x, coreTip.y, {1, 0.84f, 0.30f, 1});
}

void Fire(const Pen& p) {
    Flame(p, 0.5f, 0.36f, 0.27f, 0.5f, 0.92f);
}

void Flamer(const Pen& p) {
    p.Capsule(0.10f, 0.50f, 0.28f, 0.50f, 0.09f, {0.52f, 0.54f, 0.60f, 1});
    Flame(p, 0.44f, 0.50f, 0.17f, 0.93f, 0.50f);
}

void Melt(const Pen& p) {
    const Color c{1, 0.48f, 0.16f, 1};
    p.Capsule(0.18f, 0.68f, 0.82f, 0.68f, 0.14f, c);
    p.Capsule(0.34f, 0.64f, 0.34f, 0.40f, 0.06f, c);
    p.Disc(0.34f, 0.38f, 0.08f, c);
    p.Capsule(0.62f, 0.62f, 0.62f, 0.30f, 0.065f, c);
    p.Disc(0.62f, 0.28f, 0.09f, c);
    p.Drop(0.46f, 0.16f, 0.06f, 0.46f, 0.30f, c);
    p.Capsule(0.26f, 0.74f, 0.50f, 0.74f, 0.03f, {1, 0.78f, 0.45f, 1});
}

void Metal(const Pen& p) {
    p.Drop(0.5f, 0.38f, 0.28f, 0.5f, 0.92f, {0.66f, 0.70f, 0.77f, 1});
    p.Arc(0.5f, 0.38f, 0.19f, 0.05f, 150, 230, kWhite);
    p.Disc(0.56f, 0.52f, 0.05f, kHighlight);
}

void Light(const Pen& p) {
    // Eight rays, 45 degrees apart. They begin at 0.29 with caps of 0.035, which leaves a gap of
    // 0.045 around the disc of radius 0.21.
    for (float a = 0; a < 360; a += 45) p.Ray(0.5f, 0.5f, a, 0.29f, 0.42f, 0.035f, {1, 0.84f, 0.30f, 1});
    p.Disc(0.5f, 0.5f, 0.21f, {1, 0.93f, 0.48f, 1});
    p.Disc(0.44f, 0.56f, 0.06f, kHighlight);
}

void Lightning(const Pen& p) {
    p.Polygon({{0.60f, 0.93f},
               {0.24f, 0.46f},
               {0.47f, 0.46f},
               {0.36f, 0.07f},
               {0.78f, 0.56f},
               {0.55f, 0.56f},
               {0.72f, 0.93f}},
              {1, 0.90f, 0.32f, 1});
}

void Glass(const Pen& p) {
    p.Polygon({{0.18f, 0.62f}, {0.34f, 0.82f}, {0.66f, 0.82f}, {0.82f, 0.62f}, {0.5f, 0.14f}},
              {0.70f, 0.95f, 1, 1});
    p.Polygon({{0.18f, 0.62f}, {0.82f, 0.62f}, {0.5f, 0.14f}}, {0.48f, 0.80f, 0.95f, 1});
    p.Polygon({{0.34f, 0.82f}, {0.66f, 0.82f}, {0.58f, 0.62f}, {0.42f, 0.62f}}, {0.92f, 1, 1, 1});
    p.Polygon({{0.42f, 0.62f}, {0.58f, 0.62f}, {0.5f, 0.14f}}, {0.62f, 0.90f, 1, 1});
}

void Whirlpool(const Pen& p) {
    const Color c{0.30f, 0.76f, 0.92f, 1};
    // Each arc starts 120 degrees after the previous one, which gives the swirl. End angles run
    // past 360 rather than wrapping, so `to` stays above `from`: 140 to 420 sweeps 280 degrees and
    // ends at 60.
    p.Arc(0.5f, 0.5f, 0.36f, 0.07f, 20, 300, c);
    p.Arc(0.5f, 0.5f, 0.24f, 0.07f, 140, 420, c);
    p.Arc(0.5f, 0.5f, 0.11f, 0.07f, 260, 520, {0.60f, 0.90f, 1, 1});
}

void Dark(const Pen& p) {
    p.Disc(0.5f, 0.5f, 0.32f, {0.42f, 0.18f, 0.66f, 1});
    p.Arc(0.5f, 0.5f, 0.40f, 0.04f, 30, 150, {0.72f, 0.45f, 1, 1});
    p.Arc(0.5f, 0.5f, 0.40f, 0.04f, 210, 330, {0.72f, 0.45f, 1, 1});
    p.Disc(0.5f, 0.5f, 0.15f, {0.14f, 0.04f, 0.24f, 1});
}

void BlackHole(const Pen& p) {
    // A full turn from 0 to 360 makes an arc a closed ring.
    p.Arc(0.5f, 0.5f, 0.38f, 0.03f, 0, 360, {0.72f, 0.50f, 1, 0.7f});
    p.Arc(0.5f, 0.5f, 0.30f, 0.12f, 0, 360, {0.58f, 0.32f, 1, 1});
    p.Disc(0.5f, 0.5f, 0.22f, {0.03f, 0.02f, 0.06f, 1});
}

void Spark(const Pen& p) {
    p.Polygon({{0.5f, 0.93f},
               {0.59f, 0.59f},
               {0.93f, 0.5f},
               {0.59f, 0.41f},
               {0.5f, 0.07f},
               {0.41f, 0.41f},
               {0.07f, 0.5f},
               {0.41f, 0.59f}},
              {1, 0.94f, 0.50f, 1});
    p.Disc(0.5f, 0.5f, 0.09f, kWhite);
}

// The open hand of the hand icons, in a light tone that an image's colour tints, with its wrist
// band; the palm's badge carries the power.
void Hand(const Pen& p, Color skin) {
    // Derived from the skin, so the locked hand gets a matching darker band without a second
    // colour: red 0.96 becomes about 0.69, and the locked 0.46 about 0.33.
    Color band{skin.r * 0.72f, skin.g * 0.72f, skin.b * 0.74f, skin.a};
    p.Capsule(0.31f, 0.52f, 0.28f, 0.80f, 0.058f, skin);
    p.Capsule(0.43f, 0.54f, 0.43f, 0.89f, 0.062f, skin);
    p.Capsule(0.55f, 0.54f, 0.57f, 0.85f, 0.060f, skin);
    p.Capsule(0.66f, 0.50f, 0.71f, 0.74f, 0.052f, skin);
    p.Capsule(0.30f, 0.30f, 0.13f, 0.50f, 0.062f, skin);
    p.Polygon({{0.27f, 0.10f}, {0.67f, 0.10f}, {0.74f, 0.50f}, {0.24f, 0.50f}}, skin);
    p.Capsule(0.27f, 0.49f, 0.69f, 0.49f, 0.05f, skin);
    p.Capsule(0.29f, 0.09f, 0.65f, 0.09f, 0.07f, band);
}

// Call it after Hand, whose palm it covers.
void Badge(const Pen& p, const std::function<void(const Pen&)>& emblem) {
    p.Disc(0.49f, 0.31f, 0.2f, {0.10f, 0.11f, 0.16f, 1});
    // Centres the emblem's unit square on the disc: it spans 0.32 to 0.66 across and 0.14 to 0.48
    // up. This placement replaces the one in `p` instead of combining with it, which suits hands
    // drawn with a default pen.
    emblem(Pen{p.out, {0.49f - 0.17f, 0.31f - 0.17f}, 0.34f});
}

void Padlock(const Pen& p) {
    const Color c{0.92f, 0.78f, 0.30f, 1};
    // The upper half circle ends at x 0.42 and 0.58, where the two legs take over. Their radius
    // 0.0175 is half the arc's width 0.035, and they run down to the top of the body at y 0.34.
    p.Arc(0.5f, 0.40f, 0.08f, 0.035f, 0, 180, c);
    p.Capsule(0.42f, 0.40f, 0.42f, 0.34f, 0.0175f, c);
    p.Capsule(0.58f, 0.40f, 0.58f, 0.34f, 0.0175f, c);
    p.Polygon({{0.38f, 0.16f}, {0.62f, 0.16f}, {0.62f, 0.34f}, {0.38f, 0.34f}}, c);
    p.Disc(0.5f, 0.26f, 0.025f, {0.30f, 0.24f, 0.10f, 1});
}

void Outskirts(const Pen& p) {
    p.Polygon({{0.06f, 0.10f}, {0.94f, 0.10f}, {0.94f, 0.22f}, {0.06f, 0.22f}}, {0.38f, 0.66f, 0.30f, 1});
    // The walls start at 0.20, just below the ground's top at 0.22, and the roof likewise overlaps
    // the walls, so no seam shows between the parts.
    p.Polygon({{0.16f, 0.20f}, {0.54f, 0.20f}, {0.54f, 0.50f}, {0.16f, 0.50f}}, {0.93f, 0.86f, 0.72f, 1});
    p.Polygon({{0.10f, 0.48f}, {0.60f, 0.48f}, {0.35f, 0.72f}}, {0.78f, 0.30f, 0.24f, 1});
    p.Polygon({{0.29f, 0.20f}, {0.41f, 0.20f}, {0.41f, 0.36f}, {0.29f, 0.36f}}, {0.45f, 0.30f, 0.20f, 1});
    p.Capsule(0.76f, 0.20f, 0.76f, 0.40f, 0.03f, {0.45f, 0.30f, 0.20f, 1});
    p.Polygon({{0.62f, 0.34f}, {0.90f, 0.34f}, {0.76f, 0.84f}}, {0.22f, 0.55f, 0.28f, 1});
}

void Docks(const Pen& p) {
    p.Polygon({{0.04f, 0.08f}, {0.96f, 0.08f}, {0.96f, 0.20f}, {0.04f, 0.20f}}, {0.22f, 0.50f, 0.80f, 1});
    p.Polygon({{0.10f, 0.20f}, {0.46f, 0.20f}, {0.46f, 0.36f}, {0.10f, 0.36f}}, {0.85f, 0.36f, 0.22f, 1});
    p.Polygon({{0.18f, 0.36f}, {0.50f, 0.36f}, {0.50f, 0.52f}, {0.18f, 0.52f}}, {0.26f, 0.56f, 0.74f, 1});
    const Color crane{0.96f, 0.76f, 0.20f, 1};
    p.Capsule(0.70f, 0.20f, 0.70f, 0.84f, 0.035f, crane);
    p.Capsule(0.40f, 0.80f, 0.92f, 0.80f, 0.03f, crane);
    p.Capsule(0.70f, 0.62f, 0.86f, 0.80f, 0.015f, crane);
    p.Capsule(0.48f, 0.80f, 0.48f, 0.62f, 0.01f, {0.30f, 0.30f, 0.34f, 1});
}

void Plant(const Pen& p) {
    const Color wall{0.60f, 0.62f, 0.66f, 1};
    p.Polygon({{0.08f, 0.10f},
               {0.92f, 0.10f},
               {0.92f, 0.44f},
               {0.70f, 0.56f},
               {0.70f, 0.44f},
               {0.50f, 0.56f},
               {0.50f, 0.44f},
               {0.30f, 0.56f},
               {0.30f, 0.44f},
               {0.08f, 0.44f}},
              wall);
    p.Polygon({{0.12f, 0.44f}, {0.24f, 0.44f}, {0.22f, 0.86f}, {0.14f, 0.86f}}, {0.72f, 0.36f, 0.28f, 1});
    p.Disc(0.26f, 0.90f, 0.05f, {0.85f, 0.86f, 0.88f, 0.8f});
    p.Disc(0.34f, 0.93f, 0.04f, {0.85f, 0.86f, 0.88f, 0.6f});
    const Color window{0.98f, 0.84f, 0.40f, 1};
    for (float x : {0.20f, 0.42f, 0.64f})
        p.Polygon({{x, 0.20f}, {x + 0.12f, 0.20f}, {x + 0.12f, 0.30f}, {x, 0.30f}}, window);
}

using Draw = std::function<void(const Pen&)>;

// Spell icons are tinted by the screens with the spell's colour: their art keeps only its lightness,
// lifted so the tint shows bright.
Draw Lightness(const Draw& draw) {
    // Captures the drawing function by value: the argument is usually a temporary that is gone by
    // the time the returned function runs.
    return [draw](const Pen& p) {
        // Remembers where this drawing starts, so shapes already in the list keep their colours.
        size_t first = p.out.size();
        draw(p);
        for (size_t i = first; i < p.out.size(); ++i) {
            Color& c = p.out[i].color;
            // The square root of the weighted brightness lifts dark tones most: BlackHole's centre
            // goes from about 0.027 to 0.17, Spark's yellow only from 0.91 to 0.95. Alpha is kept,
            // so glows stay translucent.
            float grey = std::sqrt(0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
            c = {grey, grey, grey, c.a};
        }
    };
}

// The transparent comparator std::less<> lets FindIconArt search with a string_view without
// building a std::string.
std::map<std::string, Shapes, std::less<>> BuildArt() {
    std::map<std::string, Shapes, std::less<>> art;
    // Looking up art[name] creates the empty list that the pen then fills. Names must be unique,
    // since a second drawing under the same name would be appended to the first. The drawing runs
    // before this returns, so lambdas passed in may capture locals by reference.
    auto add = [&](const std::string& name, const Draw& draw) { draw(Pen{art[name]}); };
    // The powers by their icon names, the hands' and the skins'.
    const std::pair<const char*, Draw> powers[] = {
        {"knife", Knife},     {"water", Water},
        {"earth", Earth},     {"meteor", Meteor},
        {"green", GreenBeam}, {"air", Wind},
        {"ice", Ice},         {"pump", Pump},
        {"fire", Fire},       {"melt", Melt},
        {"flamer", Flamer},   {"metal", Metal},
        {"light", Light},     {"lightning", Lightning},
        {"glass", Glass},     {"whirlpool", Whirlpool},
        {"dark", Dark},       {"blackhole", BlackHole},
    };
    const Color skin{0.96f, 0.93f, 0.88f, 1}, lockedSkin{0.46f, 0.47f, 0.52f, 1};
    // Each row yields three icons: "ice" gives powers/ice, hands/ice and hands/ice_locked. Adding
    // a power takes only a new row.
    for (const auto& [name, emblem] : powers) {
        add(std::string("powers/") + name, emblem);
        // The emblem is captured under a new name because C++17 does not let a lambda capture a
        // structured binding directly.
        add(std::string("hands/") + name, [&, &badge = emblem](const Pen& p) {
            Hand(p, skin);
            Badge(p, badge);
        });
        // The padlock takes the place of the emblem, so a locked hand does not show which power it
        // holds.
        add(std::string("hands/") + name + "_locked", [&](const Pen& p) {
            Hand(p, lockedSkin);
            Padlock(p);
        });
    }
    add("spells/spark", Lightness(Spark));
    add("spells/gust", Lightness(Wind));
    add("spells/lightning", Lightness(Lightning));
    add("spells/meteor", Lightness(Meteor));
    add("spells/blackhole", Lightness(BlackHole));
    // The lobby's marker over the level that unlocks the next spell.
    add("ui/hand", [&](const Pen& p) { Hand(p, skin); });
    add("locations/outskirts", Outskirts);
    add("locations/docks", Docks);
    add("locations/plant", Plant);
    return art;
}

const std::map<std::string, Shapes, std::less<>>& Art() {
    // Built once, on the first call, and safely so even if several threads arrive together. It is
    // never changed afterwards, which keeps pointers and views into it valid until the program
    // exits.
    static const std::map<std::string, Shapes, std::less<>> art = BuildArt();
    return art;
}

}  // namespace

// The match is exact, including the folder prefix and case; an unknown name gives null, which
// callers must check. The caller does not own the result.
const std::vector<IconShape>* FindIconArt(std::string_view sprite) {
    auto it = Art().find(sprite);
    return it == Art().end() ? nullptr : &it->second;
}

// Names come in the map's sorted order, hands first and ui last. The views point at the map's own
// keys, so they outlive the returned vector.
std::vector<std::string_view> IconArtNames() {
    std::vector<std::string_view> names;
    for (const auto& [name, shapes] : Art()) names.push_back(name);
    return names;
}

}  // namespace Frontend
