/*
 * Uploads a list's vertices and draws ranges of them with one unlit program. Prepare fills the
 * buffer and the uniforms, which stay with the program, so each later Draw only binds and issues
 * its range. The list must be sorted before Prepare, since Draw takes its offsets from the pieces
 * and relies on them matching the uploaded order.
 */
#include "engine/render/facing_pass.h"

#include <glm/gtc/type_ptr.hpp>
#include <string_view>

#include "engine/render/facing_list.h"
#include "engine/render/gl_program.h"
#include "engine/render/lighting.h"
#include "engine/render/shape_pass.h"
#include "engine/render/shape_shaders.h"

namespace engine {
namespace {

constexpr std::string_view kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aTint;
layout(location = 2) in vec3 aOutline;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vTint;
out vec3 vOutline;
void main() {
  vWorld = aPosition;
  vTint = aTint;
  vOutline = aOutline;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// With softness 0.5 the alpha is full up to length 0.5, half at 0.75 and gone at 1. The floor of
// 0.001 keeps the two smoothstep edges apart for hard shapes. The colour leaves multiplied by
// alpha, so the caller's blending must not multiply it again.
constexpr std::string_view kFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec4 vTint;
in vec3 vOutline;
uniform vec3 uEye;
uniform vec3 uHaze;
uniform vec2 uHazeRange;
uniform bool uEncode;
out vec4 outColor;
)" TUMBLEYARD_TONE_MAP R"(
void main() {
  float soft = max(vOutline.z, 0.001);
  float alpha = vTint.a * (1.0 - smoothstep(1.0 - soft, 1.0, length(vOutline.xy)));
  if (alpha <= 0.0) discard;
  vec3 color = mix(vTint.rgb, uHaze, smoothstep(uHazeRange.x, uHazeRange.y, distance(uEye, vWorld)));
  if (uEncode) color = Encode(ToneMap(color));
  outColor = vec4(color * alpha, alpha);
}
)";

}  // namespace

FacingPass::FacingPass()
    : _program(std::make_unique<gl::Program>(kVertex, kFragment)), _mesh(std::make_unique<gl::Mesh>()) {
  glBindVertexArray(_mesh->Array);
  glBindBuffer(GL_ARRAY_BUFFER, _mesh->Vertices);
  // The attributes below are read as 3 + 4 + 3 tightly packed floats.
  static_assert(sizeof(FacingVertex) == 10 * sizeof(float));
  gl::FloatAttributes({3, 4, 3});
  glBindVertexArray(0);
}

FacingPass::~FacingPass() = default;

void FacingPass::Prepare(const FacingList& list, const View& view, const LightingSettings& light, bool encode) {
  const std::vector<FacingVertex>& vertices = list.Vertices();
  glBindBuffer(GL_ARRAY_BUFFER, _mesh->Vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(FacingVertex)), vertices.data(),
               GL_STREAM_DRAW);
  _program->Use();
  const Mat4 viewProjection = view.Projection * view.ViewMatrix;
  glUniformMatrix4fv(_program->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3f(_program->Uniform("uEye"), view.Eye.x, view.Eye.y, view.Eye.z);
  const Vec3 haze = Linear(light.Haze);
  glUniform3f(_program->Uniform("uHaze"), haze.x, haze.y, haze.z);
  glUniform2f(_program->Uniform("uHazeRange"), light.HazeStart, light.HazeEnd);
  glUniform1i(_program->Uniform("uEncode"), encode);
}

void FacingPass::Draw(const FacingList& list, int first, int count) {
  const std::vector<FacingList::Piece>& pieces = list.Pieces();
  // Must come before the indexing below, as an empty run has no last piece.
  if (count <= 0) return;
  const int start = pieces[static_cast<size_t>(first)].First;
  const FacingList::Piece& last = pieces[static_cast<size_t>(first + count - 1)];
  _program->Use();
  // Ribbons and fans can wind either way as seen from the eye. Culling is turned on again
  // afterwards whatever it was before.
  glDisable(GL_CULL_FACE);
  glBindVertexArray(_mesh->Array);
  // If the first piece starts at 60 and the last at 96 with 6 vertices, 42 are drawn.
  glDrawArrays(GL_TRIANGLES, start, last.First + last.Count - start);
  glBindVertexArray(0);
  glEnable(GL_CULL_FACE);
}

}  // namespace engine
