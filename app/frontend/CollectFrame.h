#pragma once
// Reads the engine's state at the end of a frame into a DrawFrame: the sky of RenderSettings and the
// light and fog it gives, the main camera, every enabled MeshRenderer and LineRenderer (in their
// drawn colour, see Renderer), the live particles of every enabled ParticleSystem, and the interface
// of every root canvas in drawing order (see engine/ui/Canvas.h): images as rounded panels (filled
// ones cut to their fill amount; those whose sprite has art as that icon, square and centred), texts
// as glyphs, all with the alpha of the canvas groups above
// them. The collector keeps its working lists, so a steady frame allocates nothing.

#include <optional>
#include <string_view>
#include <vector>

#include "app/frontend/DrawFrame.h"
#include "app/frontend/Font.h"
#include "app/frontend/IconAtlas.h"

namespace Engine {
class Camera;
class Graphic;
class Text;
class Renderer;
}  // namespace Engine

namespace Frontend {

// The sky colours used when no sky material is set.
inline constexpr Engine::Color kDefaultSkyTop{0.44f, 0.66f, 0.86f, 1};
inline constexpr Engine::Color kDefaultSkyHorizon{0.81f, 0.89f, 0.95f, 1};
// The colour of a mesh without a material or a "_Color" of its own.
inline constexpr Engine::Color kDefaultMeshColor{0.8f, 0.8f, 0.8f, 1};
// Distance fog, in metres from the camera: the path ahead stays clear, the level's edge fades out.
inline constexpr float kFogStart = 22, kFogEnd = 75;

class FrameCollector {
public:
    explicit FrameCollector(Font& font) : _font(font) {}

    // Fills `frame` (cleared first).
    void Collect(DrawFrame& frame);
    // Adds white text over everything, in screen pixels from the lower-left corner (statistics).
    void AddScreenText(DrawFrame& frame, std::string_view text, Engine::Rect rect, float pixels);
    // Picture pixels per screen pixel (a picture drawn smaller than the screen picks smaller glyphs).
    void SetPictureScale(float scale) { _pictureScale = scale; }

private:
    struct UiItem {
        const Engine::Graphic* graphic;
        int order;
        int seq;
    };
    void CollectLines(DrawFrame& frame, Engine::Vector3 eye);
    // The ribbon through _points, from `startWidth` at the first point to `endWidth` at the last.
    void EmitRibbon(DrawFrame& frame, Engine::Vector3 eye, const Engine::Renderer& renderer, float startWidth,
                    float endWidth);
    void CollectInterface(DrawFrame& frame, const Engine::Camera* camera);
    void EmitGraphic(DrawFrame& frame, const Engine::Camera* camera, const Engine::Graphic& g, bool overlay,
                     FlatLayer& layer);
    // Draws `image`'s sprite fitted into `r`; false when the sprite has no art.
    bool EmitIcon(const Engine::Image& image, Engine::Rect r, const Mat4& m, Engine::Color color,
                  FlatLayer& layer, std::optional<Engine::Rect> clip);
    void AppendGlyphs(FlatLayer& layer, const Mat4& m, Engine::Vector2 shift, Engine::Color c) const;
    void EmitText(DrawFrame& frame, const Engine::Camera* camera, const Engine::Text& text, Engine::Rect r,
                  const Mat4& m, bool overlay, Engine::Color color, FlatLayer& layer,
                  std::optional<Engine::Rect> clip);

    Font& _font;
    IconAtlas _icons;
    float _pictureScale = 1;
    std::vector<Engine::Vector3> _points;
    std::vector<float> _along;
    std::vector<UiItem> _overlayItems, _worldItems;
    std::vector<GlyphQuad> _glyphs;
    std::vector<Engine::Vector2> _tris;
    std::vector<float> _angles;
};

}  // namespace Frontend
