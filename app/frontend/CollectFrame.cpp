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
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace Frontend {

using Engine::Color;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;

namespace {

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

const Engine::Camera* CollectCamera(DrawFrame& frame) {
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) {
        frame.cameraRight = Vector3::right();
        frame.cameraUp = Vector3::up();
        frame.cameraForward = Vector3::forward();
        return nullptr;
    }
    Engine::PerspectiveProjection p = camera->Projection();
    frame.hasCamera = true;
    frame.view = Mat4::View(p);
    frame.projection = Mat4::Perspective(p);
    Vector2 half = p.HalfExtentsAtUnitDepth();
    frame.cameraRight = p.rotation * Vector3::right() * half.x;
    frame.cameraUp = p.rotation * Vector3::up() * half.y;
    frame.cameraForward = p.rotation * Vector3::forward();
    return camera;
}

void AddMesh(DrawFrame& frame, Vector3 cameraPosition, UnitMesh mesh, const Mat4& model, Color color) {
    if (color.a <= 0) return;
    Vector3 centre = model.MultiplyPoint({});
    MeshDraw d{mesh, model, color, (centre - cameraPosition).magnitude()};
    (color.a < 1 ? frame.seeThrough : frame.solid).push_back(d);
}

void CollectMeshes(DrawFrame& frame, Vector3 cameraPosition) {
    using P = Engine::MeshRenderer::Primitive;
    for (const Engine::MeshRenderer* r : Engine::MeshRenderer::enabledRenderers()) {
        if (r->IsDestroyed()) continue;
        Mat4 object = Mat4::LocalToWorld(*r->transform());
        Vector3 size = r->size(), at = r->offset();
        Color color = r->GetDrawnColor(kDefaultMeshColor);
        auto add = [&](UnitMesh mesh, Vector3 centre, Quaternion q, Vector3 s) {
            AddMesh(frame, cameraPosition, mesh, object * Mat4::TRS(centre, q, s), color);
        };
        const Quaternion none = Quaternion::identity();
        switch (r->primitive()) {
            case P::Box:
                add(UnitMesh::Box, at, none, size);
                break;
            case P::Sphere:
                add(UnitMesh::Sphere, at, none, {size.x, size.y, size.x});
                break;
            case P::Cylinder:
                add(UnitMesh::Cylinder, at, none, size);
                break;
            case P::Plane:
                add(UnitMesh::Plane, at, none, {size.x, 1, size.z});
                break;
            case P::Capsule: {
                // A cylinder between two round caps that keep their shape whatever the height.
                float d = size.x;
                float body = std::max(size.y, d) - d;
                Vector3 up{0, body * 0.5f, 0};
                if (body > 0) add(UnitMesh::Cylinder, at, none, {d, body, d});
                add(UnitMesh::Hemisphere, at + up, none, {d, d, d});
                add(UnitMesh::Hemisphere, at - up, Quaternion::Euler(180, 0, 0), {d, d, d});
                break;
            }
        }
    }
    std::sort(frame.seeThrough.begin(), frame.seeThrough.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });
}

