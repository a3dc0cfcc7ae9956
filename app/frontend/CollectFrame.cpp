/*
 * Turns the live scene into one frame's draw lists, reading the engine's objects and writing only
 * to the frame and to scratch buffers. Sky and camera come first, because light, ribbons,
 * particles and label sizes are derived from them; meshes go to the solid or see-through list,
 * while flat shapes go to a world layer or a screen overlay layer. Interface graphics are gathered
 * from the canvases, sorted, then emitted one by one as text, strokes, icons, fills or panels. The
 * point, glyph and triangle buffers are members reused from call to call, so each step refills
 * them before use.
 */
#include "app/frontend/CollectFrame.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "app/frontend/Font.h"
#include "engine/gestures/GestureLine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenShake.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace Frontend {

using Engine::Color;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Has to run before CollectLight, which mixes the ambient light and the fog from these two
// colours.
void CollectSky(DrawFrame& frame) {
    const Engine::Material* sky = Engine::RenderSettings::skybox();
    if (!sky) {
        frame.skyTop = kDefaultSkyTop;
        frame.skyHorizon = kDefaultSkyHorizon;
        return;
    }
    frame.skyTop = sky->color();
    // A gradient sky fades to its horizon colour; any other sky is one colour.
    frame.skyHorizon =
        sky->shader() == "Skybox/Gradient" ? sky->GetColor("_HorizonColor", sky->color()) : sky->color();
}

// Alpha is set to 1 whatever the input, since only the brightness of a light is meant to scale.
Color Scaled(Color c, float s) {
    return {c.r * s, c.g * s, c.b * s, 1};
}

// The sky lights the scene: its top colour from above, a darker warm bounce from below, a warm sun;
// fog takes the horizon's colour so the ground melts into the sky.
void CollectLight(DrawFrame& frame, Vector3 eye) {
    Lighting& l = frame.light;
    l.towardsSun = Vector3{0.42f, 0.78f, -0.46f}.normalized();
    l.sun = {1.0f, 0.93f, 0.80f, 1};
    // The share of white keeps a dark sky from leaving the scene unlit: a channel at 0 becomes
    // 0.35, then 0.35 * 0.62 = 0.217.
    l.skyAmbient = Scaled(Color::Lerp(frame.skyTop, Color::white(), 0.35f), 0.62f);
    l.groundAmbient = Scaled(Color::Lerp(frame.skyHorizon, Color{0.55f, 0.45f, 0.35f, 1}, 0.6f), 0.38f);
    l.fog = frame.skyHorizon;
    l.fogStart = kFogStart;
    l.fogEnd = kFogEnd;
    // Shadows where the player looks: the fights stand 6 to 12 metres ahead.
    Vector3 ahead{frame.cameraForward.x, 0, frame.cameraForward.z};
    // The view direction is flattened to the ground first, so looking up or down does not pull the
    // centre nearer. Looking straight up or down leaves almost nothing to normalize, and world
    // forward stands in. With a radius of 16 the area runs from 5 behind the eye to 27 ahead.
    l.shadowCentre = eye + (ahead.magnitude() > 1e-3f ? ahead.normalized() : Vector3::forward()) * 11.0f;
    l.shadowCentre.y = 0;
    l.shadowRadius = 16;
}

// Without a main camera the frame gets plain world axes and the result is null, which makes
// Collect skip everything in the world and leaves only sky and overlay interface.
const Engine::Camera* CollectCamera(DrawFrame& frame) {
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) {
        frame.cameraRight = Vector3::right();
        frame.cameraUp = Vector3::up();
        frame.cameraForward = Vector3::forward();
        return nullptr;
    }
    Engine::PerspectiveProjection p = camera->Projection();
    // A shake turns only the drawn view; the camera the game aims through stays where it is.
    p.rotation = p.rotation * Engine::ScreenShake::Rotation();
    frame.hasCamera = true;
    frame.view = Mat4::View(p);
    frame.projection = Mat4::Perspective(p);
    frame.eye = p.position;
    Vector2 half = p.HalfExtentsAtUnitDepth();
    // Right and up are not unit vectors: they carry the half extents of the view at depth 1, so
    // multiplied by a depth they reach the edge of the picture. With a 60 degree vertical view, up
    // has length tan 30 = 0.577. PixelsPerUnit relies on that length; CollectParticles has to
    // normalize it away.
    frame.cameraRight = p.rotation * Vector3::right() * half.x;
    frame.cameraUp = p.rotation * Vector3::up() * half.y;
    frame.cameraForward = p.rotation * Vector3::forward();
    return camera;
}

