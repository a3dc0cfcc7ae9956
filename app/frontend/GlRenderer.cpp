/*
 * Turns a DrawFrame into pixels with OpenGL ES, either in an offscreen framebuffer that ReadPixels
 * and Present take from, or directly in framebuffer 0. The constructor builds the programs, unit
 * meshes and shadow map, so a GL context must be current from then until the destructor has run.
 * Both drawing entries lead to DrawScene, which fixes the order of the passes. SelectSolids runs
 * first among them and leaves the chosen draws and the sun's matrix in members that the shadow and
 * mesh passes read. Asset meshes, font atlases and icons are uploaded when first needed and then
 * kept.
 */
#include "app/frontend/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/frontend/Font.h"
#include "app/frontend/IconAtlas.h"
#include "app/frontend/Primitives.h"
#include "app/frontend/Shaders.h"

namespace Frontend {

namespace {

// The shadow texture, its viewport, the texel snapping in SunViewProjection and the uShadowTexel
// uniform share this number and have to agree.
constexpr int kShadowMapSize = 1024;

// On failure the shader is deleted and the driver's log, cut to fit 1024 bytes with its
// terminator, goes into the RenderError. `name` serves the message alone.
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
    // Deleting an attached shader just marks it: GL frees it together with the program, so the
    // program needs no further care than glDeleteProgram.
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

// The view is applied first. Matrices here act on column vectors and keep their translation in
// column 3.
Mat4 ViewProjection(const DrawFrame& frame) {
    return frame.projection * frame.view;
}

// World to the sun's clip space: an orthographic box around the shadow region, looking down the
// sun's rays. The centre moves in whole texels, so shadow edges do not crawl as the camera moves.
Mat4 SunViewProjection(const Lighting& light) {
    using Engine::Vector3;
    // `towardsSun` points at the sun, so its negative is the way the light travels. Normalising
    // makes the length of the input irrelevant.
    Vector3 f = (Vector3{} - light.towardsSun).normalized();
    // With the sun within about 8 degrees of the vertical, the up vector is nearly parallel to `f`
    // and their cross product shrinks towards zero; the forward vector then takes its place.
    Vector3 up = std::abs(f.y) > 0.99f ? Vector3::forward() : Vector3::up();
    Vector3 r = Vector3::Cross(up, f).normalized(), u = Vector3::Cross(f, r);
    // Along the rays the box reaches 2.5 radii to each side of the centre, so casters that stand
    // well outside the region towards the sun still fall inside it.
    float radius = light.shadowRadius, depth = radius * 2.5f;
    // World size of one shadow texel: a radius of 16 gives 2 * 16 / 1024 = 0.03125.
    float texel = 2 * radius / static_cast<float>(kShadowMapSize);
    Vector3 c = light.shadowCentre;
    // With that texel, a centre at 1.02 along `r` is 32.64 texels, floors to 32 and lands on 1.0.
    // The depth `cz` is not snapped because it does not move the texel grid.
    float cx = std::floor(Vector3::Dot(c, r) / texel) * texel,
          cy = std::floor(Vector3::Dot(c, u) / texel) * texel, cz = Vector3::Dot(c, f);
    Mat4 m;
    const Vector3 axes[3] = {r, u, f};
    const float centre[3] = {cx, cy, cz}, extent[3] = {radius, radius, depth};
    // Each row is dot(axis, point) / extent - centre / extent, so centre - extent maps to -1 and
    // centre + extent to 1. With a radius of 16 and cx = 1, a point at 9 along `r` gives (9 - 1) /
    // 16 = 0.5.
    for (int row = 0; row < 3; ++row) {
        m.at(row, 0) = axes[row].x / extent[row];
        m.at(row, 1) = axes[row].y / extent[row];
        m.at(row, 2) = axes[row].z / extent[row];
        m.at(row, 3) = -centre[row] / extent[row];
    }
    return m;
}

// `source` with the dissolve functions after its "precision highp float;" line.
std::string Dissolving(const char* source) {
    // The source must contain this line exactly, newline included, as it fixes the place of
    // insertion. The functions cannot go to the very front: `#version` has to stay first, and a
    // fragment shader has no default float precision until this line declares one.
    std::string s = source;
    const std::string precision = "precision highp float;\n";
    s.insert(s.find(precision) + precision.size(), Shaders::kDissolve);
    return s;
}

// Refills `out` with the addresses of `draws`, in their order; it keeps its capacity.
void Pointers(const std::vector<MeshDraw>& draws, std::vector<const MeshDraw*>& out) {
    // The pointers lead into `draws` itself, so `out` is good only until that vector is changed or
    // destroyed.
    out.clear();
    for (const MeshDraw& d : draws) out.push_back(&d);
}

// Whether `m` turns space inside out (a negative scale): its 3x3 part's determinant is negative.
bool Mirrors(const Mat4& m) {
    auto a = [&](int r, int c) { return m.at(r, c); };
    // A scale of (-1, 1, 1) gives -1 and mirrors; (-1, -1, 1) gives 1 and is just a half turn. A
    // flattened matrix gives 0 and counts as not mirrored.
    float det = a(0, 0) * (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) -
                a(0, 1) * (a(1, 0) * a(2, 2) - a(1, 2) * a(2, 0)) +
                a(0, 2) * (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0));
    return det < 0;
}

void Vec3(GLint at, Engine::Vector3 v) {
    glUniform3f(at, v.x, v.y, v.z);
}
// The alpha is dropped: the colour uniforms set through here have three components.
void Rgb(GLint at, Engine::Color c) {
    glUniform3f(at, c.r, c.g, c.b);
}

}  // namespace

