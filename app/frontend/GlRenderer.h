#pragma once
// Draws DrawFrames with OpenGL ES 3.0, in three passes: the sun's shadow map (depth of every solid
// seen from the sun), the scene (sky, lit solids, see-through solids, lines, particles and world
// canvases), and the overlay interface over a vignette. The picture goes straight to the window, or
// into an offscreen target that can be read back (screenshots, tests). Needs a current GL context
// for its whole life. A steady frame allocates nothing: uniforms are looked up once, meshes are
// uploaded the first time they are drawn.

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "app/frontend/DrawFrame.h"
#include "app/frontend/Gl.h"
#include "app/frontend/Picture.h"

namespace Frontend {

class Font;

// A GL failure: shaders that do not build, a target that cannot be made.
struct RenderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class GlRenderer {
public:
    explicit GlRenderer(Font& font);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws `frame` into the offscreen target, made `width` x `height` pixels (the frame's size when
    // 0); a smaller target draws the same view smaller.
    void Draw(const DrawFrame& frame, int width = 0, int height = 0);
    // Draws `frame` onto the window's default framebuffer of `width` x `height` pixels.
    void DrawToWindow(const DrawFrame& frame, int width, int height);
    // Copies the offscreen target onto the default framebuffer of `width` x `height` pixels,
    // scaled to fit.
    void Present(int width, int height);
    // The offscreen target's pixels, rows from the top, into `picture` (its buffer is reused).
    void ReadPixels(Picture& picture) const;

private:
    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        size_t vertices = 0;  // what was uploaded, to notice a different mesh at a reused address
        bool closed = false;  // its back faces are never seen (see Engine::Mesh::closed)
    };
    struct SkyProgram {
        GLuint id = 0;
        GLint right, up, forward, top, horizon, towardsSun;
    };
    struct ShadowProgram {
        GLuint id = 0;
        GLint lightModel, model, dissolve;
    };
    struct LitProgram {
        GLuint id = 0;
        GLint model, viewProjection, normalMatrix, lightViewProjection, color, look, towardsSun, sunColor,
            skyAmbient, groundAmbient, eye, fogColor, fog, shadowMap, shadowTexel, dissolve;
    };
    // Plain, and the variant that cuts dissolving surfaces away (see Shaders::kDissolve).
    enum Variant { kWhole, kDissolving, kVariantCount };
    struct FlatProgram {
        GLuint id = 0;
        GLint viewProjection, atlas, screen;
    };

    void EnsureTarget(int width, int height);
    void EnsureShadowMap();
    void DrawScene(const DrawFrame& frame, GLuint framebuffer, int width, int height);
    // Picks the solids in view (near to far) and the shadow casters of this frame.
    void SelectSolids(const DrawFrame& frame);
    void DrawShadowMap();
    void DrawSky(const DrawFrame& frame);
    // `cullHidden`: skip the far side of closed meshes (solids only; see-through ones show it).
    void DrawMeshes(const DrawFrame& frame, const std::vector<const MeshDraw*>& draws, bool cullHidden);
    void UseLit(const LitProgram& program, const DrawFrame& frame, const Mat4& viewProjection);
    void DrawFlat(const FlatLayer& layer, const Mat4& viewProjection, int width, int height, float clipScale);
    void DrawVignette(const DrawFrame& frame, int width, int height);
    const Mesh& MeshOf(const MeshDraw& draw);
    Mesh Upload(const Engine::Mesh& mesh);
    GLuint AtlasTexture(int pixelSize);
    // Uploads the frame's icons when icons were added since the last upload.
    void UpdateIconTexture(const DrawFrame& frame);

    Font& _font;
    SkyProgram _sky;
    ShadowProgram _shadow[kVariantCount];
    LitProgram _lit[kVariantCount];
    FlatProgram _flat[kFlatFillCount];  // one per fill
    Mesh _unitMeshes[kUnitMeshCount];
    std::unordered_map<const Engine::Mesh*, Mesh> _assetMeshes;
    GLuint _emptyVao = 0;
    GLuint _flatVao = 0, _flatVbo = 0;
    GLsizeiptr _flatCapacity = 0;
    GLuint _fbo = 0, _color = 0, _depth = 0;
    int _width = 0, _height = 0;
    GLuint _shadowFbo = 0, _shadowDepth = 0;
    Mat4 _lightViewProjection;
    FlatLayer _vignette;
    std::map<int, GLuint> _atlases;  // pixel size -> texture
    GLuint _iconTexture = 0;
    int _iconVersion = 0;
    // This frame's solids in view, its shadow casters and its see-through draws, in drawing order.
    std::vector<const MeshDraw*> _solids, _casters, _seeThrough;
};

}  // namespace Frontend
