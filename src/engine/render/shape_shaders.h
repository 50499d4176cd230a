#pragma once

// The GLSL ES 3.00 sources of the shape pass. The lit and the sky programs come in variants (gl::WithDefines): ENCODE
// tone maps and encodes to sRGB where no post-processing follows, SHADOWS reads the sun's shadow map and GLOSS adds
// the highlight, which matt shapes go without; the shadow map's vertex shader is the lit one with DEPTH.

#include <string_view>

namespace engine::shaders {

// Places a unit mesh vertex for its instance; shared by the lit and the shadow program, which defines DEPTH. What
// does not change across a shape comes worked out for its instance: its normal matrix (the scale and a unit
// cylinder's stretch taken out) and its half size less the corner radius.
inline constexpr std::string_view kShapeVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aRound;
layout(location = 3) in vec4 iColumn0;
layout(location = 4) in vec4 iColumn1;
layout(location = 5) in vec4 iColumn2;
layout(location = 6) in vec4 iColumn3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iShape;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec2 iMaterial;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
// One instance's throughout: not interpolated.
flat out vec4 vColor;
flat out vec2 vMaterial;
// The point in the sun's shadow map, from 0 to 1 across it, pushed out along the normal, which keeps a surface from
// shadowing itself: the map's projection is orthographic, so it is the same interpolated as worked out at each pixel.
out vec3 vShadow;
void main() {
  vec4 world = mat4(iColumn0, iColumn1, iColumn2, iColumn3) * vec4(aPosition * iShape.xyz + aRound * iShape.w, 1.0);
  gl_Position = uViewProjection * world;
#ifndef DEPTH
  vNormal = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
  vWorld = world.xyz;
  vShadow = (uShadowMatrix * vec4(world.xyz + vNormal * 0.04, 1.0)).xyz * 0.5 + 0.5;
  vColor = iColor;
  vMaterial = iMaterial;
#endif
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
flat in vec4 vColor;
flat in vec2 vMaterial;
in vec3 vShadow;
uniform vec3 uEye;
uniform vec3 uSunDirection;
uniform vec3 uSun;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uHaze;
uniform vec2 uHazeRange;
uniform float uShadowStrength;
uniform float uShadowSize;
uniform sampler2DShadow uShadowMap;
out vec4 outColor;
)" TUMBLEYARD_TONE_MAP R"(
// The sun's light on a face turned `facing` toward it, dimmed where the shadow map says so. Past the map's square or
// its far end it is full sun.
float Sunlight(float facing) {
  float sun = max(facing, 0.0);
#ifdef SHADOWS
  // A 3x3 box of filtered taps one texel apart weighs the 4x4 texels round the point by (1 - f, 1, 1, f) along each
  // axis; two filtered taps an axis give the same weights, so four taps do the work of nine.
  vec2 t = vShadow.xy * uShadowSize - 0.5;
  vec2 cell = floor(t);
  vec2 f = t - cell;
  vec2 low = (cell - 0.5 + 1.0 / (2.0 - f)) / uShadowSize;
  vec2 high = (cell + 1.5 + f / (1.0 + f)) / uShadowSize;
  vec2 lowWeight = 2.0 - f, highWeight = 1.0 + f;
  float z = vShadow.z - 0.0015;
  float taps = texture(uShadowMap, vec3(low, z)) * lowWeight.x * lowWeight.y +
               texture(uShadowMap, vec3(high.x, low.y, z)) * highWeight.x * lowWeight.y +
               texture(uShadowMap, vec3(low.x, high.y, z)) * lowWeight.x * highWeight.y +
               texture(uShadowMap, vec3(high, z)) * highWeight.x * highWeight.y;
  bool inside = all(greaterThan(vShadow.xy, vec2(0.0))) && all(lessThan(vShadow, vec3(1.0)));
  sun *= 1.0 - uShadowStrength * (1.0 - (inside ? taps / 9.0 : 1.0));
#endif
  return sun;
}
void main() {
  // Shapes are drawn with their back faces culled, so no face drawn needs its normal turned round.
  vec3 n = normalize(vNormal);
  vec3 away = uEye - vWorld;
  float distance = length(away);
  vec3 toEye = away / distance;
  float sun = Sunlight(dot(n, uSunDirection));
  vec3 albedo = vColor.rgb;
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  vec3 lit = albedo * (ambient + uSun * sun);
#ifdef GLOSS
  float gloss = vMaterial.y;
  vec3 halfway = normalize(uSunDirection + toEye);
  lit += uSun * (pow(max(dot(n, halfway), 0.0), mix(12.0, 90.0, gloss)) * gloss * 0.5 * sun);
#endif
  float edge = 1.0 - max(dot(n, toEye), 0.0);
  lit += uSky * (edge * edge * edge * 0.18);
  float glow = vMaterial.x;
  vec3 color = mix(lit, albedo, clamp(glow, 0.0, 1.0)) + albedo * max(glow - 1.0, 0.0);
  color = mix(color, uHaze, smoothstep(uHazeRange.x, uHazeRange.y, distance));
#ifdef ENCODE
  color = Encode(ToneMap(color));
#endif
  outColor = vec4(color * vColor.a, vColor.a);
}
)";

// A triangle over the whole screen at the far plane; the post-processing pass draws with it too.
inline constexpr std::string_view kScreenVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
  vNdc = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID >> 1) * 4 - 1));
  gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

// The same triangle with the view's ray through each of its corners, from the near plane to the far one. The ray
// through a pixel is those interpolated, exactly: both ends lie at one depth in the view.
inline constexpr std::string_view kSkyRayVertex = R"(#version 300 es
uniform vec3 uRays[3];
out vec3 vRay;
void main() {
  vRay = uRays[gl_VertexID];
  gl_Position = vec4(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID >> 1) * 4 - 1), 1.0, 1.0);
}
)";

// The sky's gradient by how far the ray through each pixel climbs.
inline constexpr std::string_view kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vRay;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 outColor;
)" TUMBLEYARD_TONE_MAP R"(
void main() {
  vec3 color = mix(uHorizon, uZenith, smoothstep(-0.02, 0.45, vRay.y * inversesqrt(dot(vRay, vRay))));
#ifdef ENCODE
  color = Encode(ToneMap(color));
#endif
  outColor = vec4(color, 1.0);
}
)";

}  // namespace engine::shaders
