/*
 * Holds the GLSL sources as raw strings, to be compiled and linked in vertex and fragment pairs
 * whose out and in names must match. Variants are chosen by the preprocessor: DISSOLVE switches on
 * the cut in the shadow and lit fragment shaders, and FILL picks one branch of the flat one.
 * Attribute locations are fixed in the text, so vertex layouts have to follow them; location 1 is
 * a normal for lit geometry but a texture coordinate for flat geometry.
 */
#include "app/frontend/Shaders.h"

namespace Frontend::Shaders {

// Corners come from gl_VertexID alone, so a draw of three vertices needs no attributes: ids 0, 1
// and 2 give (-1,-1), (3,-1) and (-1,3), a triangle that contains the whole -1..1 square. With z
// equal to w the depth is 1, the far plane, so a depth test against a buffer cleared to 1 must
// accept equal values.
const char* const kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
    // Three vertices that cover the whole view.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform vec3 uRight;    // camera right x half width at depth 1
uniform vec3 uUp;       // camera up x half height at depth 1
uniform vec3 uForward;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uTowardsSun;
out vec4 outColor;
void main() {
    vec3 dir = normalize(uForward + uRight * vNdc.x + uUp * vNdc.y);
    float t = clamp(dir.y / 0.5, 0.0, 1.0);
    t = t * (2.0 - t);
    vec3 sky = mix(uHorizon, uTop, t);
    // Powers by squaring: cheaper than pow() on a software rasteriser.
    float s2 = max(dot(dir, uTowardsSun), 0.0);
    s2 *= s2;
    float s8 = s2 * s2;
    s8 *= s8;
    float s64 = s8 * s8;
    s64 *= s64;
    s64 *= s64;
    sky += vec3(1.0, 0.9, 0.7) * (s64 * 0.5 + s8 * 0.12);
    outColor = vec4(min(sky, vec3(1.0)), 1.0);
}
)";

// vPattern is computed as in kLitVertex, so the holes a dissolving object leaves in its shadow
// match those in its surface.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightModel;  // light view-projection x model
uniform mat4 uModel;       // read by the dissolving variant only
out vec3 vPattern;
void main() {
    vPattern = (uModel * vec4(aPosition, 1.0)).xyz - uModel[3].xyz;
    gl_Position = uLightModel * vec4(aPosition, 1.0);
}
)";

// Writes no colour, only the depth of the fragments that survive. A discarded one leaves no depth,
// so sunlight passes through the cut.
const char* const kShadowFragment = R"(#version 300 es
precision highp float;
in vec3 vPattern;
void main() {
#ifdef DISSOLVE
    if (DissolveCut(vPattern) < 0.0) discard;
#endif
}
)";

// Blends hashed values from the eight corners of a cell. The share is a threshold on that noise: 0
// cuts nothing, as the noise is never negative, and 1 cuts everything, as the noise is capped at
// 0.999. With a share of 0.4, noise 0.3 gives -0.1 and is cut, while 0.42 gives 0.02 and lies on
// the glowing edge.
const char* const kDissolve = R"(#define DISSOLVE
uniform vec4 uDissolve;  // share cut away, edge colour
float DissolveHash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
// Value noise in 0..1 (never 1), about nine cells a metre, fixed to the object so it moves with it.
float DissolveNoise(vec3 p) {
    p *= 9.0;
    vec3 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float a = mix(DissolveHash(i), DissolveHash(i + vec3(1, 0, 0)), f.x);
    float b = mix(DissolveHash(i + vec3(0, 1, 0)), DissolveHash(i + vec3(1, 1, 0)), f.x);
    float c = mix(DissolveHash(i + vec3(0, 0, 1)), DissolveHash(i + vec3(1, 0, 1)), f.x);
    float d = mix(DissolveHash(i + vec3(0, 1, 1)), DissolveHash(i + vec3(1, 1, 1)), f.x);
    return min(mix(mix(a, b, f.y), mix(c, d, f.y), f.z), 0.999);
}
// Below 0 where the surface is cut away; small above it along the cut's edge.
float DissolveCut(vec3 p) {
    return DissolveNoise(p) - uDissolve.x;
}
)";

// Scaling by 0.5 and adding 0.5 takes light clip space from -1..1 to the 0..1 of shadow map
// coordinates and depth. There is no division by w, so the light's projection has to be
// orthographic.
const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec3 vShadow;
out vec3 vPattern;  // the position relative to the object's origin, for patterns that move with it
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vPattern = world.xyz - uModel[3].xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vShadow = (uLightViewProjection * world).xyz * 0.5 + 0.5;
    gl_Position = uViewProjection * world;
}
)";

// Sunlit's depth bias grows from 0.0015 facing the sun to 0.0055 edge-on, which keeps surfaces
// from shadowing themselves; points outside the map count as sunlit. The 1e-6 inside sign() keeps
// the normal from becoming zero when it is square to the view. Emission 1 shows the plain base
// colour without light or fog. The step() on uDissolve.x turns the edge glow off at share 0, where
// low noise would otherwise still glow.
const char* const kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec3 vShadow;
in vec3 vPattern;
uniform vec4 uColor;
uniform vec2 uLook;          // rim, emission
uniform vec3 uTowardsSun;    // unit length
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;           // start, end in metres
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;  // one texel of the shadow map in its 0..1 coordinates
out vec4 outColor;