// Coordinates outside the picture give transparent black instead of failing. Row 0 is the top one
// in a picture from ReadPixels. In a picture 540 wide, (2, 1) starts at byte (540 + 2) * 4 = 2168.
Picture::Rgba Picture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p =
        rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

GlRenderer::GlRenderer(Font& font) : _font(font) {
    // A name the linked program does not use gives -1, which the glUniform calls ignore, so one
    // list of lookups serves both variants.
    auto at = [](GLuint program, const char* name) { return glGetUniformLocation(program, name); };
    _sky.id = Link(Shaders::kSkyVertex, Shaders::kSkyFragment, "sky");
    _sky.right = at(_sky.id, "uRight");
    _sky.up = at(_sky.id, "uUp");
    _sky.forward = at(_sky.id, "uForward");
    _sky.top = at(_sky.id, "uTop");
    _sky.horizon = at(_sky.id, "uHorizon");
    _sky.towardsSun = at(_sky.id, "uTowardsSun");
    // The order has to match kWhole and kDissolving, which index `_shadow` and `_lit` when
    // drawing. The strings are named arrays so that the c_str() pointers below stay valid while
    // linking.
    const std::string shadowFragments[kVariantCount] = {Shaders::kShadowFragment,
                                                        Dissolving(Shaders::kShadowFragment)};
    const std::string litFragments[kVariantCount] = {Shaders::kLitFragment,
                                                     Dissolving(Shaders::kLitFragment)};
    for (int v = 0; v < kVariantCount; ++v) {
        ShadowProgram& sh = _shadow[v];
        sh.id = Link(Shaders::kShadowVertex, shadowFragments[v].c_str(), "shadow");
        sh.lightModel = at(sh.id, "uLightModel");
        sh.model = at(sh.id, "uModel");
        sh.dissolve = at(sh.id, "uDissolve");
        LitProgram& l = _lit[v];
        l.id = Link(Shaders::kLitVertex, litFragments[v].c_str(), "lit");
        l.model = at(l.id, "uModel");
        l.viewProjection = at(l.id, "uViewProjection");
        l.normalMatrix = at(l.id, "uNormalMatrix");
        l.lightViewProjection = at(l.id, "uLightViewProjection");
        l.color = at(l.id, "uColor");
        l.look = at(l.id, "uLook");
        l.towardsSun = at(l.id, "uTowardsSun");
        l.sunColor = at(l.id, "uSunColor");
        l.skyAmbient = at(l.id, "uSkyAmbient");
        l.groundAmbient = at(l.id, "uGroundAmbient");
        l.eye = at(l.id, "uEye");
        l.fogColor = at(l.id, "uFogColor");
        l.fog = at(l.id, "uFog");
        l.shadowMap = at(l.id, "uShadowMap");
        l.shadowTexel = at(l.id, "uShadowTexel");
        l.dissolve = at(l.id, "uDissolve");
    }
    for (int fill = 0; fill < kFlatFillCount; ++fill) {
        // GLSL wants `#version` on the first line, so it is put in front here together with FILL,
        // and kFlatFragment must not bring its own. FILL is the number of the FlatFill value, by
        // which DrawFlat also picks the program.
        std::string fragment =
            "#version 300 es\n#define FILL " + std::to_string(fill) + "\n" + Shaders::kFlatFragment;
        FlatProgram& f = _flat[fill];
        f.id = Link(Shaders::kFlatVertex, fragment.c_str(), "flat");
        f.viewProjection = at(f.id, "uViewProjection");
        f.atlas = at(f.id, "uAtlas");
        f.screen = at(f.id, "uScreen");
    }
    for (int i = 0; i < kUnitMeshCount; ++i) _unitMeshes[i] = Upload(UnitMeshModel(static_cast<UnitMesh>(i)));
    // For DrawSky, whose three vertices read no attribute arrays.
    glGenVertexArrays(1, &_emptyVao);
    glGenVertexArrays(1, &_flatVao);
    glBindVertexArray(_flatVao);
    glGenBuffers(1, &_flatVbo);
    // glVertexAttribPointer records the buffer bound at the time of the call, so this comes before
    // the attributes. The buffer has no storage yet; DrawFlat gives it some later, and the vertex
    // array stays valid because the buffer's name does not change.
    glBindBuffer(GL_ARRAY_BUFFER, _flatVbo);
    auto attribute = [](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                              reinterpret_cast<const void*>(offset));
    };
    // The indices have to match the attribute locations in kFlatVertex. Each call reads
    // consecutive floats from the named field on, so reordering FlatVertex's fields within such a
    // group breaks the layout.
    attribute(0, 3, offsetof(FlatVertex, x));
    attribute(1, 2, offsetof(FlatVertex, u));
    attribute(2, 4, offsetof(FlatVertex, r));
    attribute(3, 3, offsetof(FlatVertex, p));
    glBindVertexArray(0);
    // The vignette, in clip space with an identity projection: a ring around the middle of the
    // screen, which it leaves untouched (Shaders::kFlatFragment's vignette is clear inside the
    // ellipse |p * (0.85, 1)| < 0.55), so those pixels are not blended at all. The inner edge is a
    // polygon inside that ellipse, the outer one reaches past the screen's corners.
    constexpr int kSides = 24;
    const Engine::Vector2 uv[4] = {};
    _vignette.Begin(FlatFill::Vignette);
    // At angle 0 the inner edge is at x = 0.55 / 0.85 = 0.647, at a quarter turn at y = 0.55. The
    // outer edge at scale 4 is 2.2 in the ellipse's measure, about 2.18 at the middle of a side,
    // while a screen corner is at |(0.85, 1)| = 1.31.
    auto onEllipse = [](int i, float scale) {
        float angle = 2 * Engine::Mathf::PI * static_cast<float>(i) / kSides;
        return Engine::Vector3{std::cos(angle) * 0.55f / 0.85f * scale, std::sin(angle) * 0.55f * scale, 0};
    };
    for (int i = 0; i < kSides; ++i) {
        const Engine::Vector3 quad[4] = {onEllipse(i, 1), onEllipse(i + 1, 1), onEllipse(i + 1, 4),
                                         onEllipse(i, 4)};
        _vignette.Quad(quad, uv, {0.02f, 0.03f, 0.08f, 0.42f});
    }
    EnsureShadowMap();
    // GL keeps an error until it is read, so this one check covers the calls above that do not
    // report failure themselves.
    if (GLenum e = glGetError(); e != GL_NO_ERROR)
        throw RenderError("setting up the renderer failed with GL error " + std::to_string(e));
}

