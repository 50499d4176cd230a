#pragma once

// The GLSL ES 3.00 sources of the shape pass. The lit and the sky programs come in variants (gl::WithDefines): ENCODE
// tone maps and encodes to sRGB where no post-processing follows, SHADOWS reads the sun's shadow map and GLOSS adds
// the highlight, which matt shapes go without.

#include <string_view>

namespace engine::shaders {

// Places a unit mesh vertex for its instance; shared by the lit and the shadow program.
inline constexpr std::string_view kShapeVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aRound;
layout(location = 3) in vec4 iColumn0;
layout(location = 4) in vec4 iColumn1;
layout(location = 5) in vec4 iColumn2;
layout(location = 6) in vec4 iColumn3;
layout(location = 7) in vec4 iShape;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iMaterial;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform bool uBox;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vMaterial;
// The point in the sun's shadow map and the push along the normal that keeps a surface from shadowing itself: the
// map's projection is orthographic, so both are the same interpolated as worked out at each pixel.
out vec3 vShadow;
out vec3 vShadowPush;
void main() {
  mat4 model = mat4(iColumn0, iColumn1, iColumn2, iColumn3);
  vec3 extent = iShape.xyz;
  float radius = min(iShape.w, min(extent.x, min(extent.y, extent.z)));
  vec3 local = aPosition * (extent - radius) + aRound * radius;
  vec3 normal = uBox ? aNormal : aNormal / max(extent, vec3(1e-4));
  vec3 scale2 = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz), dot(model[2].xyz, model[2].xyz));
  vNormal = normalize(mat3(model) * (normal / max(scale2, vec3(1e-8))));
  vec4 world = model * vec4(local, 1.0);
  vWorld = world.xyz;
  vShadow = (uShadowMatrix * world).xyz;
  vShadowPush = mat3(uShadowMatrix) * vNormal * 0.04;
  vColor = iColor;
  vMaterial = iMaterial;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr std::string_view kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The soft shoulder that keeps the palette as it is below 0.8 and rolls highlights off.
#define TUMBLEYARD_TONE_MAP                                  \
  "vec3 ToneMap(vec3 c) {\n"                                 \
  "  vec3 over = max(c - 0.8, 0.0);\n"                       \
  "  return min(c, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));\n" \
  "}\n"                                                      \
  "vec3 Encode(vec3 c) { return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2)); }\n"

inline constexpr std::string_view kShapeFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vMaterial;
in vec3 vShadow;
in vec3 vShadowPush;
uniform vec3 uEye;
uniform vec3 uSunDirection;
uniform vec3 uSun;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uHaze;
uniform vec2 uHazeRange;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform sampler2DShadow uShadowMap;
out vec4 outColor;
)" TUMBLEYARD_TONE_MAP R"(
float Sunlight() {
#ifdef SHADOWS
  vec3 c = (gl_FrontFacing ? vShadow + vShadowPush : vShadow - vShadowPush) * 0.5 + 0.5;
  if (c.x <= 0.0 || c.y <= 0.0 || c.x >= 1.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  // A 3x3 box of filtered taps one texel apart weighs the 4x4 texels round the point by (1 - f, 1, 1, f) along each
  // axis; two filtered taps an axis give the same weights, so four taps do the work of nine.
  vec2 t = c.xy / uShadowTexel - 0.5;
  vec2 f = t - floor(t);
  vec2 low = (floor(t) - 0.5 + 1.0 / (2.0 - f)) * uShadowTexel;
  vec2 high = (floor(t) + 1.5 + f / (1.0 + f)) * uShadowTexel;
  vec2 lowWeight = 2.0 - f, highWeight = 1.0 + f;
  float z = c.z - 0.0015;
  float lit = texture(uShadowMap, vec3(low.x, low.y, z)) * lowWeight.x * lowWeight.y +
              texture(uShadowMap, vec3(high.x, low.y, z)) * highWeight.x * lowWeight.y +
              texture(uShadowMap, vec3(low.x, high.y, z)) * lowWeight.x * highWeight.y +
              texture(uShadowMap, vec3(high.x, high.y, z)) * highWeight.x * highWeight.y;
  return lit / 9.0;
#else
  return 1.0;
#endif
}
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 toEye = normalize(uEye - vWorld);
  float facing = dot(n, uSunDirection);
  float sun = facing > 0.0 ? facing * mix(1.0 - uShadowStrength, 1.0, Sunlight()) : 0.0;
  vec3 albedo = vColor.rgb;
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  float edge = 1.0 - max(dot(n, toEye), 0.0);
  float rim = edge * edge * edge * 0.18;
  vec3 lit = albedo * (ambient + uSun * sun);
#ifdef GLOSS
  float gloss = vMaterial.y;
  vec3 halfway = normalize(uSunDirection + toEye);
  lit += uSun * (pow(max(dot(n, halfway), 0.0), mix(12.0, 90.0, gloss)) * gloss * 0.5 * sun);
#endif
  lit += uSky * rim;
  vec3 color = mix(lit, albedo, clamp(vMaterial.x, 0.0, 1.0)) + albedo * max(vMaterial.x - 1.0, 0.0);
  color = mix(color, uHaze, smoothstep(uHazeRange.x, uHazeRange.y, distance(uEye, vWorld)));
#ifdef ENCODE
  color = Encode(ToneMap(color));
#endif
  outColor = vec4(color * vColor.a, vColor.a);
}
)";

// A triangle over the whole screen at the far plane, and the sky's gradient by the height of the ray through each
// pixel.
inline constexpr std::string_view kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
  vNdc = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID >> 1) * 4 - 1));
  gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

inline constexpr std::string_view kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 outColor;
)" TUMBLEYARD_TONE_MAP R"(
void main() {
  vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 ray = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
  vec3 color = mix(uHorizon, uZenith, smoothstep(-0.02, 0.45, ray.y));
#ifdef ENCODE
  color = Encode(ToneMap(color));
#endif
  outColor = vec4(color, 1.0);
}
)";

}  // namespace engine::shaders
