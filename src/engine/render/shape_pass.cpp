/*
 * Draws a frame in a fixed order: the sun's depth map, opaque shapes near to far, the sky behind
 * them, then transparent shapes mixed with facing pieces far to near. Draw culls and sorts the
 * shapes, AppendInstance packs each into a flat run of floats, and DrawBatches uploads those runs
 * to one instance buffer that the meshes share. The depth map has to be filled before the lit
 * draws, which sample it through the same light matrix. GL state carries over from step to step,
 * so moving a step means checking the depth, blend and cull settings it relies on.
 */
#include "engine/render/shape_pass.h"

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/facing_list.h"
#include "engine/render/facing_pass.h"
#include "engine/render/gl_program.h"
#include "engine/render/shape_shaders.h"

namespace engine {
namespace {

// One plain box plus three levels each of rounded box, cylinder and cone: 1 + 3 * 3. The batch and
// mesh arrays are sized by a literal 10 and must change with it.
constexpr int kMeshes = 10;
// Model matrix 16, normal matrix 9, half size and radius 4, colour 4, glow and gloss 2. The
// attribute list in the constructor has to add up to the same number, since it sets the stride.
constexpr int kInstanceFloats = 35;
// The shadow map's vertex shader places the vertex and no more.
constexpr std::string_view kDepthOnly[] = {"DEPTH"};
// Below this many pixels of radius on screen a shape takes the coarsest mesh, below the next the middle one.
constexpr float kDetailPixels[] = {24, 60};

// Slots are 0 for the plain box, 1 to 3 for the rounded box, 4 to 6 for cylinders and 7 to 9 for
// cones. A plain box has no curve to refine, so it ignores the detail; only boxes look at
// `rounded`.
int MeshIndex(ShapeKind kind, int detail, bool rounded) {
  switch (kind) {
    case ShapeKind::Box:
      return rounded ? 1 + detail : 0;
    case ShapeKind::Cylinder:
      return 4 + detail;
    case ShapeKind::Cone:
      return 7 + detail;
  }
  return 0;
}

Vec3 ColumnLengths(const Mat4& m) { return {Length(Vec3(m[0])), Length(Vec3(m[1])), Length(Vec3(m[2]))}; }

// Half the diagonal of the scaled box, which also encloses a cylinder or cone of that size. A size
// of (2, 4, 4) at unit scale has halves (1, 2, 2) and so a radius of 3.
float BoundingRadius(const ShapeInstance& shape) { return Length(shape.Size * 0.5f * ColumnLengths(shape.Transform)); }

// The model matrix, its normal matrix, the half size less the corner radius with the radius, the colour and the
// glow and gloss: what the vertex shader would otherwise work out again at every vertex.
void AppendInstance(std::vector<float>& into, const ShapeInstance& shape) {
  const Mat4& m = shape.Transform;
  const Vec3 extent = shape.Size * 0.5f;
  const bool box = shape.Kind == ShapeKind::Box;
  // A unit cylinder's or cone's normal is stretched with its radii before the model turns it, and the model's scale
  // comes off it twice: the inverse transpose of a matrix of orthogonal columns.
  const Vec3 stretch = box ? Vec3(1) : 1.0f / glm::max(extent, Vec3(1e-4f));
  // Squared column lengths: dividing a column by its own squared length leaves it with the inverse
  // of its scale. A column of length 3 becomes 3 / 9 = 1/3 long. The floor on the next line keeps
  // a column scaled to zero from dividing by zero.
  const Vec3 scale2(Dot(Vec3(m[0]), Vec3(m[0])), Dot(Vec3(m[1]), Vec3(m[1])), Dot(Vec3(m[2]), Vec3(m[2])));
  const Vec3 along = stretch / glm::max(scale2, Vec3(1e-8f));
  // Capped at the smallest half size so that the extent less the radius never goes negative and
  // turns the mesh inside out. Size (4, 1, 4) with a corner radius of 0.8 has halves (2, 0.5, 2),
  // so the radius becomes 0.5 and the vertex shader gets (1.5, 0, 1.5, 0.5). Cylinders and cones
  // get 0, which cancels the shader's rounding term.
  const float radius = std::min(box ? shape.CornerRadius : 0.0f, std::min(extent.x, std::min(extent.y, extent.z)));
  const Vec3 normal[] = {Vec3(m[0]) * along.x, Vec3(m[1]) * along.y, Vec3(m[2]) * along.z};
  const Vec4 size(extent - radius, radius), tint(Linear(shape.Look.Tint), shape.Look.Tint.A);
  const Vec2 material(shape.Look.Emissive, shape.Look.Gloss);
  // The offset is taken before the resize and the pointer after it, because growing the vector may
  // move its storage.
  const size_t at = into.size();
  into.resize(at + kInstanceFloats);
  // The order of these copies is the order of the shader's inputs from iColumn0 to iMaterial.
  // Changing it means changing the shader and the constructor's attribute list too.
  float* out = std::copy_n(glm::value_ptr(m), 16, into.data() + at);
  for (const Vec3& column : normal) out = std::copy_n(glm::value_ptr(column), 3, out);
  out = std::copy_n(glm::value_ptr(size), 4, out);
  out = std::copy_n(glm::value_ptr(tint), 4, out);
  std::copy_n(glm::value_ptr(material), 2, out);
}

void SetVec3(const gl::Program& program, const char* name, Vec3 value) {
  glUniform3f(program.Uniform(name), value.x, value.y, value.z);
}

void SetMatrix(const gl::Program& program, const char* name, const Mat4& value) {
  glUniformMatrix4fv(program.Uniform(name), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace

namespace {

// Whether a sphere lies within every plane of the clip volume that the matrix maps into, read off its rows: the
// near plane among them or not.
bool WithinPlanes(const Mat4& m, Vec3 centre, float radius, bool nearPlane) {
  // glm stores columns, so m[column][row] has to be gathered across the columns to get a row.
  const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]), row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]), row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  // A point is inside when -w <= x, y, z <= w, and each of those six bounds is a sum or difference
  // of two rows. The near plane must stay last, because leaving it out means taking only the first
  // five.
  const Vec4 planes[] = {row3 - row2, row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2};
  for (const Vec4& plane : std::span(planes).first(nearPlane ? 6 : 5)) {
    const float length = Length(Vec3(plane));
    // Dividing by the normal's length turns the value into a distance, so it can be compared with
    // the radius. Under the identity matrix the right plane is (-1, 0, 0, 1): a centre at x = 1.5
    // is at -0.5, so radius 0.4 is rejected and 0.6 is kept. The test errs toward keeping, as a
    // sphere near a corner can be outside without being wholly behind one plane.
    if (length > 0 && (Dot(Vec3(plane), centre) + plane.w) / length < -radius) return false;
  }
  return true;
}

// Whether a shape can fall in the shadow map: the lit shader takes every point beside its square or beyond its far
// end for sunlit, after pushing it out along the normal.
bool MayBeShadowed(const Mat4& lightMatrix, Vec3 centre, float radius) {
  // The margin has to stay above the 0.04 by which the vertex shader pushes the point out along
  // the normal. The near plane is left out because the shader sets no lower bound on depth when it
  // decides whether a point is on the map.
  return WithinPlanes(lightMatrix, centre, radius + 0.05f, false);
}

}  // namespace

