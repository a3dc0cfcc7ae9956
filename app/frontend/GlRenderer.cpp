#include "app/frontend/GlRenderer.h"

#include <cmath>
#include <cstddef>

#include "app/frontend/Font.h"
#include "app/frontend/Shaders.h"

namespace Frontend {

namespace {

// Light of the lit shader: a sun high behind a camera that looks along +z, and a sky-to-ground ambient.
constexpr float kSunDirection[3] = {0.3487f, 0.8467f, -0.3985f};
constexpr float kSunColor[3] = {0.55f, 0.53f, 0.50f};
constexpr float kSkyAmbient[3] = {0.62f, 0.64f, 0.68f};
constexpr float kGroundAmbient[3] = {0.38f, 0.36f, 0.34f};

GLuint Compile(GLenum kind, const char* source, const char* name) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw RenderError(std::string("the ") + name + " shader does not compile: " + log);
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment, const char* name) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw RenderError(std::string("the ") + name + " shaders do not link: " + log);
    }
    return program;
}

Mat4 ViewProjection(const DrawFrame& frame) {
    return frame.projection * frame.view;
}

}  // namespace

Picture::Rgba Picture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p =
        rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

GLint GlRenderer::Program::Uniform(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    GLint location = glGetUniformLocation(id, name);
    uniforms.emplace(name, location);
    return location;
}

GlRenderer::GlRenderer(Font& font) : _font(font) {
    _sky.id = Link(Shaders::kSkyVertex, Shaders::kSkyFragment, "sky");
    _lit.id = Link(Shaders::kLitVertex, Shaders::kLitFragment, "lit");
    _flat.id = Link(Shaders::kFlatVertex, Shaders::kFlatFragment, "flat");
    for (int i = 0; i < kUnitMeshCount; ++i) {
        MeshData data = BuildUnitMesh(static_cast<UnitMesh>(i));
        Mesh& m = _meshes[i];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, px)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, nx)));
        m.count = static_cast<GLsizei>(data.indices.size());
    }
    glGenVertexArrays(1, &_emptyVao);
    glGenVertexArrays(1, &_flatVao);
    glBindVertexArray(_flatVao);
    glGenBuffers(1, &_flatVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _flatVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                          reinterpret_cast<const void*>(offsetof(FlatVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                          reinterpret_cast<const void*>(offsetof(FlatVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                          reinterpret_cast<const void*>(offsetof(FlatVertex, r)));
    glBindVertexArray(0);
    if (GLenum e = glGetError(); e != GL_NO_ERROR)
        throw RenderError("setting up the renderer failed with GL error " + std::to_string(e));
}

GlRenderer::~GlRenderer() {
    for (auto& [size, texture] : _atlases) glDeleteTextures(1, &texture);
    for (Mesh& m : _meshes) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }
    glDeleteVertexArrays(1, &_emptyVao);
    glDeleteVertexArrays(1, &_flatVao);
    glDeleteBuffers(1, &_flatVbo);
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_color) glDeleteRenderbuffers(1, &_color);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
    glDeleteProgram(_sky.id);
    glDeleteProgram(_lit.id);
    glDeleteProgram(_flat.id);
}

void GlRenderer::EnsureTarget(int width, int height) {
    if (_fbo && width == _width && height == _height) return;
    if (!_fbo) {
        glGenFramebuffers(1, &_fbo);
        glGenRenderbuffers(1, &_color);
        glGenRenderbuffers(1, &_depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depth);
    if (GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER); status != GL_FRAMEBUFFER_COMPLETE)
        throw RenderError("the offscreen target of " + std::to_string(width) + "x" + std::to_string(height) +
                          " is incomplete (status " + std::to_string(status) + ")");
    _width = width;
    _height = height;
}

void GlRenderer::Draw(const DrawFrame& frame) {
    EnsureTarget(frame.width, frame.height);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glViewport(0, 0, frame.width, frame.height);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glClearColor(frame.skyTop.r, frame.skyTop.g, frame.skyTop.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawSky(frame);
    if (frame.hasCamera) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        DrawMeshes(frame, frame.solid);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawMeshes(frame, frame.seeThrough);
        DrawFlat(frame.world, ViewProjection(frame));
        glDepthMask(GL_TRUE);
    }
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawFlat(frame.overlay, Mat4::Ortho(static_cast<float>(frame.width), static_cast<float>(frame.height)));
    glDisable(GL_BLEND);
}

void GlRenderer::DrawSky(const DrawFrame& frame) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(_sky.id);
    auto vec3 = [](GLint at, Engine::Vector3 v) { glUniform3f(at, v.x, v.y, v.z); };
    vec3(_sky.Uniform("uRight"), frame.cameraRight);
    vec3(_sky.Uniform("uUp"), frame.cameraUp);
    vec3(_sky.Uniform("uForward"), frame.cameraForward);
    glUniform3f(_sky.Uniform("uTop"), frame.skyTop.r, frame.skyTop.g, frame.skyTop.b);
    glUniform3f(_sky.Uniform("uHorizon"), frame.skyHorizon.r, frame.skyHorizon.g, frame.skyHorizon.b);
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlRenderer::DrawMeshes(const DrawFrame& frame, const std::vector<MeshDraw>& draws) {
    if (draws.empty()) return;
    glUseProgram(_lit.id);
    glUniform3fv(_lit.Uniform("uSunDirection"), 1, kSunDirection);
    glUniform3fv(_lit.Uniform("uSunColor"), 1, kSunColor);
    glUniform3fv(_lit.Uniform("uSkyAmbient"), 1, kSkyAmbient);
    glUniform3fv(_lit.Uniform("uGroundAmbient"), 1, kGroundAmbient);
    GLint mvp = _lit.Uniform("uModelViewProjection"), normal = _lit.Uniform("uNormalMatrix"),
          color = _lit.Uniform("uColor");
    Mat4 vp = ViewProjection(frame);
    for (const MeshDraw& d : draws) {
        const Mesh& mesh = _meshes[static_cast<int>(d.mesh)];
        Mat4 m = vp * d.model;
        std::array<float, 9> n = NormalMatrix(d.model);
        glUniformMatrix4fv(mvp, 1, GL_FALSE, m.m.data());
        glUniformMatrix3fv(normal, 1, GL_FALSE, n.data());
        glUniform4f(color, d.color.r, d.color.g, d.color.b, d.color.a);
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_SHORT, nullptr);
    }
}

