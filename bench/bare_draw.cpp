// The bare drawing floor: our own small GL program on the window, context and software GL that the game draws with,
// drawing a list of shapes that the game wrote (`state drawn` in a playtest script) with the plainest shading that
// still gives the game's kind of picture: a sky gradient, one shadow map from the sun, and shapes lit by the sun and a
// flat ambient, with 4x multisampling at high quality. It shares with the game only the unit meshes and the choice of
// which to draw (culling and level of detail), so that both draw the same triangles; `bench/drawing` counts its
// instructions beside the game's under callgrind. Alone it prints how long a frame took, presented as the game's is.
//
//   bench_bare_draw DRAWN.json low|high FRAMES [WIDTHxHEIGHT]

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/shape_mesh.h"
#include "engine/render/shape_pass.h"

namespace {

using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

constexpr int kMeshes = 10;
constexpr int kInstanceFloats = 24;

// The game's placement of a unit mesh vertex, which fixes the geometry; the rest is a plain diffuse light.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aRound;
layout(location = 3) in vec4 iColumn0;
layout(location = 4) in vec4 iColumn1;
layout(location = 5) in vec4 iColumn2;
layout(location = 6) in vec4 iColumn3;
layout(location = 7) in vec4 iShape;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec3 uSun;
out vec3 vColor;
out vec3 vShadow;
void main() {
  mat4 model = mat4(iColumn0, iColumn1, iColumn2, iColumn3);
  float radius = min(iShape.w, min(iShape.x, min(iShape.y, iShape.z)));
  vec4 world = model * vec4(aPosition * (iShape.xyz - radius) + aRound * radius, 1.0);
  vec3 n = normalize(mat3(model) * aNormal);
  vColor = iColor.rgb * (0.45 + 0.6 * max(dot(n, uSun), 0.0));
  vShadow = (uShadowMatrix * world).xyz * 0.5 + 0.5;
  gl_Position = uViewProjection * world;
}
)";

constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
precision mediump sampler2DShadow;
in vec3 vColor;
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
out vec4 outColor;
void main() { outColor = vec4(vColor * (0.6 + 0.4 * texture(uShadowMap, vShadow - vec3(0, 0, 0.002))), 1.0); }
)";

constexpr const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Two triangles over the screen, shaded from the horizon's colour to the zenith's.
constexpr const char* kSkyVertex = R"(#version 300 es
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec3 vColor;
void main() {
  vec2 at = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID >> 1) * 4 - 1));
  vColor = mix(uHorizon, uZenith, clamp(at.y * 0.5 + 0.5, 0.0, 1.0));
  gl_Position = vec4(at, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 outColor;
void main() { outColor = vec4(vColor, 1.0); }
)";

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_bare_draw: %s\n", what.c_str());
  std::exit(1);
}

GLuint Compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    std::array<char, 2048> log{};
    glGetShaderInfoLog(shader, log.size(), nullptr, log.data());
    Fail(log.data());
  }
  return shader;
}

GLuint Program(const char* vertex, const char* fragment) {
  const GLuint program = glCreateProgram();
  glAttachShader(program, Compile(GL_VERTEX_SHADER, vertex));
  glAttachShader(program, Compile(GL_FRAGMENT_SHADER, fragment));
  glLinkProgram(program);
  return program;
}

Mat4 MatrixOf(const nlohmann::json& values) {
  Mat4 m;
  for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = values[i].get<float>();
  return m;
}

Vec3 Vec3Of(const nlohmann::json& values) {
  return {values[0].get<float>(), values[1].get<float>(), values[2].get<float>()};
}

Vec3 Linear(const nlohmann::json& color) { return glm::pow(Vec3Of(color), Vec3(2.2f)); }

struct Instance {
  engine::ShapeKind Kind;
  Mat4 Transform;
  Vec3 Size;
  float Corner;
  Vec4 Color;
  bool Shadow;
};

int MeshIndex(engine::ShapeKind kind, int detail, bool rounded) {
  if (kind == engine::ShapeKind::Box) return rounded ? 1 + detail : 0;
  return (kind == engine::ShapeKind::Cylinder ? 4 : 7) + detail;
}

float Radius(const Instance& shape) {
  const Mat4& m = shape.Transform;
  return glm::length(shape.Size * 0.5f *
                     Vec3(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))));
}

struct Meshes {
  std::array<GLuint, kMeshes> Arrays{};
  std::array<int, kMeshes> Counts{};
  GLuint InstanceBuffer = 0;