bool InView(const Mat4& m, Vec3 centre, float radius) { return WithinPlanes(m, centre, radius, true); }

// Projects the radius to pixels using half the view's height. With a 35 degree field and 1080
// pixels, a radius of 1 covers about 86 pixels at distance 20 (level 2), 43 at 40 (level 1) and 21
// at 80 (level 0). The floor on the distance avoids dividing by zero when the eye is at the
// shape's centre.
int DetailFor(const View& view, float radius, float distance) {
  const float pixels =
      radius / (std::max(distance, 0.01f) * std::tan(Radians(view.FieldOfView) / 2)) * view.Pixels.y / 2;
  return pixels < kDetailPixels[0] ? 0 : pixels < kDetailPixels[1] ? 1 : 2;
}

// Undoes the 1 / 2.2 power of the shaders' Encode. Clamping comes first, since a fractional power
// of a negative number is NaN. Alpha is dropped here, so callers that need it pass it on
// unchanged.
Vec3 Linear(Color color) {
  const auto channel = [](float c) { return std::pow(Clamp01(c), 2.2f); };
  return {channel(color.R), channel(color.G), channel(color.B)};
}

ShapePass::ShapePass()
    : _depth(
          std::make_unique<gl::Program>(gl::WithDefines(shaders::kShapeVertex, kDepthOnly), shaders::kDepthFragment)),
      _facing(std::make_unique<FacingPass>()),
      _skyMesh(std::make_unique<gl::Mesh>()) {
  glGenBuffers(1, &_instanceBuffer);
  constexpr ShapeKind kKinds[] = {ShapeKind::Box, ShapeKind::Cylinder, ShapeKind::Cone};
  for (ShapeKind kind : kKinds)
    for (int detail = 0; detail < kDetailLevels; ++detail)
      for (bool rounded : {false, true}) {
        // These two skips leave exactly one pass for each mesh slot: rounding exists only for
        // boxes, and the plain box is built once, at detail 0.
        if (kind != ShapeKind::Box && rounded) continue;
        if (kind == ShapeKind::Box && !rounded && detail > 0) continue;
        const int index = MeshIndex(kind, detail, rounded);
        const MeshData data = MeshFor(kind, detail, rounded);
        auto mesh = std::make_unique<gl::Mesh>();
        // The vertex array records the attribute layout and the index buffer bound below, so
        // drawing later needs only this one bind.
        glBindVertexArray(mesh->Array);
        glBindBuffer(GL_ARRAY_BUFFER, mesh->Vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.Vertices.size() * sizeof(float)),
                     data.Vertices.data(), GL_STATIC_DRAW);
        gl::FloatAttributes({3, 3, 3});
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->Indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.Indices.size() * sizeof(uint16_t)),
                     data.Indices.data(), GL_STATIC_DRAW);
        // An attribute pointer keeps the buffer that is bound when it is set, so the shared
        // instance buffer must be bound before the second list. Those attributes start at location
        // 3, after the mesh's own three, and advance once per instance.
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        gl::FloatAttributes({4, 4, 4, 4, 3, 3, 3, 4, 4, 2}, 1, 3);
        _indexCounts[index] = static_cast<int>(data.Indices.size());
        _meshes[index] = std::move(mesh);
      }
  glBindVertexArray(0);
}