// Any alpha below 1 sends the mesh to the see-through list, which CollectMeshes sorts later. Depth
// is measured to the model's origin, not to its nearest surface, so large overlapping see-through
// meshes are ordered by their origins.
void AddMesh(DrawFrame& frame, Vector3 cameraPosition, MeshDraw d) {
    if (d.color.a <= 0 || d.look.dissolve >= 1) return;
    d.depth = (d.model.MultiplyPoint({}) - cameraPosition).magnitude();
    (d.color.a < 1 ? frame.seeThrough : frame.solid).push_back(d);
}

SurfaceLook LookOf(const Engine::Renderer& r) {
    // Materials may name their dissolve either way, and the stronger value wins. It is clamped to
    // 0..1 below, so a value of 1 or more arrives at AddMesh as exactly 1 and the mesh is dropped
    // there.
    float dissolve = std::max(r.GetDrawnFloat("_DissolveAmount", 0), r.GetDrawnFloat("_DissolveValue", 0));
    const Engine::Material* m = r.sharedMaterial();
    // A colour set on the renderer's own property block wins over the shared material's; with
    // neither block colour nor material the edge is white.
    Color edge = r.propertyBlock().GetColor("_EdgeColor", m ? m->GetColor("_EdgeColor") : Color::white());
    return {Engine::Mathf::Clamp01(r.GetDrawnFloat("_Rim", 0)),
            Engine::Mathf::Clamp01(r.GetDrawnFloat("_Emission", 0)),
            r.castShadows() && r.GetDrawnFloat("_CastShadows", 1) > 0, Engine::Mathf::Clamp01(dissolve),
            edge};
}

void CollectMeshes(DrawFrame& frame, Vector3 cameraPosition) {
    using P = Engine::MeshRenderer::Primitive;
    for (const Engine::MeshRenderer* r : Engine::MeshRenderer::enabledRenderers()) {
        if (r->IsDestroyed()) continue;
        Mat4 object = Mat4::LocalToWorld(*r->transform());
        Vector3 inflate = r->BlendShapeScale(), at = r->offset();
        Vector3 size{r->size().x * inflate.x, r->size().y * inflate.y, r->size().z * inflate.z};
        Color color = r->GetDrawnColor(kDefaultMeshColor);
        SurfaceLook look = LookOf(*r);
        // A hurt enemy's flash: toward white and self-lit, stopping short of a full glow so it keeps
        // its shadow.
        if (float flash = Engine::Mathf::Clamp01(r->GetDrawnFloat("_HitFlash", 0)); flash > 0) {
            // The target keeps the colour's own alpha, so a flash cannot move a mesh between the
            // solid and see-through lists. At full flash a black channel becomes 0.85 and emission
            // is at least 0.9; the max keeps a material that already glows more from dimming.
            color = Color::Lerp(color, {1, 1, 1, color.a}, flash * 0.85f);
            look.emission = std::max(look.emission, flash * 0.9f);
        }
        const Quaternion none = Quaternion::identity();
        // A renderer with its own mesh ignores its primitive kind; the size then acts as a scale
        // on that mesh.
        if (const Engine::Mesh* mesh = r->mesh()) {
            AddMesh(frame, cameraPosition,
                    {UnitMesh::Box, mesh, object * Mat4::TRS(at, none, size), color, 0, look});
            continue;
        }
        auto add = [&](UnitMesh unit, Vector3 centre, Quaternion q, Vector3 s) {
            AddMesh(frame, cameraPosition, {unit, nullptr, object * Mat4::TRS(centre, q, s), color, 0, look});
        };
        switch (r->primitive()) {
            case P::Box:
                add(UnitMesh::Box, at, none, size);
                break;
            case P::Sphere:
                // The width serves for depth as well, so size.z has no effect on a sphere.
                add(UnitMesh::Sphere, at, none, {size.x, size.y, size.x});
                break;
            case P::Cylinder:
                add(UnitMesh::Cylinder, at, none, size);
                break;
            case P::Plane:
                add(UnitMesh::Plane, at, none, {size.x, 1, size.z});
                break;
            case P::Capsule: {
                // Round caps keep their shape whatever the height: the mesh is picked by proportion.
                float d = size.x;
                // Size 0.5 by 2 asks for the mesh of proportion 4 and scales it by 0.5 on all
                // three axes; stretching one mesh in height instead would flatten or lengthen the
                // caps. A width of 0 or less takes proportion 1, which avoids dividing by zero.
                const Engine::Mesh& capsule = CapsuleModel(d > 0 ? size.y / d : 1);
                AddMesh(
                    frame, cameraPosition,
                    {UnitMesh::Cylinder, &capsule, object * Mat4::TRS(at, none, {d, d, d}), color, 0, look});
                break;
            }
        }
    }
    // Blending needs the farthest mesh drawn first, so that nearer ones mix over it.
    std::sort(frame.seeThrough.begin(), frame.seeThrough.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });
}