GLuint GlRenderer::AtlasTexture(int pixelSize) {
    auto it = _atlases.find(pixelSize);
    if (it != _atlases.end()) return it->second;
    const FontAtlas& atlas = _font.AtlasFor(static_cast<float>(pixelSize));
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _atlases.emplace(pixelSize, texture);
    return texture;
}

void GlRenderer::DrawFlat(const FlatLayer& layer, const Mat4& viewProjection) {
    if (layer.vertices.empty()) return;
    glUseProgram(_flat.id);
    glUniformMatrix4fv(_flat.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m.data());
    glUniform1i(_flat.Uniform("uAtlas"), 0);
    GLint fill = _flat.Uniform("uFill");
    glBindVertexArray(_flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, _flatVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(layer.vertices.size() * sizeof(FlatVertex)),
                 layer.vertices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const FlatBatch& b : layer.batches) {
        if (b.count == 0) continue;
        if (b.fill == FlatFill::Glyph) glBindTexture(GL_TEXTURE_2D, AtlasTexture(b.atlasSize));
        glUniform1i(fill, static_cast<GLint>(b.fill));
        if (b.clip) {
            // Whole pixels that the clip rectangle covers at least in part.
            auto x0 = static_cast<GLint>(std::floor(b.clip->x)),
                 y0 = static_cast<GLint>(std::floor(b.clip->y));
            auto x1 = static_cast<GLint>(std::ceil(b.clip->x + b.clip->width)),
                 y1 = static_cast<GLint>(std::ceil(b.clip->y + b.clip->height));
            glEnable(GL_SCISSOR_TEST);
            glScissor(x0, y0, x1 - x0, y1 - y0);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void GlRenderer::Present(int width, int height) {
    if (!_fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Keep the picture's shape: fit it into the window and centre it.
    float scale = std::min(static_cast<float>(width) / static_cast<float>(_width),
                           static_cast<float>(height) / static_cast<float>(_height));
    int w = static_cast<int>(static_cast<float>(_width) * scale),
        h = static_cast<int>(static_cast<float>(_height) * scale);
    int x = (width - w) / 2, y = (height - h) / 2;
    glBlitFramebuffer(0, 0, _width, _height, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Picture GlRenderer::ReadPixels() const {
    Picture p;
    if (!_fbo) return p;
    p.width = _width;
    p.height = _height;
    p.rgba.resize(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    // GL's rows start at the bottom; pictures start at the top.
    size_t row = static_cast<size_t>(_width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < _height / 2; ++y) {
        uint8_t* a = p.rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* b = p.rgba.data() + static_cast<size_t>(_height - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
    return p;
}

}  // namespace Frontend
