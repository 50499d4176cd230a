#include "engine/render/canvas_painter.h"

#include "engine/render/gl_program.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

constexpr float kModeShape = 0, kModePicture = 1, kModeGlyph = 2;

constexpr std::string_view kVertex = R"(#version 300 es
layout(location = 0) in vec4 aPlace;
layout(location = 1) in vec4 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aClip;
layout(location = 5) in vec4 aRound;
layout(location = 6) in float aRoundRadius;
uniform vec2 uSize;
out vec2 vPos, vLocal, vHalf;
out vec4 vUv, vColor, vShape, vClip, vRound;
out float vRoundRadius;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  // Room around the shape for its shadow and a pixel of smoothing; glyphs keep to their cell of the atlas.
  float margin = aShape.w > 1.5 ? 0.0 : aShape.y * 2.0 + 1.0;
  vPos = mix(aPlace.xy - margin, aPlace.zw + margin, corner);
  vHalf = (aPlace.zw - aPlace.xy) * 0.5;
  vLocal = vPos - (aPlace.xy + aPlace.zw) * 0.5;
  vUv = aUv; vColor = aColor; vShape = aShape; vClip = aClip; vRound = aRound; vRoundRadius = aRoundRadius;
  gl_Position = vec4(vPos / uSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr std::string_view kFragment = R"(#version 300 es
precision mediump float;
in vec2 vPos, vLocal, vHalf;
in vec4 vUv, vColor, vShape, vClip, vRound;
in float vRoundRadius;
uniform sampler2D uPicture;
uniform sampler2D uAtlas;
out vec4 outColor;
float Box(vec2 p, vec2 extent, float radius) {
  radius = min(radius, min(extent.x, extent.y));
  vec2 q = abs(p) - extent + radius;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
void main() {
  if (vPos.x < vClip.x || vPos.y < vClip.y || vPos.x > vClip.z || vPos.y > vClip.w) discard;
  float clip = 1.0;
  if (vRoundRadius > 0.0) {
    vec2 extent = (vRound.zw - vRound.xy) * 0.5;
    clip = clamp(0.5 - Box(vPos - vRound.xy - extent, extent, vRoundRadius), 0.0, 1.0);
  }
  vec2 t = vLocal / max(vHalf, vec2(1e-4)) * 0.5 + 0.5;
  vec2 uv = mix(vUv.xy, vUv.zw, vec2(t.x, 1.0 - t.y));
  vec4 color = vColor;
  if (vShape.w > 1.5) {
    color.a *= texture(uAtlas, uv).r;
    outColor = vec4(color.rgb * color.a, color.a) * clip;
    return;
  }
  if (vShape.w > 0.5) color *= texture(uPicture, uv);
  float d = Box(vLocal, vHalf, vShape.x);
  float a = clamp(0.5 - d, 0.0, 1.0);
  if (vShape.z > 0.0) a *= clamp(0.5 + d + vShape.z, 0.0, 1.0);
  a *= color.a;
  float shadow = 0.0;
  if (vShape.y > 0.0) {
    float ds = Box(vLocal + vec2(0.0, vShape.y * 0.35), vHalf, vShape.x);
    shadow = (1.0 - smoothstep(-vShape.y, vShape.y, ds)) * 0.4 * vColor.a;
  }
  outColor = vec4(color.rgb * a, a + (1.0 - a) * shadow) * clip;
}
)";

// Nothing is clipped until a clip is pushed.
constexpr Rect kEverywhere{{-1e9f, -1e9f}, {1e9f, 1e9f}};

Rect Intersect(const Rect& a, const Rect& b) {
  Rect result{glm::max(a.Min, b.Min), glm::min(a.Max, b.Max)};
  result.Max = glm::max(result.Max, result.Min);
  return result;
}

}  // namespace