// Needs the context that the objects were made in to be current. The delete calls ignore the name
// 0, so an icon texture that was never made does no harm.
GlRenderer::~GlRenderer() {
    for (auto& [size, texture] : _atlases) glDeleteTextures(1, &texture);
    glDeleteTextures(1, &_iconTexture);
    auto release = [](Mesh& m) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    };
    for (Mesh& m : _unitMeshes) release(m);
    for (auto& [asset, m] : _assetMeshes) release(m);
    glDeleteVertexArrays(1, &_emptyVao);
    glDeleteVertexArrays(1, &_flatVao);
    glDeleteBuffers(1, &_flatVbo);
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_color) glDeleteRenderbuffers(1, &_color);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
    if (_shadowFbo) glDeleteFramebuffers(1, &_shadowFbo);
    if (_shadowDepth) glDeleteTextures(1, &_shadowDepth);
    glDeleteProgram(_sky.id);
    for (int v = 0; v < kVariantCount; ++v) {
        glDeleteProgram(_shadow[v].id);
        glDeleteProgram(_lit[v].id);
    }
    for (FlatProgram& f : _flat) glDeleteProgram(f.id);
}

// Makes new GL objects that the caller has to delete; Mesh is a plain holder of their names. The
// counts are kept so that MeshOf can compare them with the asset later. An upload ends with no
// vertex array bound.
GlRenderer::Mesh GlRenderer::Upload(const Engine::Mesh& data) {
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices().size() * sizeof(Engine::MeshVertex)),
                 data.vertices().data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.ibo);
    // The index buffer's binding is part of the vertex array, so it is made while `m.vao` is
    // bound; that is why the draw calls bind just the vertex array. The array is unbound at the
    // end so that later bindings cannot alter it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices().size() * sizeof(uint32_t)),
                 data.indices().data(), GL_STATIC_DRAW);
    auto attribute = [](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Engine::MeshVertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(Engine::MeshVertex, position));
    attribute(1, 3, offsetof(Engine::MeshVertex, normal));
    attribute(2, 4, offsetof(Engine::MeshVertex, color));
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(data.indices().size());
    m.vertices = data.vertices().size();
    m.closed = data.closed();
    return m;
}