// The programs and meshes free themselves through their pointers; these three GL names are plain
// integers and have to be deleted here, with the context still current.
ShapePass::~ShapePass() {
  glDeleteBuffers(1, &_instanceBuffer);
  if (_shadowFramebuffer) glDeleteFramebuffers(1, &_shadowFramebuffer);
  if (_shadowTexture) glDeleteTextures(1, &_shadowTexture);
}

// Does nothing while the size stays the same. Otherwise it gives the same texture new storage and
// leaves the shadow framebuffer bound, so a caller must save the previous binding first.
void ShapePass::EnsureShadowMap(int size) {
  if (_shadowSize == size) return;
  if (!_shadowTexture) {
    glGenTextures(1, &_shadowTexture);
    glGenFramebuffers(1, &_shadowFramebuffer);
  }
  _shadowSize = size;
  glBindTexture(GL_TEXTURE_2D, _shadowTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The shader's sampler2DShadow needs comparison mode. Together with linear filtering, each fetch
  // returns a blend of four comparisons, which the four weighted taps in Sunlight depend on.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTexture, 0);
  // The framebuffer has a depth attachment and no colour, so drawing to and reading from colour
  // are both turned off.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
}

Mat4 ShapePass::FitShadow(const View& view, const LightingSettings& light, int size) const {
  // The corners of the part of the view that receives shadows, in the sun's space.
  const float reach = std::min(view.Far, light.ShadowDistance);
  const Mat4 slice =
      glm::perspectiveLH_NO(Radians(view.FieldOfView), view.Pixels.x / std::max(view.Pixels.y, 1.0f), view.Near, reach);
  const Mat4 toWorld = glm::inverse(slice * view.ViewMatrix);
  // The sun's view sits at the world's origin wherever the camera is, which keeps the texel grid
  // below fixed to the world. Its up vector changes for a nearly vertical sun, because an up
  // vector parallel to the view direction gives no usable basis.
  const Mat4 sunView =
      glm::lookAtLH(Vec3(0), -light.SunDirection, std::abs(light.SunDirection.y) > 0.99f ? kForward : kUp);
  Vec3 low(1e9f), high(-1e9f);
  for (int corner = 0; corner < 8; ++corner) {
    // The three low bits of the counter choose the sign on each axis, which visits all eight
    // corners of the clip cube.
    const Vec4 ndc(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1, 1);
    const Vec4 world = toWorld * ndc;
    const Vec3 inSun = Vec3(sunView * Vec4(Vec3(world) / world.w, 1));
    low = glm::min(low, inSun);
    high = glm::max(high, inSun);
  }
  // Snapped to whole texels, so that the shadows do not crawl as the camera moves.
  const float texel = std::max(high.x - low.x, high.y - low.y) / static_cast<float>(size);
  low = Vec3(glm::floor(Vec2(low) / texel) * texel, low.z);
  high = Vec3(Vec2(low) + texel * static_cast<float>(size), high.z);
  // Casters between the sun and the visible part still throw their shadows into it.
  return glm::orthoLH_NO(low.x, high.x, low.y, high.y, low.z - 60, high.z + 5) * sunView;
}

// The three needs form the slot's index: encoding with gloss but no shadows is 1 + 4 = 5. Programs
// are held by pointer and never replaced, so a returned reference lasts as long as the pass.
const gl::Program& ShapePass::Lit(bool encode, bool shadows, bool glossy) {
  std::unique_ptr<gl::Program>& program = _lit[(encode ? 1 : 0) | (shadows ? 2 : 0) | (glossy ? 4 : 0)];
  if (!program) {
    std::vector<std::string_view> names;
    if (encode) names.emplace_back("ENCODE");
    if (shadows) names.emplace_back("SHADOWS");
    if (glossy) names.emplace_back("GLOSS");
    program = std::make_unique<gl::Program>(shaders::kShapeVertex, gl::WithDefines(shaders::kShapeFragment, names));
  }
  return *program;
}

// Empties each batch it draws, so a caller can fill the same set again straight away. Refilling
// the buffer keeps its GL name, and so the attribute pointers in every mesh's vertex array still
// hold.
void ShapePass::DrawBatches(std::array<Batch, 10>& batches, const gl::Program& program, DrawStats& stats) {
  program.Use();
  for (int index = 0; index < kMeshes; ++index) {
    std::vector<float>& instances = batches[index].Instances;
    if (instances.empty() || !_meshes[index]) continue;
    const auto count = static_cast<GLsizei>(instances.size() / kInstanceFloats);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)), instances.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(_meshes[index]->Array);
    glDrawElementsInstanced(GL_TRIANGLES, _indexCounts[index], GL_UNSIGNED_SHORT, nullptr, count);
    ++stats.DrawCalls;
    stats.Triangles += _indexCounts[index] / 3 * count;
    instances.clear();
  }
  glBindVertexArray(0);
}