  Meshes() {
    glGenBuffers(1, &InstanceBuffer);
    for (int index = 0; index < kMeshes; ++index) {
      const bool rounded = index >= 1 && index <= 3;
      const engine::ShapeKind kind = index < 4   ? engine::ShapeKind::Box
                                     : index < 7 ? engine::ShapeKind::Cylinder
                                                 : engine::ShapeKind::Cone;
      const int detail = index == 0 ? 0 : index < 4 ? index - 1 : (index - 4) % 3;
      const engine::MeshData data = engine::MeshFor(kind, detail, rounded);
      GLuint buffers[2];
      glGenVertexArrays(1, &Arrays[index]);
      glGenBuffers(2, buffers);
      glBindVertexArray(Arrays[index]);
      glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.Vertices.size() * 4), data.Vertices.data(),
                   GL_STATIC_DRAW);
      for (GLuint a = 0; a < 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, 36, reinterpret_cast<void*>(a * 12));
      }
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.Indices.size() * 2), data.Indices.data(),
                   GL_STATIC_DRAW);
      glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
      for (GLuint a = 0; a < 6; ++a) {
        glEnableVertexAttribArray(3 + a);
        glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * 4, reinterpret_cast<void*>(a * 16));
        glVertexAttribDivisor(3 + a, 1);
      }
      Counts[index] = static_cast<int>(data.Indices.size());
    }
    glBindVertexArray(0);
  }

  void Draw(std::array<std::vector<float>, kMeshes>& batches) {
    for (int index = 0; index < kMeshes; ++index) {
      std::vector<float>& batch = batches[index];
      if (batch.empty()) continue;
      glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * 4), batch.data(), GL_STREAM_DRAW);
      glBindVertexArray(Arrays[index]);
      glDrawElementsInstanced(GL_TRIANGLES, Counts[index], GL_UNSIGNED_SHORT, nullptr,
                              static_cast<GLsizei>(batch.size() / kInstanceFloats));
      batch.clear();
    }
    glBindVertexArray(0);
  }
};

void Append(std::vector<float>& into, const Instance& shape, Vec3 color) {
  const float* m = glm::value_ptr(shape.Transform);
  into.insert(into.end(), m, m + 16);
  const Vec3 extent = shape.Size * 0.5f;
  const float corner = shape.Kind == engine::ShapeKind::Box ? shape.Corner : 0;
  into.insert(into.end(), {extent.x, extent.y, extent.z, corner, color.x, color.y, color.z, 1});
}

// The sun's box round the shadowed part of the view, as any shadow map must fit one.
Mat4 SunMatrix(const engine::View& view, Vec3 sun, float reach) {
  const Mat4 slice = glm::perspectiveLH_NO(glm::radians(view.FieldOfView), view.Pixels.x / view.Pixels.y, view.Near,
                                           std::min(view.Far, reach));
  const Mat4 toWorld = glm::inverse(slice * view.ViewMatrix);
  const Mat4 sunView = glm::lookAtLH(Vec3(0), -sun, Vec3(0, 1, 0));
  Vec3 low(1e9f), high(-1e9f);
  for (int corner = 0; corner < 8; ++corner) {
    const Vec4 world = toWorld * Vec4(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1, 1);
    const Vec3 inSun(sunView * Vec4(Vec3(world) / world.w, 1));
    low = glm::min(low, inSun);
    high = glm::max(high, inSun);
  }
  return glm::orthoLH_NO(low.x, high.x, low.y, high.y, low.z - 60, high.z + 5) * sunView;
}