// A draw without an asset uses one of the unit meshes. Assets are cached by address, and the
// upload is reused while its vertex and index counts equal the asset's; when either differs, the
// old upload is replaced.
const GlRenderer::Mesh& GlRenderer::MeshOf(const MeshDraw& draw) {
    if (!draw.asset) return _unitMeshes[static_cast<int>(draw.mesh)];
    auto it = _assetMeshes.find(draw.asset);
    if (it != _assetMeshes.end() && it->second.vertices == draw.asset->vertices().size() &&
        it->second.count == static_cast<GLsizei>(draw.asset->indices().size()))
        return it->second;
    // The GL objects are deleted before the entry goes, since erasing it would lose their names
    // and the destructor frees just what the map still holds.
    if (it != _assetMeshes.end()) {
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        glDeleteVertexArrays(1, &it->second.vao);
        _assetMeshes.erase(it);
    }
    return _assetMeshes.emplace(draw.asset, Upload(*draw.asset)).first->second;
}

// Creates the texture and framebuffer unconditionally, so it is called once, by the constructor.
// It leaves framebuffer 0 bound.
void GlRenderer::EnsureShadowMap() {
    glGenTextures(1, &_shadowDepth);
    glBindTexture(GL_TEXTURE_2D, _shadowDepth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Filtered comparisons: each tap is already a blend of four texels' answers.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup gives 1 where the reference depth is at most the stored depth,
    // that is lit, and 0 where something nearer to the sun was drawn.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowDepth, 0);
    // The framebuffer holds depth alone, so colour output and reading are switched off. This
    // setting belongs to the framebuffer and need not be repeated per frame.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER); status != GL_FRAMEBUFFER_COMPLETE)
        throw RenderError("the shadow map is incomplete (status " + std::to_string(status) + ")");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Does nothing while the size stays the same. On a new size the same three objects get new
// storage, and the picture they held is lost.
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
    // Recorded only after the target proved complete: Present and ReadPixels take the picture's
    // size from these two.
    _width = width;
    _height = height;
}

// A width or height of zero or less selects the frame's own size. A 1080 x 1920 frame can be drawn
// at 540 x 960 by passing that size. The picture stays in `_fbo` for ReadPixels and Present until
// the next call.
void GlRenderer::Draw(const DrawFrame& frame, int width, int height) {
    if (width <= 0 || height <= 0) {
        width = frame.width;
        height = frame.height;
    }
    EnsureTarget(width, height);
    DrawScene(frame, _fbo, width, height);
}

// Bypasses the offscreen target, so a ReadPixels afterwards still returns the picture of the last
// Draw.
void GlRenderer::DrawToWindow(const DrawFrame& frame, int width, int height) {
    DrawScene(frame, 0, width, height);
}

// Without a camera just the clear, the sky and the overlay remain. A 1080 wide frame on a 540 wide
// target gives a clip scale of 0.5; the lower limit of 1 avoids a division by zero for an empty
// frame.
void GlRenderer::DrawScene(const DrawFrame& frame, GLuint framebuffer, int width, int height) {
    // Clip rectangles are in screen pixels; the target may be drawn smaller.
    float clipScale = static_cast<float>(width) / static_cast<float>(std::max(frame.width, 1));
    UpdateIconTexture(frame);
    SelectSolids(frame);
    if (frame.hasCamera) DrawShadowMap();
    // Bound after the shadow pass, which leaves its own framebuffer and viewport set.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glDisable(GL_CULL_FACE);
    // glClear obeys the depth mask, and a frame without a camera ends with depth writes off.
    // Without this line the next clear would leave the old depths in place.
    glDepthMask(GL_TRUE);
    glClearColor(frame.skyTop.r, frame.skyTop.g, frame.skyTop.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Less or equal, because the sky lies at the far plane and has to pass against the cleared
    // depth of 1.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    if (frame.hasCamera) {
        DrawMeshes(frame, _solids, true);
    }
    // At the far plane after the solids: only the pixels they left open are shaded.
    glDepthMask(GL_FALSE);
    DrawSky(frame);
    if (frame.hasCamera) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque target stays opaque: a source alpha of 0.3
        // over 1 gives 0.3 + 1 * 0.7 = 1. With the colour factors it would drop to 0.79.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // These are drawn in the frame's order, which has to be far to near already. They are
        // tested against the solids' depth but write none, and their back faces are kept because
        // they can show through.
        Pointers(frame.seeThrough, _seeThrough);
        DrawMeshes(frame, _seeThrough, false);
        DrawFlat(frame.world, ViewProjection(frame), width, height, clipScale);
        glDepthMask(GL_TRUE);
    }
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Before the overlay, so the vignette darkens the scene but not what is laid over it.
    if (frame.vignette && frame.hasCamera) DrawFlat(_vignette, Mat4::Identity(), width, height, clipScale);
    // The projection takes the frame's size, not the target's, so overlay positions remain screen
    // pixels when the picture is drawn smaller.
    DrawFlat(frame.overlay, Mat4::Ortho(static_cast<float>(frame.width), static_cast<float>(frame.height)),
             width, height, clipScale);
    glDisable(GL_BLEND);
}