void ShapePass::RenderShadow(const Mat4& lightMatrix, std::span<const ShapeInstance> shapes, int size,
                             DrawStats& stats) {
  // Casters use the coarsest mesh, as the map records only their outline in depth. Shapes less
  // than half opaque cast nothing. Culling is against the light's volume and not the camera's, so
  // a shape out of sight can still throw its shadow into view.
  std::array<Batch, 10> batches;
  for (const ShapeInstance& shape : shapes) {
    if (!shape.CastsShadow || shape.Look.Tint.A < 0.5f) continue;
    if (!InView(lightMatrix, Vec3(shape.Transform[3]), BoundingRadius(shape))) continue;
    AppendInstance(batches[MeshIndex(shape.Kind, 0, shape.CornerRadius > 0)].Instances, shape);
  }
  GLint previous = 0;
  // Read before EnsureShadowMap, which may bind the shadow framebuffer; read after it, the final
  // restore could leave the rest of the frame drawing into the shadow map.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  EnsureShadowMap(size);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
  glViewport(0, 0, size, size);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Pushes the stored depth back, more so on steep slopes, so that a lit surface does not shadow
  // itself through rounding.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  _depth->Use();
  SetMatrix(*_depth, "uViewProjection", lightMatrix);
  DrawBatches(batches, *_depth, stats);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void ShapePass::DrawSky(const View& view, bool encode) {
  std::unique_ptr<gl::Program>& sky = _sky[encode ? 1 : 0];
  if (!sky) {
    const std::string_view names[] = {"ENCODE"};
    sky = std::make_unique<gl::Program>(shaders::kSkyRayVertex,
                                        gl::WithDefines(shaders::kSkyFragment, std::span(names).first(encode ? 1 : 0)));
  }
  sky->Use();
  // The view's ray through each corner of the screen's triangle, near plane to far.
  const Mat4 toWorld = glm::inverse(view.Projection * view.ViewMatrix);
  const auto at = [&](Vec2 ndc, float depth) {
    const Vec4 point = toWorld * Vec4(ndc, depth, 1);
    return Vec3(point) / point.w;
  };
  std::array<Vec3, 3> rays;
  // One triangle that overhangs the screen and covers all of it. The corners must be in the order
  // that the sky's vertex shader derives from gl_VertexID, because each ray is looked up by that
  // number.
  const Vec2 corners[] = {{-1, -1}, {3, -1}, {-1, 3}};
  for (size_t i = 0; i < rays.size(); ++i) rays[i] = at(corners[i], 1) - at(corners[i], -1);
  glUniform3fv(sky->Uniform("uRays"), 3, &rays[0].x);
  SetVec3(*sky, "uHorizon", Linear(view.Horizon));
  SetVec3(*sky, "uZenith", Linear(view.Zenith));
  // At the far plane, behind the opaque shapes already drawn: only the pixels that show sky are shaded.
  glEnable(GL_DEPTH_TEST);
  // The triangle lies at depth 1, the same as a depth buffer cleared to 1, so a strict less-than
  // test would reject the whole sky.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glBindVertexArray(_skyMesh->Array);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

DrawStats ShapePass::Draw(const View& view, std::span<const ShapeInstance> shapes, const LightingSettings& light,
                          const PassOptions& options, const FacingList* facing) {
  DrawStats stats;
  const Mat4 viewProjection = view.Projection * view.ViewMatrix;
  const bool shadows = options.ShadowSize > 0;
  const Mat4 lightMatrix = shadows ? FitShadow(view, light, options.ShadowSize) : Mat4(1);
  if (shadows) RenderShadow(lightMatrix, shapes, options.ShadowSize, stats);

  // By gloss and by whether the shadow map can reach them, as bits from the lowest.
  std::array<std::array<Batch, 10>, 4> opaque;
  // Used for opaque and transparent shapes alike. Shape points into the caller's span, so an entry
  // is good only during the call to Draw.
  struct Clear {
    float Depth;
    int Mesh;
    const ShapeInstance* Shape;
  };
  std::vector<Clear> clear, solid;
  for (const ShapeInstance& shape : shapes) {
    const Vec3 centre(shape.Transform[3]);
    const float radius = BoundingRadius(shape);
    // A fully transparent shape is skipped before the counting, so it appears neither in Shapes
    // nor in Culled.
    if (shape.Look.Tint.A <= 0) continue;
    if (!InView(viewProjection, centre, radius)) {
      ++stats.Culled;
      continue;
    }
    ++stats.Shapes;
    const float distance = Distance(centre, view.Eye);
    const int mesh = MeshIndex(shape.Kind, DetailFor(view, radius, distance), shape.CornerRadius > 0);
    (shape.Look.Tint.A < 1 ? clear : solid).push_back({distance, mesh, &shape});
  }
  // Near to far, so that what is hidden behind nearer shapes fails the depth test before it is shaded.
  std::stable_sort(solid.begin(), solid.end(), [](const Clear& a, const Clear& b) { return a.Depth < b.Depth; });
  for (const Clear& solidShape : solid) {
    const ShapeInstance& shape = *solidShape.Shape;
    const bool shadowed = shadows && MayBeShadowed(lightMatrix, Vec3(shape.Transform[3]), BoundingRadius(shape));
    AppendInstance(opaque[(shape.Look.Gloss > 0 ? 1 : 0) | (shadowed ? 2 : 0)][solidShape.Mesh].Instances, shape);
  }

  // Translates between two bit layouts: a group has gloss in bit 0 and shadow in bit 1, while Lit
  // takes them as separate arguments.
  const auto program = [&](int group) -> const gl::Program& {
    return Lit(options.Encode, (group & 2) != 0, (group & 1) != 0);
  };
  // Transparent shapes all use the glossy program, so that differing gloss does not break up a
  // run. A gloss of 0 multiplies the highlight away, and points off the shadow map come out
  // sunlit.
  const gl::Program& glossy = program(shadows ? 3 : 1);
  const float size = shadows ? static_cast<float>(options.ShadowSize) : 1;
  // Uniforms belong to a program and are set on the one in use, so each variant needs its own full
  // set. All four are made here, even when no shape falls into their group.
  for (const gl::Program* lit : {&program(0), &program(1), &program(2), &program(3)}) {
    lit->Use();
    SetMatrix(*lit, "uViewProjection", viewProjection);
    SetVec3(*lit, "uEye", view.Eye);
    SetVec3(*lit, "uSunDirection", Normalized(light.SunDirection));
    SetVec3(*lit, "uSun", Linear(light.Sun) * light.SunIntensity);
    SetVec3(*lit, "uSky", Linear(light.Sky) * light.AmbientIntensity);
    SetVec3(*lit, "uGround", Linear(light.Ground) * light.AmbientIntensity);
    SetVec3(*lit, "uHaze", Linear(light.Haze));
    glUniform2f(lit->Uniform("uHazeRange"), light.HazeStart, light.HazeEnd);
    glUniform1f(lit->Uniform("uShadowStrength"), light.ShadowStrength);
    SetMatrix(*lit, "uShadowMatrix", lightMatrix);
    glUniform1f(lit->Uniform("uShadowSize"), size);
    glUniform1i(lit->Uniform("uShadowMap"), 2);
  }
  // Unit 2 matches the value given to uShadowMap above. Unit 0 is made active again so that later
  // binds do not replace the shadow map.
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, shadows ? _shadowTexture : 0);
  glActiveTexture(GL_TEXTURE0);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // What the shadow map can reach is nearer: it goes first.
  for (int group : {2, 3, 0, 1}) DrawBatches(opaque[group], program(group), stats);
  // Has to come before the transparent shapes: they write no depth, so a sky drawn later would
  // cover them.
  if (view.Horizon.A > 0) DrawSky(view, options.Encode);

  // Back to front, each run of one mesh in a single call, and each run of facing pieces between them in another.
  std::stable_sort(clear.begin(), clear.end(), [](const Clear& a, const Clear& b) { return a.Depth > b.Depth; });
  const bool anyFacing = facing && !facing->Empty();
  if (anyFacing) _facing->Prepare(*facing, view, light, options.Encode);
  const std::vector<FacingList::Piece> noPieces;
  const std::vector<FacingList::Piece>& pieces = anyFacing ? facing->Pieces() : noPieces;
  glEnable(GL_BLEND);
  // The fragment shader has already multiplied the colour by alpha, hence the factor of one for
  // the source.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent shapes are still hidden by opaque ones through the depth test, but do not hide one
  // another.
  glDepthMask(GL_FALSE);
  std::array<Batch, 10> run;
  size_t shape = 0, piece = 0;
  while (shape < clear.size() || piece < pieces.size()) {
    // Merges two lists that both run far to near; on a tie the shape goes first. Shapes at 9, 8
    // and 5 with pieces at 7 and 6 give three draws if the shapes share a mesh: 9 and 8, then both
    // pieces, then 5.
    const auto shapeFirst = [&] {
      return piece == pieces.size() || (shape < clear.size() && clear[shape].Depth >= pieces[piece].Depth);
    };
    if (shapeFirst()) {
      for (; shape < clear.size() && shapeFirst(); ++shape) {
        AppendInstance(run[clear[shape].Mesh].Instances, *clear[shape].Shape);
        // A run must be flushed before the mesh changes or a piece comes between, or the order by
        // distance would be lost. Testing for the last shape first also keeps the next condition
        // from reading past the end.
        const bool last = shape + 1 == clear.size() || clear[shape + 1].Mesh != clear[shape].Mesh;
        if (last || (piece < pieces.size() && clear[shape + 1].Depth < pieces[piece].Depth))
          DrawBatches(run, glossy, stats);
      }
    } else {
      const size_t from = piece;
      int vertices = 0;
      for (; piece < pieces.size() && !shapeFirst(); ++piece) vertices += pieces[piece].Count;
      _facing->Draw(*facing, static_cast<int>(from), static_cast<int>(piece - from));
      ++stats.DrawCalls;
      stats.Triangles += vertices / 3;
    }
  }
  // Turned back on because the depth mask also governs clearing: with it off, a later clear of the
  // depth buffer would have no effect.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  return stats;
}

}  // namespace engine