// Particles as soft sprites facing the camera, fading over the last fifth of their life so they do
// not blink out.
void CollectParticles(DrawFrame& frame, Vector3 right, Vector3 up) {
    // The camera axes arrive scaled by the view's half extents; used as they are, sprites would be
    // stretched to the screen's proportions.
    right = right.normalized();
    up = up.normalized();
    for (const Engine::ParticleSystem* system : Engine::ParticleSystem::enabledSystems()) {
        if (system->IsDestroyed() || system->particleCount() == 0) continue;
        bool local = system->simulationSpace() == Engine::ParticleSpace::Local;
        // Local particles move with their system's object, while the others already hold world
        // positions and must not be transformed again.
        Mat4 toWorld = local ? Mat4::LocalToWorld(*system->transform()) : Mat4::Identity();
        frame.world.Begin(system->additive() ? FlatFill::Glow : FlatFill::Round);
        for (const Engine::Particle& p : system->particles()) {
            Color c = p.color;
            float life = p.startLifetime > 0 ? p.remainingLifetime / p.startLifetime : 1;
            // With 10% of its life left a particle has 0.1 * 5 = 0.5 of its alpha; from 20% upward
            // the clamp leaves it whole. A start lifetime of 0 counts as full life instead of
            // dividing by zero.
            c.a *= Engine::Mathf::Clamp01(life * 5);
            if (c.a <= 0 || p.size <= 0) continue;
            Vector3 at = toWorld.MultiplyPoint(p.position);
            frame.world.Disc(at, right * (p.size * 0.5f), up * (p.size * 0.5f), c);
        }
    }
}

// --- the interface ---

bool IsGraphic(const Engine::Component* c) {
    // The exact type settles the common components cheaply, and the slower dynamic_cast is left
    // for the rest. WalkCanvas casts statically on the strength of a true answer, so a type listed
    // as true here must derive from Graphic.
    const std::type_info& t = typeid(*c);
    if (t == typeid(Engine::Image) || t == typeid(Engine::Text)) return true;
    if (t == typeid(Engine::Transform) || t == typeid(Engine::RectTransform)) return false;
    return dynamic_cast<const Engine::Graphic*>(c) != nullptr;
}

// The point on the rectangle's edge seen from `pivot` in direction `angle` (radians).
Vector2 EdgePoint(Engine::Rect r, Vector2 pivot, float angle) {
    // Finds the nearest of the edge lines the ray heads for. In a 100 by 50 rectangle seen from
    // its centre, angle 0 gives t = 50 and the middle of the right side. Components close to 0 are
    // skipped, and not only to avoid the division: at angle pi the float sine is slightly
    // negative, and with a pivot on the bottom edge it would give t = 0 and collapse the point
    // onto the pivot.
    Vector2 d{std::cos(angle), std::sin(angle)};
    float t = 1e30f;
    if (d.x > 1e-6f) t = std::min(t, (r.x + r.width - pivot.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.x - pivot.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.y + r.height - pivot.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.y - pivot.y) / d.y);
    return {pivot.x + d.x * t, pivot.y + d.y * t};
}