// The two lists are independent: a mesh behind the camera can still cast a shadow into view. They
// hold pointers into `frame`, so they are rebuilt for each scene, and are emptied even when there
// is no camera.
void GlRenderer::SelectSolids(const DrawFrame& frame) {
    _solids.clear();
    _casters.clear();
    if (!frame.hasCamera) return;
    // Set before either pass: DrawShadowMap draws with this matrix and UseLit hands the same one
    // to the lit shader, so lookups match the map.
    _lightViewProjection = SunViewProjection(frame.light);
    // Only what the camera sees is drawn, and only what lies in the sun's box casts shadows.
    const Frustum view(ViewProjection(frame)), sun(_lightViewProjection);
    for (const MeshDraw& d : frame.solid) {
        const Engine::Mesh& data = d.asset ? *d.asset : UnitMeshModel(d.mesh);
        Engine::Vector3 centre;
        float radius = 0;
        BoundingSphere(d.model, data.boundsMin(), data.boundsMax(), centre, radius);
        if (view.Overlaps(centre, radius)) _solids.push_back(&d);
        // Glows and ground cast none.
        if (d.look.castsShadow && d.look.emission < 1 && sun.Overlaps(centre, radius)) _casters.push_back(&d);
    }
    // Near to far, the dissolving ones last: a software rasteriser's early depth test then skips
    // shading what is hidden, and programs switch once.
    std::sort(_solids.begin(), _solids.end(), [](const MeshDraw* a, const MeshDraw* b) {
        // If just one of the two dissolves, the whole one goes first: whole `a` against dissolving
        // `b` returns true, the reverse false. Otherwise the smaller depth goes first.
        bool ac = a->look.dissolve > 0, bc = b->look.dissolve > 0;
        return ac != bc ? bc : a->depth < b->depth;
    });
}