// Each line as a ribbon that turns its face to the camera; at inner points the ribbon's edge
// follows the bisector of the two segments, so bends have no gaps.
void CollectLines(DrawFrame& frame, Vector3 cameraPosition, Vector3 cameraUp) {
    std::vector<Vector3> points;
    std::vector<float> along;
    for (const Engine::LineRenderer* line : Engine::LineRenderer::enabledRenderers()) {
        if (line->IsDestroyed() || line->positionCount() < 2) continue;
        Color color = line->GetDrawnColor(Color::white());
        if (color.a <= 0) continue;
        points.clear();
        const Engine::Transform* t = line->transform();
        for (Vector3 p : line->positions())
            points.push_back(line->useWorldSpace() ? p : t->TransformPoint(p));
        along.assign(points.size(), 0);
        for (size_t i = 1; i < points.size(); ++i)
            along[i] = along[i - 1] + (points[i] - points[i - 1]).magnitude();
        float total = along.back() > 0 ? along.back() : 1;
        auto side = [&](size_t i) {
            Vector3 tangent = points[std::min(i + 1, points.size() - 1)] - points[i > 0 ? i - 1 : 0];
            Vector3 s = Vector3::Cross(tangent, cameraPosition - points[i]);
            if (s.magnitude() < 1e-6f) s = Vector3::Cross(tangent, cameraUp);
            if (s.magnitude() < 1e-6f) s = Vector3::right();
            float width = line->startWidth() + (line->endWidth() - line->startWidth()) * (along[i] / total);
            return s.normalized() * (std::max(width, 0.0f) * 0.5f);
        };
        frame.world.Begin(FlatFill::Solid);
        const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        Vector3 prevSide = side(0);
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            Vector3 nextSide = side(i + 1);
            const Vector3 corners[4] = {points[i] - prevSide, points[i] + prevSide, points[i + 1] + nextSide,
                                        points[i + 1] - nextSide};
            frame.world.Quad(corners, uv, color);
            prevSide = nextSide;
        }
    }
}

// Particles as soft discs facing the camera, fading over the last fifth of their life so they do
// not blink out.
void CollectParticles(DrawFrame& frame, Vector3 right, Vector3 up) {
    right = right.normalized();
    up = up.normalized();
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Engine::ParticleSystem* system : Engine::ParticleSystem::enabledSystems()) {
        if (system->IsDestroyed() || system->particleCount() == 0) continue;
        bool local = system->simulationSpace() == Engine::ParticleSpace::Local;
        Mat4 toWorld = local ? Mat4::LocalToWorld(*system->transform()) : Mat4::Identity();
        frame.world.Begin(FlatFill::Round);
        for (const Engine::Particle& p : system->particles()) {
            Color c = p.color;
            float life = p.startLifetime > 0 ? p.remainingLifetime / p.startLifetime : 1;
            c.a *= Engine::Mathf::Clamp01(life * 5);
            if (c.a <= 0 || p.size <= 0) continue;
            Vector3 at = toWorld.MultiplyPoint(p.position);
            Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
            const Vector3 corners[4] = {at - r - u, at + r - u, at + r + u, at - r + u};
            frame.world.Quad(corners, uv, c);
        }
    }
}

// --- the interface ---

struct UiItem {
    const Engine::Graphic* graphic;
    int order;
    int seq;
};

bool IsGraphic(const Engine::Component* c) {
    const std::type_info& t = typeid(*c);
    if (t == typeid(Engine::Image) || t == typeid(Engine::Text)) return true;
    if (t == typeid(Engine::Transform) || t == typeid(Engine::RectTransform)) return false;
    return dynamic_cast<const Engine::Graphic*>(c) != nullptr;
}

void WalkCanvas(const Engine::GameObject* go, const Engine::Canvas* root, int order, int& seq,
                std::vector<UiItem>& out) {
    if (go->IsDestroyed() || !go->activeInHierarchy()) return;
    size_t n = go->componentCount();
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

// The point on the rectangle's edge seen from `pivot` in direction `angle` (radians).
Vector2 EdgePoint(Engine::Rect r, Vector2 pivot, float angle) {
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
void FilledImage(const Engine::Image& image, Engine::Rect r, std::vector<Vector2>& tris) {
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
    std::vector<float> angles;
    float end = start - range * fill;
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) angles.push_back(start + (end - start) * static_cast<float>(i) / steps);
    for (Vector2 corner : {r.min(), r.max(), Vector2{r.x, r.y + r.height}, Vector2{r.x + r.width, r.y}}) {
        Vector2 d = corner - pivot;
        if (d.magnitude() < 1e-6f) continue;
        float a = std::atan2(d.y, d.x);
        for (float k = -2; k <= 1; ++k) {
            float candidate = a + k * 2 * pi;
            if (candidate < start && candidate > end) angles.push_back(candidate);
        }
    }
    std::sort(angles.begin(), angles.end(), std::greater<float>());
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        tris.push_back(pivot);
        tris.push_back(EdgePoint(r, pivot, angles[i]));
        tris.push_back(EdgePoint(r, pivot, angles[i + 1]));
    }
}