// Four filtered taps of the depth comparison: soft edges two texels wide. Written without branches,
// which a software rasteriser would run on both sides.
float Sunlit(float slope) {
    float z = vShadow.z - (0.0015 + 0.004 * slope);
    float d = uShadowTexel * 0.9;
    float s = texture(uShadowMap, vec3(vShadow.xy + vec2(-d, -d), z));
    s += texture(uShadowMap, vec3(vShadow.xy + vec2(d, -d), z));
    s += texture(uShadowMap, vec3(vShadow.xy + vec2(-d, d), z));
    s += texture(uShadowMap, vec3(vShadow.xy + vec2(d, d), z));
    vec3 outside = step(vec3(1.0), vShadow) + step(vShadow, vec3(0.0));
    return mix(s * 0.25, 1.0, min(outside.x + outside.y + outside.z, 1.0));
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = uEye - vWorld;
    float distance = length(toEye);
    vec3 v = toEye / max(distance, 1e-4);
    n *= sign(dot(n, v) + 1e-6);  // two-sided: thin parts are seen from both sides
    vec3 base = uColor.rgb * vColor.rgb;
    float facing = max(dot(n, uTowardsSun), 0.0);
    float sun = facing * Sunlit(1.0 - facing);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 lit = base * (ambient + uSunColor * sun);
    float edge = 1.0 - max(dot(n, v), 0.0);
    float rim = edge * edge * edge * uLook.x;
    lit += mix(uSkyAmbient, vec3(1.0), 0.5) * rim;
    vec3 color = mix(lit, base, uLook.y);
#ifdef DISSOLVE
    float cut = DissolveCut(vPattern);
    if (cut < 0.0) discard;
    color = mix(color, uDissolve.yzw, (1.0 - smoothstep(0.0, 0.05, cut)) * step(0.001, uDissolve.x));
#endif
    float fog = smoothstep(uFog.x, uFog.y, distance) * (1.0 - uLook.y);
    outColor = vec4(mix(min(color, vec3(1.0)), uFogColor, fog), uColor.a * vColor.a);
}
)";

// Positions go straight to the view-projection with no model matrix, so they must already be in
// world space.
const char* const kFlatVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aParams;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec3 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vParams = aParams;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// What vUv and vParams mean depends on FILL. In fill 5, vUv is the offset from the panel's centre
// and vParams holds half width, half height and corner radius: with (100, 40, 10), the point (100,
// 0) gives q = (10, -30) and d = 0, on the edge at half alpha, and the centre gives d = -40. Fill
// 4 squares the falloff, so halfway out a quarter of the glow is left. Fill 7 divides by alpha to
// undo the premultiplication, with a floor against division by zero.
const char* const kFlatFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec3 vParams;
uniform sampler2D uAtlas;
uniform vec2 uScreen;
out vec4 outColor;

void main() {
#if FILL == 1
    outColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
#elif FILL == 2
    float r = length(vUv * 2.0 - 1.0);
    float a = 1.0 - smoothstep(0.45, 1.0, r);
    outColor = vec4(mix(vColor.rgb, vec3(1.0), (1.0 - smoothstep(0.0, 0.35, r)) * 0.5), vColor.a * a);
#elif FILL == 3
    // Streaks along the beam that move with u: two bands of different lengths and a bright core.
    float across = abs(vUv.y * 2.0 - 1.0);
    float core = 1.0 - smoothstep(0.0, 0.45, across);
    float edge = 1.0 - smoothstep(0.6, 1.0, across);
    float streak = 0.55 + 0.25 * sin(vUv.x * 18.85 + vUv.y * 5.0) + 0.2 * sin(vUv.x * 43.98 - 1.3);
    vec3 rgb = mix(vColor.rgb * (0.75 + 0.35 * streak), vec3(1.0), core * 0.65);
    outColor = vec4(rgb, vColor.a * edge * (0.65 + 0.35 * streak));
#elif FILL == 4
    // Additive: colour times alpha is added, so overlapping glows brighten. A ribbon (first
    // parameter 1) glows across its width, a sprite around its centre.
    float r = vParams.x > 0.5 ? abs(vUv.y * 2.0 - 1.0) : length(vUv * 2.0 - 1.0);
    float a = max(1.0 - r, 0.0);
    a *= a * vColor.a;
    outColor = vec4(vColor.rgb * a, a);
#elif FILL == 5
    // Signed distance to a rounded rectangle, antialiased over one pixel.
    vec2 q = abs(vUv) - vParams.xy + vParams.z;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vParams.z;
    float w = max(fwidth(d), 1e-3);
    float shade = 1.0 - 0.12 * clamp(-vUv.y / max(vParams.y, 1.0), 0.0, 1.0);
    outColor = vec4(vColor.rgb * shade, vColor.a * (1.0 - smoothstep(-w, w, d)));
#elif FILL == 6
    vec2 p = gl_FragCoord.xy / uScreen * 2.0 - 1.0;
    float a = smoothstep(0.55, 1.45, length(p * vec2(0.85, 1.0)));
    outColor = vec4(vColor.rgb, vColor.a * a);
#elif FILL == 7
    // The atlas holds premultiplied colour, so filtered edges keep their hue.
    vec4 icon = texture(uAtlas, vUv);
    outColor = vec4(vColor.rgb * icon.rgb / max(icon.a, 1e-3), vColor.a * icon.a);
#else
    outColor = vColor;
#endif
}
)";

}  // namespace Frontend::Shaders