// Culling is off here, since DrawMeshes ends by disabling it, so both sides of a surface write
// depth.
void GlRenderer::DrawShadowMap() {
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Pushed back a little, so lit surfaces do not shadow themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The push is 1.5 times the triangle's depth slope plus 3 of the smallest depth steps, so
    // surfaces that the sun grazes are moved further than those facing it.
    glPolygonOffset(1.5f, 3.0f);
    int current = -1;
    for (const MeshDraw* draw : _casters) {
        const MeshDraw& d = *draw;
        int variant = d.look.dissolve > 0 ? kDissolving : kWhole;
        const ShadowProgram& program = _shadow[variant];
        if (variant != current) {
            current = variant;
            glUseProgram(program.id);
        }
        const Mesh& mesh = MeshOf(d);
        Mat4 m = _lightViewProjection * d.model;
        glUniformMatrix4fv(program.lightModel, 1, GL_FALSE, m.m.data());
        // Only this variant is given the model matrix and the dissolve amount. The lit pass sends
        // the edge colour in the last three components; a depth-only pass has no use for it, hence
        // the zeros.
        if (variant == kDissolving) {
            glUniformMatrix4fv(program.model, 1, GL_FALSE, d.model.m.data());
            glUniform4f(program.dissolve, d.look.dissolve, 0, 0, 0);
        }
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::DrawSky(const DrawFrame& frame) {
    glUseProgram(_sky.id);
    Vec3(_sky.right, frame.cameraRight);
    Vec3(_sky.up, frame.cameraUp);
    Vec3(_sky.forward, frame.cameraForward);
    Rgb(_sky.top, frame.skyTop);
    Rgb(_sky.horizon, frame.skyHorizon);
    Vec3(_sky.towardsSun, frame.hasCamera ? frame.light.towardsSun : Engine::Vector3::zero());
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Sets what stays the same for the whole frame. Uniforms belong to a program, so DrawMeshes calls
// this each time it switches variant, before the uniforms of the single draw.
void GlRenderer::UseLit(const LitProgram& l, const DrawFrame& frame, const Mat4& viewProjection) {
    const Lighting& light = frame.light;
    glUseProgram(l.id);
    Vec3(l.towardsSun, light.towardsSun);
    Rgb(l.sunColor, light.sun);
    Rgb(l.skyAmbient, light.skyAmbient);
    Rgb(l.groundAmbient, light.groundAmbient);
    Rgb(l.fogColor, light.fog);
    glUniform2f(l.fog, light.fogStart, light.fogEnd);
    glUniformMatrix4fv(l.viewProjection, 1, GL_FALSE, viewProjection.m.data());
    glUniformMatrix4fv(l.lightViewProjection, 1, GL_FALSE, _lightViewProjection.m.data());
    Vec3(l.eye, frame.eye);
    // Texture unit 1, where DrawMeshes binds the shadow map; unit 0 is left to the glyph and icon
    // textures.
    glUniform1i(l.shadowMap, 1);
    glUniform1f(l.shadowTexel, 1.0f / static_cast<float>(kShadowMapSize));
}

// Expects the shadow map and `_lightViewProjection` of this frame to be ready. Draws keep the
// order given. `cullHidden` allows culling for closed meshes and must be false for see-through
// ones.
void GlRenderer::DrawMeshes(const DrawFrame& frame, const std::vector<const MeshDraw*>& draws,
                            bool cullHidden) {
    if (draws.empty()) return;
    Mat4 vp = ViewProjection(frame);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _shadowDepth);
    // Switched per draw as needed, so see-through surfaces keep their far-to-near order.
    int current = -1;
    bool culling = false;
    for (const MeshDraw* draw : draws) {
        const MeshDraw& d = *draw;
        int variant = d.look.dissolve > 0 ? kDissolving : kWhole;
        const LitProgram& l = _lit[variant];
        if (variant != current) {
            current = variant;
            UseLit(l, frame, vp);
        }
        // Fetched before the vertex array is bound below, because a first upload leaves none
        // bound.
        const Mesh& mesh = MeshOf(d);
        // A closed solid's far side is hidden behind its near side: half the triangles need not be
        // rasterised. Meshes wind outward in the engine's left-handed space, which reads as
        // clockwise on the screen; a mirroring matrix turns that around.
        if (bool cull = cullHidden && mesh.closed; cull != culling) {
            culling = cull;
            if (culling)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
        }
        if (culling) glFrontFace(Mirrors(d.model) ? GL_CCW : GL_CW);
        // Normals need a matrix of their own: under an uneven scale the model matrix would tilt
        // them off the surface.
        std::array<float, 9> n = NormalMatrix(d.model);
        glUniformMatrix4fv(l.model, 1, GL_FALSE, d.model.m.data());
        glUniformMatrix3fv(l.normalMatrix, 1, GL_FALSE, n.data());
        glUniform4f(l.color, d.color.r, d.color.g, d.color.b, d.color.a);
        glUniform2f(l.look, d.look.rim, d.look.emission);
        if (variant == kDissolving)
            glUniform4f(l.dissolve, d.look.dissolve, d.look.edge.r, d.look.edge.g, d.look.edge.b);
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    }
    // The next shadow pass and DrawFlat's quads expect culling to be off.
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
}

// One texture per pixel size, kept until the renderer is destroyed. A new texture is left bound
// but a cached one is not, so the caller has to bind the result.
GLuint GlRenderer::AtlasTexture(int pixelSize) {
    auto it = _atlases.find(pixelSize);
    if (it != _atlases.end()) return it->second;
    const FontAtlas& atlas = _font.AtlasFor(static_cast<float>(pixelSize));
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are packed single bytes. With GL's default alignment of 4, an atlas 510 wide would be
    // read as if each row took 512 bytes.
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

// Uploads the atlas whole, and only when its version differs from the last one uploaded. An atlas
// with no pixels yet returns before the version is noted, so it is tried again next frame.
void GlRenderer::UpdateIconTexture(const DrawFrame& frame) {
    if (!frame.icons || frame.icons->version() == _iconVersion || frame.icons->pixels().empty()) return;
    _iconVersion = frame.icons->version();
    if (!_iconTexture) {
        glGenTextures(1, &_iconTexture);
        glBindTexture(GL_TEXTURE_2D, _iconTexture);
        // This filter needs the complete mipmap chain, which is why it is generated anew after
        // each upload.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _iconTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, IconAtlas::kSize, IconAtlas::kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 frame.icons->pixels().data());
    // Icons are drawn well below their cell's size on a small screen: mipmaps keep them smooth.
    glGenerateMipmap(GL_TEXTURE_2D);
}

// Draws the batches in order, later ones over earlier ones. It expects the caller to have enabled
// blending with the usual alpha factors, which `additive = false` stands for, and leaves those
// factors set.
void GlRenderer::DrawFlat(const FlatLayer& layer, const Mat4& viewProjection, int width, int height,
                          float clipScale) {
    if (layer.vertices.empty()) return;
    glBindVertexArray(_flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, _flatVbo);
    // The buffer grows and is then refilled in place, so steady frames do not reallocate it.
    auto bytes = static_cast<GLsizeiptr>(layer.vertices.size() * sizeof(FlatVertex));
    // Twice the need is reserved: 10,000 bytes allocate 20,000, and the buffer is next reallocated
    // when a layer exceeds that.
    if (bytes > _flatCapacity) {
        _flatCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, _flatCapacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, layer.vertices.data());
    glActiveTexture(GL_TEXTURE0);
    bool additive = false;
    int current = -1;
    for (const FlatBatch& b : layer.batches) {
        if (b.count == 0) continue;
        if (auto fill = static_cast<int>(b.fill); fill != current) {
            current = fill;
            const FlatProgram& f = _flat[fill];
            glUseProgram(f.id);
            glUniformMatrix4fv(f.viewProjection, 1, GL_FALSE, viewProjection.m.data());
            glUniform1i(f.atlas, 0);
            glUniform2f(f.screen, static_cast<float>(width), static_cast<float>(height));
        }
        // Bound per batch rather than per program switch, as two neighbouring glyph batches can
        // use different atlas sizes.
        if (b.fill == FlatFill::Glyph) glBindTexture(GL_TEXTURE_2D, AtlasTexture(b.atlasSize));
        if (b.fill == FlatFill::Icon) glBindTexture(GL_TEXTURE_2D, _iconTexture);
        if (b.clip) {
            // Whole pixels that the clip rectangle covers at least in part, on a target that may be
            // smaller than the screen.
            auto x0 = static_cast<GLint>(std::floor(b.clip->x * clipScale)),
                 y0 = static_cast<GLint>(std::floor(b.clip->y * clipScale));
            // Rounding down at the start and up at the end: x = 11 and width 20 at scale 0.5 span
            // 5.5 to 15.5, giving pixels 5 to 16, 11 wide. The y is passed on unflipped, and
            // glScissor counts from the bottom edge, so clip rectangles must too.
            auto x1 = static_cast<GLint>(std::ceil((b.clip->x + b.clip->width) * clipScale)),
                 y1 = static_cast<GLint>(std::ceil((b.clip->y + b.clip->height) * clipScale));
            glEnable(GL_SCISSOR_TEST);
            glScissor(x0, y0, x1 - x0, y1 - y0);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // True just when the blend mode has to change. Glows add their colour at full weight and
        // leave the target's alpha as it is; other fills blend by alpha.
        if ((b.fill == FlatFill::Glow) != additive) {
            additive = !additive;
            if (additive)
                glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    if (additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The scissor also limits glClear and blits, so one left on would cut the next frame's clear.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Copies the last offscreen picture to the window, with black bars where the shapes differ;
// without one it leaves the window alone. A 540 x 960 picture in a 1000 x 960 window gets scale
// min(1.85, 1) = 1 and starts at x = (1000 - 540) / 2 = 230.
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

// Gives an empty picture before the first Draw. Otherwise `p` is resized in place, so a reused
// picture need not reallocate, and `_fbo` stays bound afterwards. For the flip, 960 rows swap 0
// with 959 up to 479 with 480; with an odd height the middle row stays where it is.
void GlRenderer::ReadPixels(Picture& p) const {
    if (!_fbo) {
        p = {};
        return;
    }
    p.width = _width;
    p.height = _height;
    size_t row = static_cast<size_t>(_width) * 4;
    p.rgba.resize(row * static_cast<size_t>(_height));
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    // GL's rows start at the bottom; pictures start at the top.
    for (int y = 0; y < _height / 2; ++y)
        std::swap_ranges(p.rgba.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y) * row),
                         p.rgba.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y + 1) * row),
                         p.rgba.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(_height - 1 - y) * row));
}

}  // namespace Frontend