class UiEmitter {
public:
    UiEmitter(Font& font, const DrawFrame& frame, const Engine::Camera* camera)
        : _font(font), _frame(frame), _camera(camera) {}

    void Emit(const Engine::Graphic& g, bool overlay, FlatLayer& layer) {
        const Engine::RectTransform* rt = g.rectTransform();
        if (!rt) return;
        // Masks cut overlay graphics (whose world units are screen pixels) to their rectangles.
        std::optional<Engine::Rect> clip =
            overlay ? Engine::RectMask2D::OverlayClipRect(g.gameObject()) : std::nullopt;
        if (clip && (clip->width <= 0 || clip->height <= 0)) return;
        Color color = g.EffectiveColor();
        Engine::Rect r = rt->rect();
        Mat4 m = Mat4::LocalToWorld(*g.transform());
        auto at = [&](Vector2 p) { return m.MultiplyPoint({p.x, p.y, 0}); };
        if (auto* text = dynamic_cast<const Engine::Text*>(&g)) {
            EmitText(*text, r, m, overlay, color, layer, clip);
            return;
        }
        if (color.a <= 0) return;
        if (auto* stroke = dynamic_cast<const Engine::Gestures::GestureLine*>(&g)) {
            EmitStroke(*stroke, r, at, color, layer);
            return;
        }
        auto* image = dynamic_cast<const Engine::Image*>(&g);
        layer.Begin(FlatFill::Solid, 0, clip);
        if (image && image->type() == Engine::Image::Type::Filled) {
            _tris.clear();
            FilledImage(*image, r, _tris);
            for (size_t i = 0; i + 2 < _tris.size(); i += 3)
                layer.Triangle(at(_tris[i]), at(_tris[i + 1]), at(_tris[i + 2]), color);
            return;
        }
        const Vector3 corners[4] = {at(r.min()), at({r.x + r.width, r.y}), at(r.max()),
                                    at({r.x, r.y + r.height})};
        const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        layer.Quad(corners, uv, color);
    }

private:
    // A drawn rune: each stroke as quads of the line's width along its segments, each run on by half
    // the width at both ends so the bends close.
    template <class At>
    static void EmitStroke(const Engine::Gestures::GestureLine& line, Engine::Rect r, const At& at,
                           Color color, FlatLayer& layer) {
        const float half = line.width() * 0.5f;
        const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        layer.Begin(FlatFill::Solid);
        for (const auto& stroke : line.lines())
            for (size_t i = 0; i + 1 < stroke.size(); ++i) {
                Vector2 a{r.x + stroke[i].x * r.width, r.y + stroke[i].y * r.height};
                Vector2 b{r.x + stroke[i + 1].x * r.width, r.y + stroke[i + 1].y * r.height};
                Vector2 along = (b - a).normalized() * half;
                if (along.sqrMagnitude() <= 0) continue;
                Vector2 side{-along.y, along.x};
                a = a - along;
                b = b + along;
                const Vector3 corners[4] = {at(a - side), at(b - side), at(b + side), at(a + side)};
                layer.Quad(corners, uv, color);
            }
    }

    // Screen pixels per local unit of a label, which picks its atlas.
    float PixelsPerUnit(const Mat4& m, Engine::Rect r, bool overlay) const {
        float scale = m.MultiplyVector({0, 1, 0}).magnitude();
        if (overlay || !_camera) return scale;
        Vector3 centre = m.MultiplyPoint({r.center().x, r.center().y, 0});
        float depth = Vector3::Dot(centre - _camera->transform()->position(), _frame.cameraForward);
        float halfHeight = _frame.cameraUp.magnitude() * std::max(depth, 0.01f);
        return scale * static_cast<float>(_frame.height) / (2 * halfHeight);
    }

