#include "engine/render/canvas_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas_layer.h"
#include "engine/render/gl_program.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// What a quad's pixels need; each set of them is a program of its own.
constexpr int kGlyph = 1, kPicture = 2, kEdge = 4, kOutline = 8, kShadow = 16, kRoundClip = 32;
constexpr std::pair<int, std::string_view> kFeatureNames[] = {{kGlyph, "GLYPH"},   {kPicture, "PICTURE"},
                                                              {kEdge, "EDGE"},     {kOutline, "OUTLINE"},
                                                              {kShadow, "SHADOW"}, {kRoundClip, "ROUND_CLIP"}};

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
out vec4 vUv, vColor, vShape, vRound;
out float vRoundRadius;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  // The margin is the room around the shape for its shadow and a pixel of smoothing. The quad is cut to the sharp
  // clip here, so that no pixel outside it is shaded.
  vPos = clamp(mix(aPlace.xy - aShape.w, aPlace.zw + aShape.w, corner), aClip.xy, aClip.zw);
  vHalf = (aPlace.zw - aPlace.xy) * 0.5;
  vLocal = vPos - (aPlace.xy + aPlace.zw) * 0.5;
  vUv = aUv; vColor = aColor; vShape = aShape; vRound = aRound; vRoundRadius = aRoundRadius;
  gl_Position = vec4(vPos / uSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr std::string_view kFragment = R"(#version 300 es
precision mediump float;
in vec2 vPos, vLocal, vHalf;
in vec4 vUv, vColor, vShape, vRound;
in float vRoundRadius;
uniform sampler2D uTexture;
out vec4 outColor;
float Box(vec2 p, vec2 extent, float radius) {
  radius = min(radius, min(extent.x, extent.y));
  vec2 q = abs(p) - extent + radius;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
void main() {
  float clip = 1.0;
#ifdef ROUND_CLIP
  vec2 extent = (vRound.zw - vRound.xy) * 0.5;
  clip = clamp(0.5 - Box(vPos - vRound.xy - extent, extent, vRoundRadius), 0.0, 1.0);
#endif
  vec4 color = vColor;
#if defined(GLYPH) || defined(PICTURE)
  vec2 t = vLocal / max(vHalf, vec2(1e-4)) * 0.5 + 0.5;
  vec2 uv = mix(vUv.xy, vUv.zw, vec2(t.x, 1.0 - t.y));
#endif
#ifdef GLYPH
  color.a *= texture(uTexture, uv).r;
  outColor = vec4(color.rgb * color.a, color.a) * clip;
#else
#ifdef PICTURE
  color *= texture(uTexture, uv);
#endif
#ifdef EDGE
  float d = Box(vLocal, vHalf, vShape.x);
  float a = clamp(0.5 - d, 0.0, 1.0);
#ifdef OUTLINE
  a *= clamp(0.5 + d + vShape.z, 0.0, 1.0);
#endif
  a *= color.a;
#else
  // A square quad on whole pixels covers each of its pixels fully.
  float a = color.a;
#endif
  float shadow = 0.0;
#ifdef SHADOW
  float ds = Box(vLocal + vec2(0.0, vShape.y * 0.35), vHalf, vShape.x);
  shadow = (1.0 - smoothstep(-vShape.y, vShape.y, ds)) * 0.4 * vColor.a;
#endif
  outColor = vec4(color.rgb * a, a + (1.0 - a) * shadow) * clip;
#endif
}
)";

constexpr std::string_view kMaskVertex = R"(#version 300 es
layout(location = 0) in vec4 aPlace;
uniform vec2 uSize;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  gl_Position = vec4(mix(aPlace.xy, aPlace.zw, corner) / uSize * 2.0 - 1.0, -1.0, 1.0);
}
)";

constexpr std::string_view kMaskFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The grid on which the kept layer is laid over the scene, in pixels.
constexpr int kCoverTile = 16;

// Nothing is clipped until a clip is pushed.
constexpr Rect kEverywhere{{-1e9f, -1e9f}, {1e9f, 1e9f}};

Rect Intersect(const Rect& a, const Rect& b) {
  Rect result{glm::max(a.Min, b.Min), glm::min(a.Max, b.Max)};
  result.Max = glm::max(result.Max, result.Min);
  return result;
}

bool Empty(const Rect& r) { return r.Max.x <= r.Min.x || r.Max.y <= r.Min.y; }