// With BARE_DRAW_SHOT=FILE.png, the back buffer of the last frame, to set beside the game's picture.
void Shoot(int width, int height) {
  const char* picture = std::getenv("BARE_DRAW_SHOT");
  if (!picture) return;
  engine::Image image(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
  // GL reads from the bottom row up.
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(image.Pixels.begin() + y * row, image.Pixels.begin() + (y + 1) * row,
                     image.Pixels.begin() + (height - 1 - y) * row);
  if (!image.SavePng(picture)) Fail(fmt::format("cannot write {}", picture));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) Fail("usage: bench_bare_draw DRAWN.json low|high FRAMES [WIDTHxHEIGHT]");
  std::ifstream file(argv[1]);
  if (!file) Fail(fmt::format("cannot read {}", argv[1]));
  const nlohmann::json drawn = nlohmann::json::parse(file);
  const bool high = std::string(argv[2]) == "high";
  const int frames = std::stoi(argv[3]);
  int width = 1280, height = 720;
  if (argc > 4 && std::sscanf(argv[4], "%dx%d", &width, &height) != 2) Fail("the size reads WIDTHxHEIGHT");

  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail(SDL_GetError());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("bare", 0, 0, width, height, SDL_WINDOW_OPENGL);
  if (!window || !SDL_GL_CreateContext(window)) Fail(SDL_GetError());
  SDL_GL_SetSwapInterval(0);

  engine::View view;
  view.ViewMatrix = MatrixOf(drawn["view"]);
  view.Projection = MatrixOf(drawn["projection"]);
  view.Eye = Vec3Of(drawn["eye"]);
  view.Pixels = {static_cast<float>(width), static_cast<float>(height)};
  view.FieldOfView = drawn["fieldOfView"];
  view.Near = drawn["near"];
  view.Far = drawn["far"];
  const Vec3 sun = glm::normalize(Vec3Of(drawn["sun"]));
  std::vector<Instance> shapes;
  for (const nlohmann::json& shape : drawn["shapes"]) {
    const nlohmann::json& c = shape["color"];
    shapes.push_back({static_cast<engine::ShapeKind>(shape["kind"].get<int>()), MatrixOf(shape["transform"]),
                      Vec3Of(shape["size"]), shape["corner"].get<float>(), Vec4(Linear(c), c[3].get<float>()),
                      shape["shadow"].get<bool>()});
  }

  Meshes meshes;
  const GLuint lit = Program(kVertex, kFragment), depth = Program(kVertex, kDepthFragment);
  const GLuint sky = Program(kSkyVertex, kSkyFragment);
  GLuint empty = 0;
  glGenVertexArrays(1, &empty);
  const int shadowSize = high ? 2048 : 1024;
  GLuint shadowMap = 0, shadowTarget = 0;
  glGenTextures(1, &shadowMap);
  glBindTexture(GL_TEXTURE_2D, shadowMap);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glGenFramebuffers(1, &shadowTarget);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowTarget);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
  // At high quality the scene is drawn multisampled and resolved into the back buffer's format, then copied there.
  GLuint sampled = 0, resolved = 0;
  if (high) {
    GLuint buffers[3];
    glGenRenderbuffers(3, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[2]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &sampled);
    glBindFramebuffer(GL_FRAMEBUFFER, sampled);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    glGenFramebuffers(1, &resolved);
    glBindFramebuffer(GL_FRAMEBUFFER, resolved);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[2]);
  }
  const Mat4 viewProjection = view.Projection * view.ViewMatrix;
  const Mat4 sunMatrix = SunMatrix(view, sun, drawn["shadowDistance"].get<float>());
  const Vec3 horizon = Linear(drawn["horizon"]), zenith = Linear(drawn["zenith"]);
  std::array<std::vector<float>, kMeshes> batches;

  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < frames; ++frame) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowTarget);
    glViewport(0, 0, shadowSize, shadowSize);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    for (const Instance& shape : shapes)
      if (shape.Shadow && engine::InView(sunMatrix, Vec3(shape.Transform[3]), Radius(shape)))
        Append(batches[MeshIndex(shape.Kind, 0, shape.Corner > 0)], shape, Vec3(shape.Color));
    glUseProgram(depth);
    glUniformMatrix4fv(glGetUniformLocation(depth, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(sunMatrix));
    meshes.Draw(batches);

    glBindFramebuffer(GL_FRAMEBUFFER, high ? sampled : 0);
    glViewport(0, 0, width, height);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(sky);
    glUniform3fv(glGetUniformLocation(sky, "uHorizon"), 1, glm::value_ptr(glm::pow(horizon, Vec3(1 / 2.2f))));
    glUniform3fv(glGetUniformLocation(sky, "uZenith"), 1, glm::value_ptr(glm::pow(zenith, Vec3(1 / 2.2f))));
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(empty);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_DEPTH_TEST);
    for (const Instance& shape : shapes) {
      const Vec3 centre(shape.Transform[3]);
      const float radius = Radius(shape);
      if (shape.Color.a <= 0 || !engine::InView(viewProjection, centre, radius)) continue;
      const int detail = engine::DetailFor(view, radius, glm::distance(centre, view.Eye));
      Append(batches[MeshIndex(shape.Kind, detail, shape.Corner > 0)], shape,
             glm::pow(Vec3(shape.Color), Vec3(1 / 2.2f)));
    }
    glUseProgram(lit);
    glUniformMatrix4fv(glGetUniformLocation(lit, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(glGetUniformLocation(lit, "uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(sunMatrix));
    glUniform3fv(glGetUniformLocation(lit, "uSun"), 1, glm::value_ptr(sun));
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glEnable(GL_CULL_FACE);
    meshes.Draw(batches);
    glDisable(GL_CULL_FACE);
    if (high) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, sampled);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
      glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (frame + 1 == frames) Shoot(width, height);
    SDL_GL_SwapWindow(window);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fmt::print("{{\"msPerFrame\": {:.3f}, \"shapes\": {}}}\n", seconds * 1000 / std::max(frames, 1), shapes.size());
  return 0;
}