CanvasPainter::CanvasPainter()
    : _program(std::make_unique<gl::Program>(kVertex, kFragment)), _mesh(std::make_unique<gl::Mesh>()) {
  Image white(1, 1);
  std::fill(white.Pixels.begin(), white.Pixels.end(), uint8_t{255});
  _white = std::make_unique<Texture>(white, false);
  glBindVertexArray(_mesh->Array);
  glBindBuffer(GL_ARRAY_BUFFER, _mesh->Vertices);
  gl::FloatAttributes({4, 4, 4, 4, 4, 4, 1}, 1);
  glBindVertexArray(0);
  static_assert(sizeof(Instance) == 25 * sizeof(float));
}

CanvasPainter::~CanvasPainter() = default;

void CanvasPainter::Begin(Vec2 size) {
  _size = size;
  _drawCalls = 0;
  _instances.clear();
  _clips.assign(1, Clip{kEverywhere, kEverywhere, 0});
  _alphas.assign(1, 1.0f);
  _picture = _atlas = nullptr;
}

void CanvasPainter::End() { Flush(); }

CanvasPainter::Instance CanvasPainter::Start(const Rect& place, Color color, float mode) const {
  const Clip& clip = _clips.back();
  const float alpha = color.A * _alphas.back();
  return {place,      {0, 0},     {1, 1},          {color.R, color.G, color.B, alpha}, 0, 0, 0, mode,
          clip.Sharp, clip.Round, clip.RoundRadius};
}

void CanvasPainter::DrawRect(const Rect& place, const Fill& fill) {
  if (place.Max.x <= place.Min.x || place.Max.y <= place.Min.y) return;
  Instance instance = Start(place, fill.Tint, fill.Picture ? kModePicture : kModeShape);
  instance.UvMin = fill.UvMin;
  instance.UvMax = fill.UvMax;
  instance.CornerRadius = std::max(fill.CornerRadius, 0.0f);
  instance.Shadow = std::max(fill.Shadow, 0.0f);
  instance.Outline = std::max(fill.Outline, 0.0f);
  Add(instance, fill.Picture, nullptr);
}

void CanvasPainter::DrawAlphaQuads(const Texture& atlas, std::span<const AlphaQuad> quads, Color color) {
  for (const AlphaQuad& quad : quads) {
    Instance instance = Start(quad.Place, color, kModeGlyph);
    instance.UvMin = quad.UvMin;
    instance.UvMax = quad.UvMax;
    Add(instance, nullptr, &atlas);
  }
}

void CanvasPainter::PushClip(const Rect& place, float cornerRadius) {
  Clip clip = _clips.back();
  clip.Sharp = Intersect(clip.Sharp, place);
  // The innermost rounded clip masks the corners; the sharp intersection of all of them bounds the rest.
  if (cornerRadius > 0) clip = {clip.Sharp, place, cornerRadius};
  _clips.push_back(clip);
}

void CanvasPainter::PopClip() {
  if (_clips.size() > 1) _clips.pop_back();
}

void CanvasPainter::PushAlpha(float alpha) { _alphas.push_back(_alphas.back() * Clamp01(alpha)); }

void CanvasPainter::PopAlpha() {
  if (_alphas.size() > 1) _alphas.pop_back();
}

void CanvasPainter::Add(const Instance& instance, const Texture* picture, const Texture* atlas) {
  if (instance.Color[3] <= 0) return;
  if ((picture && _picture && picture != _picture) || (atlas && _atlas && atlas != _atlas)) Flush();
  if (picture) _picture = picture;
  if (atlas) _atlas = atlas;
  _instances.push_back(instance);
}

void CanvasPainter::Flush() {
  if (_instances.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  _program->Use();
  glUniform2f(_program->Uniform("uSize"), _size.x, _size.y);
  glUniform1i(_program->Uniform("uPicture"), 0);
  glUniform1i(_program->Uniform("uAtlas"), 1);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, (_picture ? _picture : _white.get())->Handle());
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, (_atlas ? _atlas : _white.get())->Handle());
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(_mesh->Array);
  glBindBuffer(GL_ARRAY_BUFFER, _mesh->Vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(Instance)), _instances.data(),
               GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(_instances.size()));
  glBindVertexArray(0);
  ++_drawCalls;
  _instances.clear();
  _picture = _atlas = nullptr;
}

}  // namespace engine