// Whether the two share a pixel's centre.
bool Overlap(const Rect& a, const Rect& b) {
  return a.Min.x < b.Max.x && b.Min.x < a.Max.x && a.Min.y < b.Max.y && b.Min.y < a.Max.y;
}

bool Within(const Rect& inner, const Rect& outer) {
  return inner.Min.x >= outer.Min.x && inner.Min.y >= outer.Min.y && inner.Max.x <= outer.Max.x &&
         inner.Max.y <= outer.Max.y;
}

bool Whole(const Rect& r) {
  return std::floor(r.Min.x) == r.Min.x && std::floor(r.Min.y) == r.Min.y && std::floor(r.Max.x) == r.Max.x &&
         std::floor(r.Max.y) == r.Max.y;
}

// Whether a rounded clip leaves every pixel of `reach` whole: the reach keeps out of the clip's corners and half a
// pixel off its straight edges.
bool ClearOfCorners(const Rect& reach, const Rect& round, float radius) {
  const Vec2 extent = round.Size() * 0.5f;
  radius = std::min(radius, std::min(extent.x, extent.y));
  if (radius < 0.5f) return false;
  const Rect across{{round.Min.x + 0.5f, round.Min.y + radius}, {round.Max.x - 0.5f, round.Max.y - radius}};
  const Rect along{{round.Min.x + radius, round.Min.y + 0.5f}, {round.Max.x - radius, round.Max.y - 0.5f}};
  return Within(reach, across) || Within(reach, along);
}

}  // namespace

CanvasPainter::CanvasPainter()
    : _mesh(std::make_unique<gl::Mesh>()),
      _maskProgram(std::make_unique<gl::Program>(kMaskVertex, kMaskFragment)),
      _maskMesh(std::make_unique<gl::Mesh>()),
      _layer(std::make_unique<CanvasLayer>()) {
  static_assert(sizeof(QuadShading) == 25 * sizeof(float));
  static_assert(sizeof(Rect) == 4 * sizeof(float));
  glBindVertexArray(_maskMesh->Array);
  glBindBuffer(GL_ARRAY_BUFFER, _maskMesh->Vertices);
  gl::FloatAttributes({4}, 1);
  glBindVertexArray(0);
}

CanvasPainter::~CanvasPainter() = default;

void CanvasPainter::Begin(Vec2 size) {
  _size = size;
  _drawCalls = 0;
  _recorded.clear();
  _batches.clear();
  _covered.clear();
  _clips.assign(1, Clip{kEverywhere, kEverywhere, 0});
  _alphas.assign(1, 1.0f);
}

QuadShading CanvasPainter::Start(const Rect& place, Color color) const {
  const Clip& clip = _clips.back();
  const float alpha = color.A * _alphas.back();
  return {place,      {0, 0},     {1, 1},          {color.R, color.G, color.B, alpha}, 0, 0, 0, 0,
          clip.Sharp, clip.Round, clip.RoundRadius};
}

void CanvasPainter::DrawRect(const Rect& place, const Fill& fill) {
  if (Empty(place)) return;
  QuadShading instance = Start(place, fill.Tint);
  instance.UvMin = fill.UvMin;
  instance.UvMax = fill.UvMax;
  instance.CornerRadius = std::max(fill.CornerRadius, 0.0f);
  instance.Shadow = std::max(fill.Shadow, 0.0f);
  instance.Outline = std::max(fill.Outline, 0.0f);
  int features = fill.Picture ? kPicture : 0;
  if (instance.Outline > 0) features |= kEdge | kOutline;
  if (instance.Shadow > 0) features |= kEdge | kShadow;
  if (instance.CornerRadius > 0 || !Whole(place)) features |= kEdge;
  if (features & kEdge) instance.Margin = instance.Shadow * 2 + 1;
  if (features == kEdge || features == (kEdge | kShadow))
    AddWithPlainMiddle(instance, features);
  else
    Add(instance, features, fill.Picture);
}