// A filled image's visible part as triangles in local space. Radial fills turn clockwise from the
// origin edge (bottom for 180 and 360, the left side's top for 90).
void FilledImage(const Engine::Image& image, Engine::Rect r, std::vector<Vector2>& tris,
                 std::vector<float>& angles) {
    float fill = image.fillAmount();
    if (fill <= 0) return;
    auto rect = [&](float x0, float y0, float x1, float y1) {
        for (Vector2 p : {Vector2{x0, y0}, Vector2{x1, y0}, Vector2{x1, y1}, Vector2{x0, y0}, Vector2{x1, y1},
                          Vector2{x0, y1}})
            tris.push_back(p);
    };
    using M = Engine::Image::FillMethod;
    const float pi = Engine::Mathf::PI;
    Vector2 pivot;
    float start = 0, range = 0;
    switch (image.fillMethod()) {
        case M::Horizontal:
            rect(r.x, r.y, r.x + r.width * fill, r.y + r.height);
            return;
        case M::Vertical:
            rect(r.x, r.y, r.x + r.width, r.y + r.height * fill);
            return;
        case M::Radial90:
            pivot = {r.x, r.y};
            start = pi * 0.5f;
            range = pi * 0.5f;
            break;
        case M::Radial180:
            pivot = {r.x + r.width * 0.5f, r.y};
            start = pi;
            range = pi;
            break;
        case M::Radial360:
            pivot = r.center();
            start = -pi * 0.5f;
            range = 2 * pi;
            break;
    }
    // Sample the swept edge finely, and exactly at the corners it passes.
    angles.clear();
    // Clockwise means falling angles. A quarter of a Radial360 fill runs from -90 to -180 degrees,
    // which is the lower left part.
    float end = start - range * fill;
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) angles.push_back(start + (end - start) * static_cast<float>(i) / steps);
    // Two neighbouring samples on either side of a corner would be joined by a straight line that
    // cuts the corner off, so the corner's own angle is added.
    for (Vector2 corner : {r.min(), r.max(), Vector2{r.x, r.y + r.height}, Vector2{r.x + r.width, r.y}}) {
        Vector2 d = corner - pivot;
        // For Radial90 the bottom left corner is the pivot itself and has no direction.
        if (d.magnitude() < 1e-6f) continue;
        float a = std::atan2(d.y, d.x);
        // atan2 answers within -180..180 degrees, but a full turn here runs from -90 down to -450,
        // so whole turns are tried. A square's top right corner at 45 degrees is found at -315.
        // The strict comparison keeps the two end angles from being added twice.
        for (float k = -2; k <= 1; ++k) {
            float candidate = a + k * 2 * pi;
            if (candidate < start && candidate > end) angles.push_back(candidate);
        }
    }
    // The corners were appended last; sorting from high to low puts them back into the sweep, so
    // the triangles form a fan without overlaps.
    std::sort(angles.begin(), angles.end(), std::greater<float>());
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        tris.push_back(pivot);
        tris.push_back(EdgePoint(r, pivot, angles[i]));
        tris.push_back(EdgePoint(r, pivot, angles[i + 1]));
    }
}

// Pressed buttons darken everything drawn on them, so a tap is seen where it lands.
Color PressTinted(const Engine::Graphic& g, Color c) {
    // The search climbs from the graphic through its parents, so a label or icon inside a button
    // darkens with it. It stops at the first pressed button, so nested buttons do not darken
    // twice.
    for (const Engine::Transform* t = g.transform(); t; t = t->parent()) {
        const Engine::GameObject* go = t->gameObject();
        const auto* button = go->GetComponent<Engine::Button>();
        if (button && button->IsInteractable() && Engine::EventSystem::Current().IsPressing(go))
            return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
    }
    return c;
}

// A drawn rune: each stroke as quads of the line's width along its segments, each run on by half
// the width at both ends so the bends close.
template <class At>
void EmitStroke(const Engine::Gestures::GestureLine& line, Engine::Rect r, const At& at, Color color,
                FlatLayer& layer) {
    const float half = line.width() * 0.5f;
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    layer.Begin(FlatFill::Solid);
    for (const auto& stroke : line.lines())
        for (size_t i = 0; i + 1 < stroke.size(); ++i) {
            // Stroke points are fractions of the rectangle: x = 0.5 in one 200 wide lies 100 from
            // its left side.
            Vector2 a{r.x + stroke[i].x * r.width, r.y + stroke[i].y * r.height};
            Vector2 b{r.x + stroke[i + 1].x * r.width, r.y + stroke[i + 1].y * r.height};
            Vector2 along = (b - a).normalized() * half;
            // A repeated point gives a segment with no direction and so no side to widen it by.
            if (along.sqrMagnitude() <= 0) continue;
            Vector2 side{-along.y, along.x};
            a = a - along;
            b = b + along;
            const Vector3 corners[4] = {at(a - side), at(b - side), at(b + side), at(a + side)};
            layer.Quad(corners, uv, color);
        }
}

