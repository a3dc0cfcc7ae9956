/*
 * Keeps the list of enabled canvases and fits root overlay canvases to the screen. Enabling a
 * canvas adds it to the list and lays it out; after that, the setters that affect layout and a
 * shared screen-size subscription call Refresh again. Nested canvases take their event camera from
 * the outermost canvas.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// One subscription for all canvases, made on first use and kept for the process.
void FollowScreen() {
    static Disposable subscription = Screen::ResolutionChanged().Subscribe([](const Vector2&) {
        // Loops over a copy, so a canvas enabled or disabled during a refresh cannot invalidate
        // the iteration.
        for (Canvas* c : std::vector<Canvas*>(Enabled())) c->Refresh();
    });
    (void)subscription;
}
}  // namespace

const std::vector<Canvas*>& Canvas::allCanvases() {
    return Enabled();
}

void Canvas::OnEnable() {
    FollowScreen();
    // Appending keeps the list in enabling order; a canvas that is disabled and enabled again
    // moves to the end.
    Enabled().push_back(this);
    Refresh();
}

void Canvas::OnDisable() {
    std::erase(Enabled(), this);
}

void Canvas::SetRenderMode(RenderMode mode) {
    _renderMode = mode;
    Refresh();
}

void Canvas::SetReferenceResolution(Vector2 size) {
    _referenceResolution = {std::max(size.x, 1.0f), std::max(size.y, 1.0f)};
    Refresh();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    // NaN and infinities fall back to 0, which follows the width.
    _matchWidthOrHeight = std::isfinite(match) ? Mathf::Clamp01(match) : 0.0f;
    Refresh();
}

float Canvas::scaleFactor() const {
    if (_renderMode == RenderMode::WorldSpace) return 1.0f;
    float w = std::log2(static_cast<float>(Screen::width()) / std::max(_referenceResolution.x, 1.0f));
    float h = std::log2(static_cast<float>(Screen::height()) / std::max(_referenceResolution.y, 1.0f));
    // Blending the logarithms makes the mix geometric: a screen twice the reference width at the
    // reference height gives w = 1 and h = 0, so a match of 0.5 yields 2^0.5, about 1.41.
    return std::exp2(w + (h - w) * Mathf::Clamp01(_matchWidthOrHeight));
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->_renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (Camera* c = root->_worldCamera.get()) return c;
    return Camera::main();
}

void Canvas::SetWorldCamera(Camera* camera) {
    _worldCamera = camera;
}

bool Canvas::isRootCanvas() const {
    Transform* p = transform()->parent();
    return !p || !p->gameObject()->GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    // Climbs to the top without stopping, so the last canvas found, the outermost, wins; whether
    // it is enabled is not checked.
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (Canvas* c = p->gameObject()->GetComponent<Canvas>()) root = c;
    return const_cast<Canvas*>(root);
}

RectTransform* Canvas::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

void Canvas::Refresh() {
    // The setters can call this at any time, so a canvas that is detached, inactive, nested or in
    // world space keeps its transform untouched.
    if (!gameObject() || !isActiveAndEnabled() || _renderMode != RenderMode::ScreenSpaceOverlay ||
        !isRootCanvas())
        return;
    RectTransform* rt = rectTransform();
    if (!rt) {
        Log::Warning("Canvas:: a canvas needs a RectTransform on its object", this);
        return;
    }
    float s = scaleFactor();
    Vector2 screen = Screen::size();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0.5f, 0.5f});
    // Size times scale gives the screen back: 2160 x 3840 at scale 2 becomes 1080 x 1920 units.
    // With the pivot in the middle, the position set below is the screen centre, (1080, 1920).
    rt->SetSizeDelta(screen / s);
    Transform* t = transform();
    t->SetLocalScale({s, s, s});
    t->SetRotation(Quaternion::identity());
    t->SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0});
}

}  // namespace Engine