void CanvasPainter::AddWithPlainMiddle(const QuadShading& instance, int features) {
  // Where every pixel lies half a pixel inside the rounded edge, a fill is one colour: between the corners across,
  // its whole height, and between them down, the sides. A fill that lets its shadow through is one colour only
  // wholly within the shadow's darkest part as well; an opaque one hides its shadow. Only the band round the middle
  // runs the edge's shader.
  const Rect& place = instance.Place;
  const Vec2 extent = place.Size() * 0.5f;
  const float radius = std::min(instance.CornerRadius, std::min(extent.x, extent.y));
  const float inset = std::max(radius, 0.5f);
  const float alpha = instance.Color[3];
  Rect unshadowed = kEverywhere;
  if (instance.Shadow > 0 && alpha < 1) {
    const Vec2 drop(0, instance.Shadow * 0.35f);
    const float shadowInset = radius + instance.Shadow;
    unshadowed = {place.Min - drop + shadowInset, place.Max - drop - shadowInset};
  }
  const auto inward = [&](const Rect& r) {
    const Rect within = Intersect(r, unshadowed);
    return Rect{glm::ceil(within.Min), glm::floor(within.Max)};
  };
  Rect tall = inward({{place.Min.x + inset, place.Min.y + 0.5f}, {place.Max.x - inset, place.Max.y - 0.5f}});
  Rect wide = inward({{place.Min.x + 0.5f, place.Min.y + inset}, {place.Max.x - 0.5f, place.Max.y - inset}});
  const auto worthSplitting = [](const Rect& r) { return r.Size().x >= 16 && r.Size().y >= 16; };
  if (!worthSplitting(tall) && !worthSplitting(wide)) {
    Add(instance, features, nullptr);
    return;
  }
  // A tall part with no width between round ends keeps its place, so that the bands either side of it meet. The
  // sides lie within its rows and reach past its columns, when there are any.
  tall.Max.x = std::max(tall.Max.x, tall.Min.x);
  const bool sides = !Empty(wide) && wide.Min.x < tall.Min.x;
  if (!sides) wide = tall;
  QuadShading plain = instance;
  plain.Margin = 0;
  // The colour the edge's shader gives the middle, as a plain fill of premultiplied alpha gives it back.
  const float shadow = instance.Shadow > 0 ? 0.4f * alpha : 0;
  const float covered = alpha + (1 - alpha) * shadow;
  for (int c = 0; c < 3; ++c) plain.Color[c] = instance.Color[c] * alpha / covered;
  plain.Color[3] = covered;
  const Rect middle[] = {tall, {wide.Min, {tall.Min.x, wide.Max.y}}, {{tall.Max.x, wide.Min.y}, wide.Max}};
  for (const Rect& part : middle) {
    if (Empty(part)) continue;
    plain.Place = part;
    Add(plain, 0, nullptr);
  }
  if (alpha >= 1 && radius > 2) {
    // Between round ends the corners meet in the middle row.
    const float middleRow = glm::clamp(std::floor(place.Min.y + extent.y), tall.Min.y, tall.Max.y);
    CoverCorners(instance, radius, tall, sides ? wide.Min.y : middleRow, sides ? wide.Max.y : middleRow);
  }
  // The band, row by row of the middle's edges: in each, what lies left and right of the middle's columns there.
  const Vec2 margin(instance.Margin);
  const Rect reach{place.Min - margin, place.Max + margin};
  const float rows[] = {reach.Min.y, tall.Min.y, wide.Min.y, wide.Max.y, tall.Max.y, reach.Max.y};
  for (size_t row = 0; row + 1 < std::size(rows); ++row) {
    const float bottom = rows[row], top = rows[row + 1];
    if (top <= bottom) continue;
    const bool inTall = row >= 1 && row <= 3, inWide = row == 2;
    const float left = inWide ? wide.Min.x : inTall ? tall.Min.x : reach.Max.x;
    const float right = inWide ? wide.Max.x : inTall ? tall.Max.x : reach.Max.x;
    const Rect bands[] = {{{reach.Min.x, bottom}, {left, top}}, {{right, bottom}, {reach.Max.x, top}}};
    for (const Rect& band : bands) {
      if (Empty(band)) continue;
      QuadShading edge = instance;
      edge.Clip = Intersect(instance.Clip, band);
      Add(edge, features, nullptr);
    }
  }
}