// Visits parents before children and siblings in order, so a higher `seq` is drawn later and lies
// on top. `seq` is shared by reference across the whole walk, while `order` is passed by value, so
// a nested canvas that overrides sorting changes only its own subtree. An inactive object or a
// disabled nested canvas drops everything under it.
template <class Items>
void WalkCanvas(const Engine::GameObject* go, const Engine::Canvas* root, int order, int& seq, Items& out) {
    if (go->IsDestroyed() || !go->activeInHierarchy()) return;
    size_t n = go->componentCount();
    // Nested canvases are looked for in a pass of their own, because one may come after a graphic
    // in the component list and must still set that graphic's order.
    for (size_t i = 0; i < n; ++i) {
        const Engine::Component* c = go->GetComponentAt(i);
        if (c->IsDestroyed()) continue;
        if (auto* nested = dynamic_cast<const Engine::Canvas*>(c); nested && nested != root) {
            if (!nested->enabled()) return;
            if (nested->overrideSorting()) order = nested->sortingOrder();
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const Engine::Component* c = go->GetComponentAt(i);
        if (c->IsDestroyed() || !IsGraphic(c)) continue;
        auto* g = static_cast<const Engine::Graphic*>(c);
        if (g->enabled()) out.push_back({g, order, seq++});
    }
    const Engine::Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) WalkCanvas(t->GetChild(i)->gameObject(), root, order, seq, out);
}

}  // namespace

// Each line and trail as a ribbon that turns its face to the camera; at inner points the ribbon's
// edge follows the bisector of the two segments, so bends have no gaps. Beam materials scroll a
// streaked texture along the ribbon and wear an additive halo two and a half times as wide.
void FrameCollector::CollectLines(DrawFrame& frame, Vector3 eye) {
    for (const Engine::LineRenderer* line : Engine::LineRenderer::enabledRenderers()) {
        if (line->IsDestroyed() || line->positionCount() < 2) continue;
        // EmitRibbon takes its points from this buffer, in world space, and needs at least two,
        // hence the count check above.
        _points.clear();
        const Engine::Transform* t = line->transform();
        for (Vector3 p : line->positions())
            _points.push_back(line->useWorldSpace() ? p : t->TransformPoint(p));
        EmitRibbon(frame, eye, *line, line->startWidth(), line->endWidth());
    }
    // A trail starts wide at the object and thins out toward its oldest point.
    for (const Engine::TrailRenderer* trail : Engine::TrailRenderer::enabledRenderers()) {
        if (trail->IsDestroyed() || trail->positionCount() < 2) continue;
        _points.clear();
        // Points are taken from the highest index down, so the start width falls on the last one.
        for (int i = trail->positionCount() - 1; i >= 0; --i) _points.push_back(trail->GetPosition(i));
        EmitRibbon(frame, eye, *trail, trail->startWidth(), trail->endWidth());
    }
}

void FrameCollector::EmitRibbon(DrawFrame& frame, Vector3 eye, const Engine::Renderer& renderer,
                                float startWidth, float endWidth) {
    Color color = renderer.GetDrawnColor(Color::white());
    if (color.a <= 0) return;
    Vector3 cameraUp = frame.cameraUp;
    // Distance travelled up to each point. Width and texture follow it rather than the point's
    // index, so unevenly spaced points do not bunch the taper or the streaks.
    _along.assign(_points.size(), 0);
    for (size_t i = 1; i < _points.size(); ++i)
        _along[i] = _along[i - 1] + (_points[i] - _points[i - 1]).magnitude();
    // If all points coincide the length is 0, and 1 stands in as the divisor.
    float total = _along.back() > 0 ? _along.back() : 1;
    auto side = [&](size_t i, float widthScale) {
        // An inner point takes the direction from its previous to its next neighbour; the first
        // and last points have only one neighbour and use that single segment.
        Vector3 tangent = _points[std::min(i + 1, _points.size() - 1)] - _points[i > 0 ? i - 1 : 0];
        Vector3 s = Vector3::Cross(tangent, eye - _points[i]);
        // A ribbon running straight at the eye gives no cross product; the camera's up is tried
        // next, and a fixed axis last, so the side can always be normalized.
        if (s.magnitude() < 1e-6f) s = Vector3::Cross(tangent, cameraUp);
        if (s.magnitude() < 1e-6f) s = Vector3::right();
        // From width 0.4 to 0, a point three quarters along gets 0.1.
        float width = startWidth + (endWidth - startWidth) * (_along[i] / total);
        return s.normalized() * (std::max(width, 0.0f) * 0.5f * widthScale);
    };
    const Engine::Material* material = renderer.sharedMaterial();
    bool beam = material && material->shader() == "Beam/Scroll";
    Engine::Vector4 st = renderer.GetDrawnVector("_MainTex_ST", {1, 1, 0, 0});
    auto ribbon = [&](FlatFill fill, float widthScale, Color c) {
        frame.world.Begin(fill);
        Vector3 prevSide = side(0, widthScale);
        for (size_t i = 0; i + 1 < _points.size(); ++i) {
            Vector3 nextSide = side(i + 1, widthScale);
            float u0 = _along[i] / total * st.x + st.z, u1 = _along[i + 1] / total * st.x + st.z;
            const Vector3 corners[4] = {_points[i] - prevSide, _points[i] + prevSide,
                                        _points[i + 1] + nextSide, _points[i + 1] - nextSide};
            const Vector2 uv[4] = {{u0, 0}, {u0, 1}, {u1, 1}, {u1, 0}};
            frame.world.Quad(corners, uv, c, {fill == FlatFill::Glow ? 1.0f : 0.0f, 0, 0});
            // The next quad starts on exactly the edge this one ended on, which is what closes the
            // bends.
            prevSide = nextSide;
        }
    };
    // The halo goes in before the core, so the core is drawn over it.
    if (beam) ribbon(FlatFill::Glow, 2.5f, {color.r, color.g, color.b, color.a * 0.45f});
    ribbon(beam ? FlatFill::Beam : FlatFill::Solid, 1, color);
}

