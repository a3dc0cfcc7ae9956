#pragma once
// Draws DrawFrames with OpenGL ES 3.0 into an offscreen target of the frame's size; the picture can
// then be shown in a window (Present) or read back (ReadPixels). Needs a current GL context for its
// whole life.

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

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

    // Draws `frame` into the offscreen target (resized to the frame's size).
    void Draw(const DrawFrame& frame);
    // Copies the target onto the default framebuffer of `width` x `height` pixels, scaled to fit.
    void Present(int width, int height);
    // The target's pixels.
    Picture ReadPixels() const;

private:
    struct Program {
        GLuint id = 0;
        std::map<std::string, GLint> uniforms;
        GLint Uniform(const char* name);
    };
    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    void EnsureTarget(int width, int height);
    void DrawSky(const DrawFrame& frame);
    void DrawMeshes(const DrawFrame& frame, const std::vector<MeshDraw>& draws);
    void DrawFlat(const FlatLayer& layer, const Mat4& viewProjection);
    GLuint AtlasTexture(int pixelSize);

    Font& _font;
    Program _sky, _lit, _flat;
    Mesh _meshes[kUnitMeshCount];
    GLuint _emptyVao = 0;
    GLuint _flatVao = 0, _flatVbo = 0;
    GLuint _fbo = 0, _color = 0, _depth = 0;
    int _width = 0, _height = 0;
    std::map<int, GLuint> _atlases;  // pixel size -> texture
};

}  // namespace Frontend