void CanvasPainter::CoverCorners(const QuadShading& instance, float radius, const Rect& tall, float cornersBelow,
                                 float cornersAbove) {
  // The whole pixels of a rounded corner whose centres lie half a pixel within its arc, which the edge's shader
  // gives full cover, in steps of a few rows, each as wide as its row farthest from the middle allows.
  constexpr float kRowsAStep = 3;
  const Rect& place = instance.Place;
  const Vec2 low = place.Min + radius, high = place.Max - radius;
  const float within = radius - 0.51f;
  const auto step = [&](float bottom, float top, float across) {
    const float dx = std::sqrt(std::max(within * within - across * across, 0.0f));
    if (dx <= 0) return;
    const Rect sides[] = {{{std::ceil(low.x - dx - 0.5f), bottom}, {tall.Min.x, top}},
                          {{tall.Max.x, bottom}, {std::floor(high.x + dx + 0.5f), top}}};
    for (const Rect& side : sides) {
      const Rect clipped = Intersect(side, instance.Clip);
      const Rect whole{glm::ceil(clipped.Min), glm::floor(clipped.Max)};
      if (Empty(whole)) continue;
      if (instance.RoundRadius > 0 && !ClearOfCorners(whole, instance.RoundClip, instance.RoundRadius)) continue;
      Cover(whole);
    }
  };
  for (float bottom = tall.Min.y; bottom < cornersBelow; bottom += kRowsAStep)
    step(bottom, std::min(bottom + kRowsAStep, cornersBelow), low.y - (bottom + 0.5f));
  for (float top = tall.Max.y; top > cornersAbove; top -= kRowsAStep)
    step(std::max(top - kRowsAStep, cornersAbove), top, (top - 0.5f) - high.y);
}

void CanvasPainter::Cover(const Rect& whole) {
  // Only what no earlier rectangle covers, so that the mask writes each pixel once: a cell's middle on a panel's adds
  // what lies beyond the panel's. The new pieces follow the earlier rectangles, and each earlier one that overlaps a
  // piece puts the parts of the piece around it in its place.
  if (Empty(whole)) return;
  const size_t earlier = _covered.size();
  _covered.push_back(whole);
  for (size_t index = 0; index < earlier; ++index) {
    const Rect hole = _covered[index];
    for (size_t at = earlier; at < _covered.size();) {
      const Rect piece = _covered[at];
      if (!Overlap(piece, hole)) {
        ++at;
        continue;
      }
      _covered[at] = _covered.back();
      _covered.pop_back();
      const float bottom = std::max(piece.Min.y, hole.Min.y), top = std::min(piece.Max.y, hole.Max.y);
      const Rect around[] = {{piece.Min, {piece.Max.x, bottom}},
                             {{piece.Min.x, top}, piece.Max},
                             {{piece.Min.x, bottom}, {hole.Min.x, top}},
                             {{hole.Max.x, bottom}, {piece.Max.x, top}}};
      for (const Rect& part : around)
        if (!Empty(part)) _covered.push_back(part);
    }
  }
}

