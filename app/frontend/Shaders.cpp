#include "app/frontend/Shaders.h"

namespace Frontend::Shaders {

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
out vec4 outColor;
void main() {
    vec3 dir = normalize(uForward + uRight * vNdc.x + uUp * vNdc.y);
    float t = clamp(dir.y / 0.5, 0.0, 1.0);
    t = t * (2.0 - t);
    outColor = vec4(mix(uHorizon, uTop, t), 1.0);
}
)";

const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModelViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
void main() {
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kLitFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uSunDirection;  // towards the sun, unit length
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uSunColor;
out vec4 outColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 light = ambient + uSunColor * max(dot(n, uSunDirection), 0.0);
    outColor = vec4(min(uColor.rgb * light, vec3(1.0)), uColor.a);
}
)";

const char* const kFlatVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kFlatFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
uniform int uFill;  // 0 solid, 1 glyph, 2 soft disc
out vec4 outColor;
void main() {
    float alpha = 1.0;
    if (uFill == 1) alpha = texture(uAtlas, vUv).r;
    else if (uFill == 2) alpha = 1.0 - smoothstep(0.5, 1.0, length(vUv * 2.0 - 1.0));
    outColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

}  // namespace Frontend::Shaders
