#pragma once
// Canvas: the root of a user-interface tree.
//
// A screen-space overlay canvas lays itself over the whole screen: its RectTransform is sized to the
// screen divided by the scale factor and its Transform is placed so that world units are screen
// pixels (centre of the screen, no rotation, uniform scale = scale factor). The scale factor follows
// the screen against the reference resolution (1080 x 1920, portrait): with matchWidthOrHeight 0 it
// is screen width / reference width, with 1 screen height / reference height, and in between a
// geometric blend. A world-space canvas keeps its designer-set transform and is hit through its
// event camera (worldCamera, else the main camera).
//
// Root canvases sit at the root of their scene, on an object that also has a RectTransform. Drawing
// (and hit) order: overlay canvases above world-space ones, then higher sortingOrder above lower,
// then, at equal order, the canvas enabled later above; within a canvas later siblings and children
// above earlier ones. A nested canvas with overrideSorting uses its own sortingOrder for its subtree;
// a disabled nested canvas hides its subtree.

#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas final : public Behaviour {
public:
    Canvas() = default;
    SPELLRAIL_CLONABLE(Canvas)
    std::string TypeName() const override { return "Canvas"; }

    // Enabled canvases in the order they were enabled.
    static const std::vector<Canvas*>& allCanvases();

    RenderMode renderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode);
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool overrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) { _overrideSorting = value; }

    // Reference resolution in pixels (default 1080 x 1920); each side at least 1.
    Vector2 referenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 size);
    // 0 follows the width, 1 the height (default 0); clamped to 0..1.
    float matchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match);
    // Screen pixels per canvas unit of a screen-space canvas; 1 for world space.
    float scaleFactor() const;

    // The camera that world-space hits are cast with: worldCamera, else the main camera. Null for an
    // overlay canvas.
    Camera* eventCamera() const;
    Camera* worldCamera() const { return _worldCamera.get(); }
    void SetWorldCamera(Camera* camera);

    bool isRootCanvas() const;
    // The outermost canvas this one is part of (itself for a root canvas).
    Canvas* rootCanvas() const;
    RectTransform* rectTransform() const;

    // Lays a root overlay canvas out for the current screen. Runs when the canvas is enabled, when
    // its settings change and when the screen size changes.
    void Refresh();

    template <class V>
    void Reflect(V& v) {
        v("renderMode", _renderMode);
        v("sortingOrder", _sortingOrder);
        v("overrideSorting", _overrideSorting);
        v("referenceResolution", _referenceResolution);
        v("matchWidthOrHeight", _matchWidthOrHeight);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    Vector2 _referenceResolution{1080.0f, 1920.0f};
    float _matchWidthOrHeight = 0.0f;
    Ref<Camera> _worldCamera;
};

}  // namespace Engine

template <>
struct Engine::Assets::EnumInfo<Engine::RenderMode> {
    static constexpr std::string_view What = "render mode";
    static constexpr std::pair<Engine::RenderMode, std::string_view> Names[] = {
        {Engine::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
        {Engine::RenderMode::WorldSpace, "WorldSpace"},
    };
};