void CanvasPainter::DrawAlphaQuads(const Texture& atlas, std::span<const AlphaQuad> quads, Color color) {
  for (const AlphaQuad& quad : quads) {
    QuadShading instance = Start(quad.Place, color);
    instance.UvMin = quad.UvMin;
    instance.UvMax = quad.UvMax;
    Add(instance, kGlyph, &atlas);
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

void CanvasPainter::Add(QuadShading instance, int features, const Texture* texture) {
  if (instance.Color[3] <= 0) return;
  const Vec2 margin(instance.Margin);
  const Rect reach = Intersect({instance.Place.Min - margin, instance.Place.Max + margin}, instance.Clip);
  if (Empty(reach)) return;
  if (instance.RoundRadius > 0 && !ClearOfCorners(reach, instance.RoundClip, instance.RoundRadius))
    features |= kRoundClip;
  else
    instance.RoundRadius = 0;
  // A layer above every earlier quad this one overlaps, and level with those it can share a call with. Within reach
  // of a long batch it could join, it takes that batch's layer without looking at each quad: a layer higher than
  // needed costs at most a call, where testing every glyph of a page of text against every other would cost the
  // square of their number.
  constexpr size_t kQuadsLookedAt = 32;
  int layer = 0;
  for (const Batch& batch : _batches) {
    const bool joinable = batch.Features == features && batch.Sampled == texture;
    const int above = batch.Layer + (joinable ? 0 : 1);
    if (above <= layer || !Overlap(batch.Bounds, reach)) continue;
    if ((joinable && batch.Quads.size() > kQuadsLookedAt) ||
        std::any_of(batch.Quads.begin(), batch.Quads.end(),
                    [&](int quad) { return Overlap(_recorded[static_cast<size_t>(quad)].Reach, reach); }))
      layer = above;
  }
  // The lowest batch of its kind at or above that layer takes it: above its layer it still lies over all it
  // overlaps, in one call fewer than a batch of its own.
  auto batch = _batches.end();
  for (auto b = _batches.begin(); b != _batches.end(); ++b)
    if (b->Features == features && b->Sampled == texture && b->Layer >= layer &&
        (batch == _batches.end() || b->Layer < batch->Layer))
      batch = b;
  if (batch == _batches.end()) {
    _batches.push_back({layer, features, texture, reach, {}});
    batch = _batches.end() - 1;
  }
  batch->Bounds = {glm::min(batch->Bounds.Min, reach.Min), glm::max(batch->Bounds.Max, reach.Max)};
  if (features == 0 && instance.Color[3] >= 1) Cover({glm::ceil(reach.Min), glm::floor(reach.Max)});
  batch->Quads.push_back(static_cast<int>(_recorded.size()));
  _recorded.push_back({instance, features, texture ? texture->Id() : ObjectId{}, texture ? texture->Page() : 0, reach});
}

const gl::Program& CanvasPainter::ProgramFor(int features) {
  std::unique_ptr<gl::Program>& program = _programs[features];
  if (!program) {
    std::vector<std::string_view> names;
    for (const auto& [feature, name] : kFeatureNames)
      if (features & feature) names.push_back(name);
    program = std::make_unique<gl::Program>(gl::WithDefines(kVertex, names), gl::WithDefines(kFragment, names));
  }
  return *program;
}

void CanvasPainter::MaskCovered() {
  if (_covered.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  _maskProgram->Use();
  glUniform2f(_maskProgram->Uniform("uSize"), _size.x, _size.y);
  glBindVertexArray(_maskMesh->Array);
  glBindBuffer(GL_ARRAY_BUFFER, _maskMesh->Vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_covered.size() * sizeof(Rect)), _covered.data(),
               GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(_covered.size()));
  glBindVertexArray(0);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthFunc(GL_LEQUAL);
}

void CanvasPainter::Forget() { _forgotten = true; }

Image CanvasPainter::LayerPicture() const { return _layer->Picture(); }

void CanvasPainter::End() {
  std::stable_sort(_batches.begin(), _batches.end(), [](const Batch& a, const Batch& b) { return a.Layer < b.Layer; });
  const bool whole = _layer->Prepare(_size) || _forgotten;
  _forgotten = false;
  const std::optional<Rect> changed = whole ? Rect{{0, 0}, _size} : ChangedRegion(_drawn, _recorded);
  if (changed) {
    const Rect region = WholePixels(*changed, _size);
    if (!Empty(region)) {
      _layer->BeginRedraw(region);
      Draw(region);
      _layer->EndRedraw();
    }
    _cover = CoveringRects(_recorded, _size, kCoverTile);
  }
  _layer->Composite(_cover);
  if (!_cover.empty()) ++_drawCalls;
  std::swap(_drawn, _recorded);
  _recorded.clear();
  _batches.clear();
  _covered.clear();
}

void CanvasPainter::Draw(const Rect& region) {
  // Only what meets the region; a quad recorded from a page that its texture has since turned from would show
  // pixels that now hold something else, so it waits for the next frame, which records it afresh and differs.
  _ordered.clear();
  _drawnBatches.clear();
  for (const Batch& batch : _batches) {
    const size_t first = _ordered.size();
    for (int index : batch.Quads) {
      const RecordedQuad& quad = _recorded[static_cast<size_t>(index)];
      if (!Overlap(quad.Reach, region)) continue;
      if (batch.Sampled && quad.Page != batch.Sampled->Page()) continue;
      _ordered.push_back(quad.Shading);
    }
    if (_ordered.size() > first) _drawnBatches.push_back({&batch, first, _ordered.size() - first});
  }
  if (_ordered.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(_mesh->Array);
  glBindBuffer(GL_ARRAY_BUFFER, _mesh->Vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_ordered.size() * sizeof(QuadShading)), _ordered.data(),
               GL_STREAM_DRAW);
  for (const DrawnBatch& drawn : _drawnBatches) {
    const Batch& batch = *drawn.Source;
    const gl::Program& program = ProgramFor(batch.Features);
    program.Use();
    glUniform2f(program.Uniform("uSize"), _size.x, _size.y);
    if (batch.Sampled) {
      glUniform1i(program.Uniform("uTexture"), 0);
      glBindTexture(GL_TEXTURE_2D, batch.Sampled->Handle());
    }
    gl::FloatAttributes({4, 4, 4, 4, 4, 4, 1}, 1, 0, drawn.First * sizeof(QuadShading));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(drawn.Count));
    ++_drawCalls;
  }
  glBindVertexArray(0);
}

}  // namespace engine