    void EmitText(const Engine::Text& text, Engine::Rect r, const Mat4& m, bool overlay, Color color,
                  FlatLayer& layer, std::optional<Engine::Rect> clip) {
        if (text.text().empty()) return;
        _glyphs.clear();
        const FontAtlas& atlas = _font.Layout(text.text(), static_cast<float>(text.fontSize()), r,
                                              text.alignment(), PixelsPerUnit(m, r, overlay), _glyphs);
        layer.Begin(FlatFill::Glyph, atlas.pixelSize, clip);
        auto quads = [&](Vector2 shift, Color c) {
            if (c.a <= 0) return;
            for (const GlyphQuad& q : _glyphs) {
                const Vector3 corners[4] = {m.MultiplyPoint({q.x0 + shift.x, q.y0 + shift.y, 0}),
                                            m.MultiplyPoint({q.x1 + shift.x, q.y0 + shift.y, 0}),
                                            m.MultiplyPoint({q.x1 + shift.x, q.y1 + shift.y, 0}),
                                            m.MultiplyPoint({q.x0 + shift.x, q.y1 + shift.y, 0})};
                const Vector2 uv[4] = {{q.u0, q.v1}, {q.u1, q.v1}, {q.u1, q.v0}, {q.u0, q.v0}};
                layer.Quad(corners, uv, c);
            }
        };
        if (float w = text.outlineWidth(); w > 0) {
            Color outline = text.outlineColor();
            outline.a *= Engine::CanvasGroup::Resolve(text.gameObject()).alpha;
            for (Vector2 d : {Vector2{-w, -w}, Vector2{0, -w}, Vector2{w, -w}, Vector2{-w, 0}, Vector2{w, 0},
                              Vector2{-w, w}, Vector2{0, w}, Vector2{w, w}})
                quads(d, outline);
        }
        quads({0, 0}, color);
    }

    Font& _font;
    const DrawFrame& _frame;
    const Engine::Camera* _camera;
    std::vector<GlyphQuad> _glyphs;
    std::vector<Vector2> _tris;
};

void CollectInterface(DrawFrame& frame, Font& font, const Engine::Camera* camera) {
    std::vector<UiItem> overlay, world;
    int seq = 0;
    for (const Engine::Canvas* c : Engine::Canvas::allCanvases()) {
        if (c->IsDestroyed() || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        bool isOverlay = c->renderMode() == Engine::RenderMode::ScreenSpaceOverlay;
        if (!isOverlay && !camera) continue;  // a world-space canvas is seen through the camera
        WalkCanvas(c->gameObject(), c, c->sortingOrder(), seq, isOverlay ? overlay : world);
    }
    auto byOrder = [](const UiItem& a, const UiItem& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    };
    std::sort(overlay.begin(), overlay.end(), byOrder);
    std::sort(world.begin(), world.end(), byOrder);
    UiEmitter emitter(font, frame, camera);
    for (const UiItem& item : world) emitter.Emit(*item.graphic, false, frame.world);
    for (const UiItem& item : overlay) emitter.Emit(*item.graphic, true, frame.overlay);
}

}  // namespace

void CollectFrame(DrawFrame& frame, Font& font) {
    frame.Clear();
    frame.width = Engine::Screen::width();
    frame.height = Engine::Screen::height();
    CollectSky(frame);
    const Engine::Camera* camera = CollectCamera(frame);
    if (camera) {
        Vector3 eye = camera->transform()->position();
        CollectMeshes(frame, eye);
        CollectLines(frame, eye, frame.cameraUp);
        CollectParticles(frame, frame.cameraRight, frame.cameraUp);
    }
    CollectInterface(frame, font, camera);
}

}  // namespace Frontend