void FrameCollector::EmitGraphic(DrawFrame& frame, const Engine::Camera* camera, const Engine::Graphic& g,
                                 bool overlay, FlatLayer& layer) {
    const Engine::RectTransform* rt = g.rectTransform();
    if (!rt) return;
    // Masks cut overlay graphics (whose world units are screen pixels) to their rectangles.
    std::optional<Engine::Rect> clip =
        overlay ? Engine::RectMask2D::OverlayClipRect(g.gameObject()) : std::nullopt;
    // An empty clip means the masks hide the graphic completely.
    if (clip && (clip->width <= 0 || clip->height <= 0)) return;
    Color color = PressTinted(g, g.EffectiveColor());
    Engine::Rect r = rt->rect();
    Mat4 m = Mat4::LocalToWorld(*g.transform());
    auto at = [&](Vector2 p) { return m.MultiplyPoint({p.x, p.y, 0}); };
    // Text leaves before the alpha check below, because its outline has a colour of its own and
    // can show while the face is transparent.
    if (auto* text = dynamic_cast<const Engine::Text*>(&g)) {
        EmitText(frame, camera, *text, r, m, overlay, color, layer, clip);
        return;
    }
    if (color.a <= 0) return;
    if (auto* stroke = dynamic_cast<const Engine::Gestures::GestureLine*>(&g)) {
        EmitStroke(*stroke, r, at, color, layer);
        return;
    }
    auto* image = dynamic_cast<const Engine::Image*>(&g);
    // When EmitIcon answers false it has drawn nothing, and the image goes on to be drawn as a
    // plain fill or panel.
    if (image && !image->sprite().empty() && EmitIcon(*image, r, m, color, layer, clip)) return;
    if (image && image->type() == Engine::Image::Type::Filled) {
        layer.Begin(FlatFill::Solid, 0, clip);
        // FilledImage only appends, so triangles left from the previous image would be drawn
        // again.
        _tris.clear();
        FilledImage(*image, r, _tris, _angles);
        for (size_t i = 0; i + 2 < _tris.size(); i += 3)
            layer.Triangle(at(_tris[i]), at(_tris[i + 1]), at(_tris[i + 2]), color);
        return;
    }
    // Panels have round corners; one that covers the whole screen (a fade, a backdrop) stays square.
    const Vector3 corners[4] = {at(r.min()), at({r.x + r.width, r.y}), at(r.max()),
                                at({r.x, r.y + r.height})};
    float halfW = (corners[1] - corners[0]).magnitude() * 0.5f,
          halfH = (corners[3] - corners[0]).magnitude() * 0.5f;
    // One pixel of slack absorbs rounding in the canvas scale.
    bool fullScreen = overlay && halfW * 2 >= static_cast<float>(frame.width) - 1 &&
                      halfH * 2 >= static_cast<float>(frame.height) - 1;
    // A 200 by 60 panel has halves 100 and 30 and gets a corner radius of 30 * 0.35 = 10.5.
    float corner = fullScreen ? 0 : std::min(halfW, halfH) * 0.35f;
    // These are distances from the panel's centre, not texture positions; they use the same units
    // as the half sizes and the corner radius passed with the quad.
    const Vector2 uv[4] = {{-halfW, -halfH}, {halfW, -halfH}, {halfW, halfH}, {-halfW, halfH}};
    layer.Begin(FlatFill::Panel, 0, clip);
    layer.Quad(corners, uv, color, {halfW, halfH, corner});
}

// False asks the caller to draw a plain shape instead; true means the image is dealt with, which
// includes an empty fill that draws nothing.
bool FrameCollector::EmitIcon(const Engine::Image& image, Engine::Rect r, const Mat4& m, Color color,
                              FlatLayer& layer, std::optional<Engine::Rect> clip) {
    using M = Engine::Image::FillMethod;
    bool filled = image.type() == Engine::Image::Type::Filled;
    // Radial fills of an icon are drawn as plain shapes.
    if (filled && image.fillMethod() != M::Horizontal && image.fillMethod() != M::Vertical) return false;
    const IconAtlas::Slot* slot = _icons.Find(image.sprite());
    if (!slot) return false;
    // Icons are square: the largest square the rectangle holds, at its centre.
    float side = std::min(r.width, r.height);
    Vector2 c = r.center();
    float x0 = c.x - side * 0.5f, y0 = c.y - side * 0.5f, x1 = x0 + side, y1 = y0 + side;
    float u1 = slot->u1, v0 = slot->v0;
    // A filled icon shows its part from the left or from the bottom.
    if (filled) {
        float fill = image.fillAmount();
        if (fill <= 0) return true;
        if (image.fillMethod() == M::Horizontal) {
            x1 = x0 + side * fill;
            // The texture is cut by the same fraction as the quad, so the picture is uncovered
            // rather than squeezed.
            u1 = slot->u0 + (slot->u1 - slot->u0) * fill;
        } else {
            y1 = y0 + side * fill;
            // v grows downward in the atlas, so v1 is the picture's bottom; a fill of 0.25 keeps
            // the quarter of the slot next to v1.
            v0 = slot->v1 - (slot->v1 - slot->v0) * fill;
        }
    }
    const Vector3 corners[4] = {m.MultiplyPoint({x0, y0, 0}), m.MultiplyPoint({x1, y0, 0}),
                                m.MultiplyPoint({x1, y1, 0}), m.MultiplyPoint({x0, y1, 0})};
    const Vector2 uv[4] = {{slot->u0, slot->v1}, {u1, slot->v1}, {u1, v0}, {slot->u0, v0}};
    layer.Begin(FlatFill::Icon, 0, clip);
    layer.Quad(corners, uv, color);
    return true;
}

// Screen pixels per local unit of a label, which picks its atlas.
static float PixelsPerUnit(const DrawFrame& frame, const Engine::Camera* camera, const Mat4& m,
                           Engine::Rect r, bool overlay) {
    // The length of one local unit upward after the transform. Overlay units are pixels already,
    // so for them this is the answer.
    float scale = m.MultiplyVector({0, 1, 0}).magnitude();
    if (overlay || !camera) return scale;
    Vector3 centre = m.MultiplyPoint({r.center().x, r.center().y, 0});
    float depth = Vector3::Dot(centre - camera->transform()->position(), frame.cameraForward);
    // Half the height of the view at the label's depth. With an up length of 0.5 and depth 10 it
    // is 5, so 10 units fill the screen, and at 1080 pixels a unit takes 108. The lower bound on
    // depth keeps a label at or behind the camera from dividing by zero or less.
    float halfHeight = frame.cameraUp.magnitude() * std::max(depth, 0.01f);
    return scale * static_cast<float>(frame.height) / (2 * halfHeight);
}

void FrameCollector::EmitText(DrawFrame& frame, const Engine::Camera* camera, const Engine::Text& text,
                              Engine::Rect r, const Mat4& m, bool overlay, Color color, FlatLayer& layer,
                              std::optional<Engine::Rect> clip) {
    if (text.text().empty()) return;
    // The text is laid out once; outline, shadow and face are then the same quads drawn again with
    // a shift and a colour.
    _glyphs.clear();
    const FontAtlas& atlas =
        _font.Layout(text.text(), static_cast<float>(text.fontSize()), r, text.alignment(),
                     PixelsPerUnit(frame, camera, m, r, overlay) * _pictureScale, _glyphs);
    layer.Begin(FlatFill::Glyph, atlas.pixelSize, clip);
    auto quads = [&](Vector2 shift, Color c) { AppendGlyphs(layer, m, shift, c); };
    float alpha = Engine::CanvasGroup::Resolve(text.gameObject()).alpha;
    if (float w = text.outlineWidth(); w > 0) {
        Color outline = text.outlineColor();
        // The outline colour comes straight from the text component, so the canvas group's fade is
        // applied here; otherwise outlines would stay behind when a window fades.
        outline.a *= alpha;
        // Eight shifted copies surround the letter, and the face is drawn last to cover their
        // middle.
        for (Vector2 d : {Vector2{-w, -w}, Vector2{0, -w}, Vector2{w, -w}, Vector2{-w, 0}, Vector2{w, 0},
                          Vector2{-w, w}, Vector2{0, w}, Vector2{w, w}})
            quads(d, outline);
    } else if (overlay) {
        // A soft drop shadow keeps plain labels readable over a bright sky.
        float d = std::max(1.5f, static_cast<float>(text.fontSize()) * 0.04f);
        // At font size 50 the shadow falls 1 to the right and 2 down; below size 37.5 the floor of
        // 1.5 takes over.
        quads({d * 0.5f, -d}, {0, 0, 0, color.a * 0.35f});
    }
    quads({0, 0}, color);
}

// Adds to whatever run the layer has open, so the caller must first call Begin with the glyph fill
// and the pixel size of the atlas that laid out `_glyphs`.
void FrameCollector::AppendGlyphs(FlatLayer& layer, const Mat4& m, Vector2 shift, Color c) const {
    if (c.a <= 0) return;
    for (const GlyphQuad& q : _glyphs) {
        const Vector3 corners[4] = {m.MultiplyPoint({q.x0 + shift.x, q.y0 + shift.y, 0}),
                                    m.MultiplyPoint({q.x1 + shift.x, q.y0 + shift.y, 0}),
                                    m.MultiplyPoint({q.x1 + shift.x, q.y1 + shift.y, 0}),
                                    m.MultiplyPoint({q.x0 + shift.x, q.y1 + shift.y, 0})};
        const Vector2 uv[4] = {{q.u0, q.v1}, {q.u1, q.v1}, {q.u1, q.v0}, {q.u0, q.v0}};
        layer.Quad(corners, uv, c);
    }
}

// Call it after Collect, which clears the frame at its start; the text then follows the interface
// in the overlay and lies on top of it. The rectangle is in screen pixels, as no transform is
// applied.
void FrameCollector::AddScreenText(DrawFrame& frame, std::string_view text, Engine::Rect r, float pixels) {
    _glyphs.clear();
    const FontAtlas& atlas =
        _font.Layout(text, pixels, r, Engine::TextAnchor::UpperLeft, _pictureScale, _glyphs);
    frame.overlay.Begin(FlatFill::Glyph, atlas.pixelSize);
    AppendGlyphs(frame.overlay, Mat4::Identity(), {1.5f, -1.5f}, {0, 0, 0, 0.7f});
    AppendGlyphs(frame.overlay, Mat4::Identity(), {0, 0}, Color::white());
}

void FrameCollector::CollectInterface(DrawFrame& frame, const Engine::Camera* camera) {
    _overlayItems.clear();
    _worldItems.clear();
    // The count runs on across all canvases, so no two items share a number. That settles ties
    // between equal sorting orders, which std::sort alone would leave in no particular order.
    int seq = 0;
    for (const Engine::Canvas* c : Engine::Canvas::allCanvases()) {
        if (c->IsDestroyed() || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        bool isOverlay = c->renderMode() == Engine::RenderMode::ScreenSpaceOverlay;
        if (!isOverlay && !camera) continue;  // a world-space canvas is seen through the camera
        WalkCanvas(c->gameObject(), c, c->sortingOrder(), seq, isOverlay ? _overlayItems : _worldItems);
    }
    auto byOrder = [](const UiItem& a, const UiItem& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    };
    std::sort(_overlayItems.begin(), _overlayItems.end(), byOrder);
    std::sort(_worldItems.begin(), _worldItems.end(), byOrder);
    for (const UiItem& item : _worldItems) EmitGraphic(frame, camera, *item.graphic, false, frame.world);
    for (const UiItem& item : _overlayItems) EmitGraphic(frame, camera, *item.graphic, true, frame.overlay);
}

void FrameCollector::Collect(DrawFrame& frame) {
    frame.Clear();
    frame.width = Engine::Screen::width();
    frame.height = Engine::Screen::height();
    // The frame only points at this collector's atlas, so the collector must live as long as the
    // frame is being drawn.
    frame.icons = &_icons;
    CollectSky(frame);
    const Engine::Camera* camera = CollectCamera(frame);
    if (camera) {
        Vector3 eye = camera->transform()->position();
        // Needs both the sky colours and the camera's forward direction, so it cannot move above
        // either call.
        CollectLight(frame, eye);
        CollectMeshes(frame, eye);
        CollectLines(frame, eye);
        CollectParticles(frame, frame.cameraRight, frame.cameraUp);
    }
    // Comes last, so world-space canvases follow the lines and particles in the shared world
    // layer. It runs without a camera too, for the overlay canvases.
    CollectInterface(frame, camera);
}

}  // namespace Frontend
