// The bare drawing floor: our own small GL program on the window, context and software GL that the game draws with,
// drawing the frame that the game wrote (`state drawn` in a playtest script) as a careful GL programmer would draw that
// picture in one file: the sky, the sun's shadow map, every shape lit as the game lights it (sun and soft shadow,
// sky-and-ground ambient, highlight, rim, haze, tone curve and sRGB encoding), at high quality into a 4x multisampled
// ten-bit target finished by the game's closing pass, and the HUD as the picture the game wrote of it, blended over
// the tiles it covers. Every program is made for what it draws and nothing else; the scene is left unshaded under
// the HUD's opaque pixels. It shares with the game only the unit meshes and the choice of which to draw (culling and
// level of detail), so that both draw the same triangles. With --plain it draws the older, plainer floor instead: a
// sky gradient, one filtered shadow tap and a flat diffuse light, no HUD, which tells what the look itself costs.
//
// `bench/drawing` counts its instructions beside the game's under callgrind. Alone it prints how long a frame took,
// presented as the game's is; --shot writes the last frame, and --against sets it beside the game's own picture of
// the same frame and prints the largest difference in a channel and where it is.
//
//   bench_bare_draw DRAWN.json low|high FRAMES [--plain] [--size WIDTHxHEIGHT] [--shot FILE.png] [--against GAME.png]

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/shape_mesh.h"
#include "engine/render/shape_pass.h"

namespace {

using engine::Mat4;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

constexpr int kMeshes = 10;
constexpr int kSamples = 4;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_bare_draw: %s\n", what.c_str());
  std::exit(1);
}

// ---- What the game drew ----

struct Instance {
  engine::ShapeKind Kind;
  Mat4 Transform;
  Vec3 Size;
  float Corner;
  // sRGB, as content gives it.
  Vec4 Tint;
  float Emissive;
  float Gloss;
  bool Shadow;
};

struct Light {
  Vec3 SunDirection;
  Vec3 Sun, Sky, Ground, Haze;
  float HazeStart, HazeEnd, ShadowDistance, ShadowStrength;
};

struct Frame {
  engine::View View;
  Light Sunlight;
  std::vector<Instance> Shapes;
  // The HUD's pixels, premultiplied; empty when the game wrote none.
  std::optional<engine::Image> Hud;
};

Mat4 MatrixOf(const nlohmann::json& values) {
  Mat4 m;
  for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = values[i].get<float>();
  return m;
}

Vec3 Vec3Of(const nlohmann::json& values) {
  return {values[0].get<float>(), values[1].get<float>(), values[2].get<float>()};
}

Vec3 Linear(Vec3 srgb) { return glm::pow(glm::clamp(srgb, 0.0f, 1.0f), Vec3(2.2f)); }

engine::Image ReadPng(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  std::optional<engine::Image> image = engine::Image::FromPng(bytes);
  if (!image) Fail(fmt::format("{} is not a picture", file.string()));
  return std::move(*image);
}

Frame ReadFrame(const std::filesystem::path& file, Vec2 pixels) {
  std::ifstream in(file);
  if (!in) Fail(fmt::format("cannot read {}", file.string()));
  const nlohmann::json drawn = nlohmann::json::parse(in);
  Frame frame;
  engine::View& view = frame.View;
  view.ViewMatrix = MatrixOf(drawn["view"]);
  view.Projection = MatrixOf(drawn["projection"]);
  view.Eye = Vec3Of(drawn["eye"]);
  view.Pixels = pixels.x > 0 ? pixels : Vec2(drawn["pixels"][0].get<float>(), drawn["pixels"][1].get<float>());
  if (view.Pixels.x < 1 || view.Pixels.y < 1) Fail("the frame has no size");
  view.FieldOfView = drawn["fieldOfView"];
  view.Near = drawn["near"];
  view.Far = drawn["far"];
  const auto colour = [](const nlohmann::json& c) {
    return engine::Color{c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
  };
  view.Horizon = colour(drawn["horizon"]);
  view.Zenith = colour(drawn["zenith"]);
  const nlohmann::json& light = drawn["light"];
  const auto lit = [&](const char* name, const char* intensity) {
    return Linear(Vec3Of(light[name])) * (intensity ? light[intensity].get<float>() : 1.0f);
  };
  frame.Sunlight = {glm::normalize(Vec3Of(light["sunDirection"])),
                    lit("sun", "sunIntensity"),
                    lit("sky", "ambientIntensity"),
                    lit("ground", "ambientIntensity"),
                    lit("haze", nullptr),
                    light["hazeStart"],
                    light["hazeEnd"],
                    light["shadowDistance"],
                    light["shadowStrength"]};
  for (const nlohmann::json& shape : drawn["shapes"]) {
    const nlohmann::json& c = shape["color"];
    frame.Shapes.push_back({static_cast<engine::ShapeKind>(shape["kind"].get<int>()), MatrixOf(shape["transform"]),
                            Vec3Of(shape["size"]), shape["corner"].get<float>(), Vec4(Vec3Of(c), c[3].get<float>()),
                            shape["emissive"].get<float>(), shape["gloss"].get<float>(), shape["shadow"].get<bool>()});
  }
  if (drawn.contains("hud") && drawn["hud"].is_string()) {
    std::filesystem::path hud = drawn["hud"].get<std::string>();
    if (hud.is_relative() && !std::filesystem::exists(hud)) hud = file.parent_path() / hud;
    frame.Hud = ReadPng(hud);
  }
  return frame;
}

// ---- GL helpers ----

GLuint Compile(GLenum kind, const std::string& source) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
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

// A program of the two sources, each after the version line and the names given defined.
GLuint Program(const char* vertex, const char* fragment, const std::vector<const char*>& names = {}) {
  std::string head = "#version 300 es\n";
  for (const char* name : names) head += fmt::format("#define {}\n", name);
  const GLuint program = glCreateProgram();
  glAttachShader(program, Compile(GL_VERTEX_SHADER, head + vertex));
  glAttachShader(program, Compile(GL_FRAGMENT_SHADER, head + fragment));
  glLinkProgram(program);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) Fail("a program does not link");
  return program;
}

void SetMatrix(GLuint program, const char* name, const Mat4& m) {
  glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(m));
}

void SetVec3(GLuint program, const char* name, Vec3 v) { glUniform3fv(glGetUniformLocation(program, name), 1, &v.x); }

int MeshIndex(engine::ShapeKind kind, int detail, bool rounded) {
  if (kind == engine::ShapeKind::Box) return rounded ? 1 + detail : 0;
  return (kind == engine::ShapeKind::Cylinder ? 4 : 7) + detail;
}

float Radius(const Instance& shape) {
  const Mat4& m = shape.Transform;
  return glm::length(shape.Size * 0.5f *
                     Vec3(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))));
}

// The ten unit meshes, each with the instance attributes after its own three, laid out as `sizes` says.
struct Meshes {
  std::array<GLuint, kMeshes> Arrays{};
  std::array<int, kMeshes> Counts{};
  GLuint InstanceBuffer = 0;
  int InstanceFloats = 0;

  explicit Meshes(std::initializer_list<int> sizes) {
    for (int size : sizes) InstanceFloats += size;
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
      GLuint location = 3;
      size_t offset = 0;
      for (int size : sizes) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, InstanceFloats * 4, reinterpret_cast<void*>(offset));
        glVertexAttribDivisor(location++, 1);
        offset += static_cast<size_t>(size) * 4;
      }
      Counts[index] = static_cast<int>(data.Indices.size());
    }
    glBindVertexArray(0);
  }

  void Draw(std::vector<float>& batch, int index) const {
    if (batch.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * 4), batch.data(), GL_STREAM_DRAW);
    glBindVertexArray(Arrays[index]);
    glDrawElementsInstanced(GL_TRIANGLES, Counts[index], GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(batch.size() / static_cast<size_t>(InstanceFloats)));
    batch.clear();
  }

  void Draw(std::array<std::vector<float>, kMeshes>& batches) const {
    for (int index = 0; index < kMeshes; ++index) Draw(batches[index], index);
    glBindVertexArray(0);
  }
};

GLuint ShadowMap(int size) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  return texture;
}

GLuint DepthTarget(GLuint texture) {
  GLuint target = 0;
  glGenFramebuffers(1, &target);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
  return target;
}

// A multisampled target of that colour format with depth.
GLuint SampledTarget(GLenum format, int width, int height) {
  GLuint buffers[2], target = 0;
  glGenRenderbuffers(2, buffers);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, format, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &target);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
  return target;
}

// The sun's box round the shadowed part of the view, snapped to whole texels as the game's is.
Mat4 SunMatrix(const engine::View& view, Vec3 sun, float reach, int size) {
  const Mat4 slice = glm::perspectiveLH_NO(glm::radians(view.FieldOfView), view.Pixels.x / view.Pixels.y, view.Near,
                                           std::min(view.Far, reach));
  const Mat4 toWorld = glm::inverse(slice * view.ViewMatrix);
  const Mat4 sunView = glm::lookAtLH(Vec3(0), -sun, std::abs(sun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0));
  Vec3 low(1e9f), high(-1e9f);
  for (int corner = 0; corner < 8; ++corner) {
    const Vec4 world = toWorld * Vec4(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1, 1);
    const Vec3 inSun(sunView * Vec4(Vec3(world) / world.w, 1));
    low = glm::min(low, inSun);
    high = glm::max(high, inSun);
  }
  const float texel = std::max(high.x - low.x, high.y - low.y) / static_cast<float>(size);
  low = Vec3(glm::floor(Vec2(low) / texel) * texel, low.z);
  high = Vec3(Vec2(low) + texel * static_cast<float>(size), high.z);
  return glm::orthoLH_NO(low.x, high.x, low.y, high.y, low.z - 60, high.z + 5) * sunView;
}

// ---- The plain floor ----

constexpr const char* kPlainVertex = R"(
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

constexpr const char* kPlainFragment = R"(
precision mediump float;
precision mediump sampler2DShadow;
in vec3 vColor;
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
out vec4 outColor;
void main() { outColor = vec4(vColor * (0.6 + 0.4 * texture(uShadowMap, vShadow - vec3(0, 0, 0.002))), 1.0); }
)";

constexpr const char* kEmptyFragment = R"(
precision mediump float;
void main() {}
)";

// Two triangles over the screen, shaded from the horizon's colour to the zenith's.
constexpr const char* kPlainSkyVertex = R"(
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec3 vColor;
void main() {
  vec2 at = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID >> 1) * 4 - 1));
  vColor = mix(uHorizon, uZenith, clamp(at.y * 0.5 + 0.5, 0.0, 1.0));
  gl_Position = vec4(at, 1.0, 1.0);
}
)";

constexpr const char* kPlainSkyFragment = R"(
precision mediump float;
in vec3 vColor;
out vec4 outColor;
void main() { outColor = vec4(vColor, 1.0); }
)";

void AppendPlain(std::vector<float>& into, const Instance& shape, Vec3 color) {
  const float* m = glm::value_ptr(shape.Transform);
  into.insert(into.end(), m, m + 16);
  const Vec3 extent = shape.Size * 0.5f;
  const float corner = shape.Kind == engine::ShapeKind::Box ? shape.Corner : 0;
  into.insert(into.end(), {extent.x, extent.y, extent.z, corner, color.x, color.y, color.z, 1});
}

// The plainest shading that still gives this kind of picture: a sky gradient, one shadow map from the sun, and shapes
// lit by the sun and a flat ambient with one filtered tap, with 4x multisampling at high quality. No HUD.
class PlainFloor {
 public:
  PlainFloor(const Frame& frame, bool high)
      : _frame(frame),
        _high(high),
        _meshes({4, 4, 4, 4, 4, 4}),
        _lit(Program(kPlainVertex, kPlainFragment)),
        _depth(Program(kPlainVertex, kEmptyFragment)),
        _sky(Program(kPlainSkyVertex, kPlainSkyFragment)),
        _shadowSize(high ? 2048 : 1024),
        _shadowMap(ShadowMap(_shadowSize)),
        _shadowTarget(DepthTarget(_shadowMap)),
        _width(static_cast<int>(frame.View.Pixels.x)),
        _height(static_cast<int>(frame.View.Pixels.y)) {
    glGenVertexArrays(1, &_empty);
    // At high quality the scene is drawn multisampled and resolved into the back buffer's format, then copied there.
    if (high) {
      _sampled = SampledTarget(GL_RGBA8, _width, _height);
      GLuint buffer = 0;
      glGenRenderbuffers(1, &buffer);
      glBindRenderbuffer(GL_RENDERBUFFER, buffer);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _width, _height);
      glGenFramebuffers(1, &_resolved);
      glBindFramebuffer(GL_FRAMEBUFFER, _resolved);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffer);
    }
  }

  void Draw() {
    const engine::View& view = _frame.View;
    const Vec3 sun = _frame.Sunlight.SunDirection;
    const Mat4 viewProjection = view.Projection * view.ViewMatrix;
    const Mat4 sunMatrix = SunMatrix(view, sun, _frame.Sunlight.ShadowDistance, _shadowSize);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowTarget);
    glViewport(0, 0, _shadowSize, _shadowSize);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    for (const Instance& shape : _frame.Shapes)
      if (shape.Shadow && engine::InView(sunMatrix, Vec3(shape.Transform[3]), Radius(shape)))
        AppendPlain(_batches[MeshIndex(shape.Kind, 0, shape.Corner > 0)], shape, Linear(Vec3(shape.Tint)));
    glUseProgram(_depth);
    SetMatrix(_depth, "uViewProjection", sunMatrix);
    _meshes.Draw(_batches);

    glBindFramebuffer(GL_FRAMEBUFFER, _high ? _sampled : 0);
    glViewport(0, 0, _width, _height);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(_sky);
    SetVec3(_sky, "uHorizon", Vec3(_frame.View.Horizon.R, _frame.View.Horizon.G, _frame.View.Horizon.B));
    SetVec3(_sky, "uZenith", Vec3(_frame.View.Zenith.R, _frame.View.Zenith.G, _frame.View.Zenith.B));
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(_empty);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_DEPTH_TEST);
    for (const Instance& shape : _frame.Shapes) {
      const Vec3 centre(shape.Transform[3]);
      const float radius = Radius(shape);
      if (shape.Tint.a <= 0 || !engine::InView(viewProjection, centre, radius)) continue;
      const int detail = engine::DetailFor(view, radius, glm::distance(centre, view.Eye));
      AppendPlain(_batches[MeshIndex(shape.Kind, detail, shape.Corner > 0)], shape, Vec3(shape.Tint));
    }
    glUseProgram(_lit);
    SetMatrix(_lit, "uViewProjection", viewProjection);
    SetMatrix(_lit, "uShadowMatrix", sunMatrix);
    SetVec3(_lit, "uSun", sun);
    glBindTexture(GL_TEXTURE_2D, _shadowMap);
    glEnable(GL_CULL_FACE);
    _meshes.Draw(_batches);
    glDisable(GL_CULL_FACE);
    if (_high) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, _sampled);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolved);
      glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolved);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
  }

 private:
  const Frame& _frame;
  bool _high;
  Meshes _meshes;
  GLuint _lit, _depth, _sky;
  int _shadowSize;
  GLuint _shadowMap, _shadowTarget;
  int _width, _height;
  GLuint _empty = 0, _sampled = 0, _resolved = 0;
  std::array<std::vector<float>, kMeshes> _batches;
};

// ---- The game's picture ----

// A unit mesh vertex placed for its instance: the model matrix, its normal matrix (scale and the cylinder's stretch
// already taken out) and the half size less the corner radius, with the radius.
constexpr const char* kVertex = R"(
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
flat out vec4 vColor;
flat out vec2 vMaterial;
out vec3 vShadow;
void main() {
  vec4 world = mat4(iColumn0, iColumn1, iColumn2, iColumn3) * vec4(aPosition * iShape.xyz + aRound * iShape.w, 1.0);
  gl_Position = uViewProjection * world;
#ifndef DEPTH
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
  vWorld = world.xyz;
  vNormal = n;
  vColor = iColor;
  vMaterial = iMaterial;
#ifdef SHADOWS
  // Pushed out along the normal, which keeps the surface from shadowing itself.
  vShadow = (uShadowMatrix * vec4(world.xyz + n * 0.04, 1.0)).xyz * 0.5 + 0.5;
#endif
#endif
}
)";

// The sun's light is `max(n.l, 0)`, dimmed by the shadow's strength where the shadow map says so: nine filtered taps
// in a 3x3 box one texel apart, done as four taps placed and weighted to give the same sum. Past the map's square or
// its far end it is full sun. Then sky-and-ground ambient, the highlight for glossy shapes, the rim, glow, haze, and
// at low quality the tone curve and sRGB encoding.
constexpr const char* kFragment = R"(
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
void main() {
  vec3 n = normalize(vNormal);
  vec3 away = uEye - vWorld;
  float distance = length(away);
  vec3 toEye = away / distance;
  float sun = max(dot(n, uSunDirection), 0.0);
#ifdef SHADOWS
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
  vec3 albedo = vColor.rgb;
  vec3 lit = albedo * (mix(uGround, uSky, n.y * 0.5 + 0.5) + uSun * sun);
#ifdef GLOSS
  float gloss = vMaterial.y;
  lit += uSun * (pow(max(dot(n, normalize(uSunDirection + toEye)), 0.0), mix(12.0, 90.0, gloss)) * gloss * 0.5 * sun);
#endif
  float edge = 1.0 - max(dot(n, toEye), 0.0);
  lit += uSky * (edge * edge * edge * 0.18);
  float glow = vMaterial.x;
  vec3 color = mix(lit, albedo, clamp(glow, 0.0, 1.0)) + albedo * max(glow - 1.0, 0.0);
  color = mix(color, uHaze, smoothstep(uHazeRange.x, uHazeRange.y, distance));
#ifdef ENCODE
  color = min(color, 0.8) + 0.2 * (1.0 - exp(-max(color - 0.8, 0.0) / 0.2));
  color = pow(clamp(color, 0.0, 1.0), vec3(1.0 / 2.2));
#endif
  outColor = vec4(color * vColor.a, vColor.a);
}
)";

// A triangle over the screen at the far plane, with the view's ray through each of its corners: the sky's colour goes
// by how far the ray through a pixel climbs.
constexpr const char* kSkyVertex = R"(
uniform vec3 uRays[3];
out vec3 vRay;
void main() {
  vRay = uRays[gl_VertexID];
  gl_Position = vec4(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID >> 1) * 4 - 1), 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
precision highp float;
in vec3 vRay;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 outColor;
void main() {
  vec3 color = mix(uHorizon, uZenith, smoothstep(-0.02, 0.45, vRay.y * inversesqrt(dot(vRay, vRay))));
#ifdef ENCODE
  color = min(color, 0.8) + 0.2 * (1.0 - exp(-max(color - 0.8, 0.0) / 0.2));
  color = pow(clamp(color, 0.0, 1.0), vec3(1.0 / 2.2));
#endif
  outColor = vec4(color, 1.0);
}
)";

// The high quality frame's close, pixel for pixel from the resolved scene: the tone curve, a touch of saturation, a
// gentle vignette and sRGB encoding.
constexpr const char* kPostVertex = R"(
out vec2 vNdc;
void main() {
  vNdc = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID >> 1) * 4 - 1));
  gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

constexpr const char* kPostFragment = R"(
precision highp float;
in vec2 vNdc;
uniform sampler2D uScene;
out vec4 outColor;
void main() {
  vec3 color = texelFetch(uScene, ivec2(gl_FragCoord.xy), 0).rgb;
  color = min(color, 0.8) + 0.2 * (1.0 - exp(-max(color - 0.8, 0.0) / 0.2));
  float grey = dot(color, vec3(0.2126, 0.7152, 0.0722));
  color = max(mix(vec3(grey), color, 1.08), 0.0);
  vec2 fromCentre = vNdc * vec2(0.9, 1.0);
  color *= 1.0 - 0.14 * smoothstep(0.6, 1.5, dot(fromCentre, fromCentre));
  outColor = vec4(pow(clamp(color, 0.0, 1.0), vec3(1.0 / 2.2)), 1.0);
}
)";

// Rectangles in pixels from the bottom left, two triangles each: the HUD's picture over them, or, without colour, the
// nearest depth where the HUD will cover every pixel.
constexpr const char* kRectVertex = R"(
layout(location = 0) in vec2 aPixel;
uniform vec2 uPixels;
void main() { gl_Position = vec4(aPixel / uPixels * 2.0 - 1.0, -1.0, 1.0); }
)";

constexpr const char* kHudFragment = R"(
precision mediump float;
uniform mediump sampler2D uHud;
out vec4 outColor;
void main() { outColor = texelFetch(uHud, ivec2(gl_FragCoord.xy), 0); }
)";

struct Rect {
  int X0, Y0, X1, Y1;
};

// Rectangles, from the bottom left, that cover every pixel for which `keep` holds and no other, found as runs along
// each row and joined up the rows where a run repeats; runs shorter than `shortest` are left out.
template <typename Keep>
std::vector<Rect> Cover(int width, int height, int shortest, Keep keep) {
  std::vector<Rect> done, open;
  for (int y = 0; y <= height; ++y) {
    std::vector<Rect> runs;
    for (int x = 0; y < height && x < width;) {
      if (!keep(x, y)) {
        ++x;
        continue;
      }
      const int from = x;
      while (x < width && keep(x, y)) ++x;
      if (x - from >= shortest) runs.push_back({from, y, x, y + 1});
    }
    std::vector<Rect> still;
    for (Rect& rect : open) {
      const auto same = std::find_if(runs.begin(), runs.end(),
                                     [&](const Rect& r) { return r.X0 == rect.X0 && r.X1 == rect.X1 && r.Y0 == y; });
      if (same == runs.end()) {
        done.push_back(rect);
        continue;
      }
      rect.Y1 = y + 1;
      same->Y0 = -1;
      still.push_back(rect);
    }
    for (const Rect& run : runs)
      if (run.Y0 == y) still.push_back(run);
    open = std::move(still);
  }
  return done;
}

// Two triangles a rectangle, in a vertex array of its own.
struct Rects {
  GLuint Array = 0;
  GLsizei Vertices = 0;

  explicit Rects(const std::vector<Rect>& rects) {
    std::vector<float> corners;
    for (const Rect& r : rects) {
      const float x0 = static_cast<float>(r.X0), y0 = static_cast<float>(r.Y0);
      const float x1 = static_cast<float>(r.X1), y1 = static_cast<float>(r.Y1);
      corners.insert(corners.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
    }
    Vertices = static_cast<GLsizei>(corners.size() / 2);
    GLuint buffer = 0;
    glGenVertexArrays(1, &Array);
    glGenBuffers(1, &buffer);
    glBindVertexArray(Array);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * 4), corners.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    glBindVertexArray(0);
  }

  void Draw() const {
    if (Vertices == 0) return;
    glBindVertexArray(Array);
    glDrawArrays(GL_TRIANGLES, 0, Vertices);
    glBindVertexArray(0);
  }
};

constexpr int kHudTile = 16;
// An opaque run of the HUD shorter than this is not worth a rectangle of the mask.
constexpr int kShortestMask = 8;

// The game's picture: the same passes, state and order as the game's renderer gives it, each program made for what it
// draws.
class LookFloor {
 public:
  LookFloor(const Frame& frame, bool high)
      : _frame(frame),
        _high(high),
        _meshes({4, 4, 4, 4, 3, 3, 3, 4, 4, 2}),
        _depth(Program(kVertex, kEmptyFragment, {"DEPTH"})),
        _sky(high ? Program(kSkyVertex, kSkyFragment) : Program(kSkyVertex, kSkyFragment, {"ENCODE"})),
        _rects(Program(kRectVertex, kEmptyFragment)),
        _shadowSize(high ? 2048 : 1024),
        _shadowMap(ShadowMap(_shadowSize)),
        _shadowTarget(DepthTarget(_shadowMap)),
        _width(static_cast<int>(frame.View.Pixels.x)),
        _height(static_cast<int>(frame.View.Pixels.y)) {
    // As the groups go: by whether the shadow map reaches them, then by gloss.
    for (int group = 0; group < 4; ++group) {
      std::vector<const char*> names;
      if (group < 2) names.push_back("SHADOWS");
      if (group % 2) names.push_back("GLOSS");
      if (!high) names.push_back("ENCODE");
      _lit[static_cast<size_t>(group)] = Program(kVertex, kFragment, names);
    }
    if (high) {
      _sampled = SampledTarget(GL_RGB10_A2, _width, _height);
      glGenTextures(1, &_resolvedTexture);
      glBindTexture(GL_TEXTURE_2D, _resolvedTexture);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB10_A2, _width, _height, 0, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glGenFramebuffers(1, &_resolved);
      glBindFramebuffer(GL_FRAMEBUFFER, _resolved);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _resolvedTexture, 0);
      _post = Program(kPostVertex, kPostFragment);
    }
    glGenVertexArrays(1, &_empty);
    if (frame.Hud) PrepareHud(*frame.Hud);
  }

  void Draw() {
    const engine::View& view = _frame.View;
    const Light& light = _frame.Sunlight;
    const Mat4 viewProjection = view.Projection * view.ViewMatrix;
    const Mat4 sunMatrix = SunMatrix(view, light.SunDirection, light.ShadowDistance, _shadowSize);
    DrawShadowMap(sunMatrix);

    glBindFramebuffer(GL_FRAMEBUFFER, _high ? _sampled : 0);
    glViewport(0, 0, _width, _height);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    MaskHud();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);

    // Opaque shapes near to far, so that what nearer ones hide fails the depth test before it is shaded; those the
    // shadow map reaches first. Clear ones after the sky, far to near.
    _solid.clear();
    _clear.clear();
    for (const Instance& shape : _frame.Shapes) {
      const Vec3 centre(shape.Transform[3]);
      const float radius = Radius(shape);
      if (shape.Tint.a <= 0 || !engine::InView(viewProjection, centre, radius)) continue;
      const float distance = glm::distance(centre, view.Eye);
      const int mesh = MeshIndex(shape.Kind, engine::DetailFor(view, radius, distance), shape.Corner > 0);
      (shape.Tint.a < 1 ? _clear : _solid).push_back({distance, mesh, &shape});
    }
    std::stable_sort(_solid.begin(), _solid.end(), [](const Sorted& a, const Sorted& b) { return a.Depth < b.Depth; });
    for (const Sorted& solid : _solid) {
      const Instance& shape = *solid.Shape;
      const bool far = !ShadowReaches(sunMatrix, Vec3(shape.Transform[3]), Radius(shape) + 0.05f);
      AppendLook(_groups[(far ? 2 : 0) + (shape.Gloss > 0 ? 1 : 0)][solid.Mesh], shape);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _shadowMap);
    for (size_t group = 0; group < _lit.size(); ++group) {
      SetLight(_lit[group], viewProjection, sunMatrix);
      _meshes.Draw(_groups[group]);
    }
    DrawSky(viewProjection);
    if (!_clear.empty()) DrawClear(viewProjection, sunMatrix);
    glDisable(GL_CULL_FACE);

    if (_high) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, _sampled);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolved);
      glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glClear(GL_DEPTH_BUFFER_BIT);
      MaskHud();
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      glDepthMask(GL_FALSE);
      glUseProgram(_post);
      glBindTexture(GL_TEXTURE_2D, _resolvedTexture);
      glBindVertexArray(_empty);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      glDepthMask(GL_TRUE);
    }
    glDisable(GL_DEPTH_TEST);
    if (_hud) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glUseProgram(_hudProgram);
      glUniform2f(glGetUniformLocation(_hudProgram, "uPixels"), static_cast<float>(_width),
                  static_cast<float>(_height));
      glBindTexture(GL_TEXTURE_2D, _hudTexture);
      _hud->Draw();
      glDisable(GL_BLEND);
    }
  }

 private:
  struct Sorted {
    float Depth;
    int Mesh;
    const Instance* Shape;
  };

  // Whether a sphere can fall within the shadow map's square and before its far end, read off the rows of the sun's
  // orthographic matrix.
  static bool ShadowReaches(const Mat4& sun, Vec3 centre, float radius) {
    const Vec4 at = sun * Vec4(centre, 1);
    const auto reach = [&](int row) { return radius * glm::length(Vec3(sun[0][row], sun[1][row], sun[2][row])); };
    return std::abs(at.x) <= 1 + reach(0) && std::abs(at.y) <= 1 + reach(1) && at.z <= 1 + reach(2);
  }

  static void AppendLook(std::vector<float>& into, const Instance& shape) {
    const Mat4& m = shape.Transform;
    const float* columns = glm::value_ptr(m);
    into.insert(into.end(), columns, columns + 16);
    const Vec3 extent = shape.Size * 0.5f;
    const bool box = shape.Kind == engine::ShapeKind::Box;
    const Vec3 scale2(glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                      glm::dot(Vec3(m[2]), Vec3(m[2])));
    // A unit cylinder's normal is stretched with its radii before the model turns it.
    const Vec3 stretch = box ? Vec3(1) : 1.0f / glm::max(extent, Vec3(1e-4f));
    const Vec3 along = stretch / glm::max(scale2, Vec3(1e-8f));
    const glm::mat3 normal = glm::mat3(m) * glm::mat3(Vec3(along.x, 0, 0), Vec3(0, along.y, 0), Vec3(0, 0, along.z));
    for (int column = 0; column < 3; ++column)
      into.insert(into.end(), {normal[column].x, normal[column].y, normal[column].z});
    const float radius = std::min(box ? shape.Corner : 0.0f, std::min(extent.x, std::min(extent.y, extent.z)));
    const Vec3 color = Linear(Vec3(shape.Tint));
    into.insert(into.end(), {extent.x - radius, extent.y - radius, extent.z - radius, radius, color.x, color.y, color.z,
                             shape.Tint.a, shape.Emissive, shape.Gloss});
  }

  void SetLight(GLuint program, const Mat4& viewProjection, const Mat4& sunMatrix) const {
    const Light& light = _frame.Sunlight;
    glUseProgram(program);
    SetMatrix(program, "uViewProjection", viewProjection);
    SetMatrix(program, "uShadowMatrix", sunMatrix);
    SetVec3(program, "uEye", _frame.View.Eye);
    SetVec3(program, "uSunDirection", light.SunDirection);
    SetVec3(program, "uSun", light.Sun);
    SetVec3(program, "uSky", light.Sky);
    SetVec3(program, "uGround", light.Ground);
    SetVec3(program, "uHaze", light.Haze);
    glUniform2f(glGetUniformLocation(program, "uHazeRange"), light.HazeStart, light.HazeEnd);
    glUniform1f(glGetUniformLocation(program, "uShadowStrength"), light.ShadowStrength);
    glUniform1f(glGetUniformLocation(program, "uShadowSize"), static_cast<float>(_shadowSize));
  }

  void DrawShadowMap(const Mat4& sunMatrix) {
    for (const Instance& shape : _frame.Shapes)
      if (shape.Shadow && shape.Tint.a >= 0.5f && engine::InView(sunMatrix, Vec3(shape.Transform[3]), Radius(shape)))
        AppendLook(_groups[0][MeshIndex(shape.Kind, 0, shape.Corner > 0)], shape);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowTarget);
    glViewport(0, 0, _shadowSize, _shadowSize);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(_depth);
    SetMatrix(_depth, "uViewProjection", sunMatrix);
    _meshes.Draw(_groups[0]);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  void DrawSky(const Mat4& viewProjection) {
    if (_frame.View.Horizon.A <= 0) return;
    const Mat4 toWorld = glm::inverse(viewProjection);
    const auto at = [&](float x, float y, float z) {
      const Vec4 p = toWorld * Vec4(x, y, z, 1);
      return Vec3(p) / p.w;
    };
    const Vec2 corners[3] = {{-1, -1}, {3, -1}, {-1, 3}};
    std::array<Vec3, 3> rays;
    for (int i = 0; i < 3; ++i) rays[i] = at(corners[i].x, corners[i].y, 1) - at(corners[i].x, corners[i].y, -1);
    glUseProgram(_sky);
    glUniform3fv(glGetUniformLocation(_sky, "uRays"), 3, &rays[0].x);
    const engine::Color h = _frame.View.Horizon, z = _frame.View.Zenith;
    SetVec3(_sky, "uHorizon", Linear(Vec3(h.R, h.G, h.B)));
    SetVec3(_sky, "uZenith", Linear(Vec3(z.R, z.G, z.B)));
    // At the far plane, behind the opaque shapes: only the pixels that show sky are shaded.
    glDepthMask(GL_FALSE);
    glBindVertexArray(_empty);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
  }

  // Clear shapes far to near, each run of one mesh in one call, lit as glossy shapes the shadow map reaches.
  void DrawClear(const Mat4& viewProjection, const Mat4& sunMatrix) {
    std::stable_sort(_clear.begin(), _clear.end(), [](const Sorted& a, const Sorted& b) { return a.Depth > b.Depth; });
    SetLight(_lit[1], viewProjection, sunMatrix);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (size_t i = 0; i < _clear.size(); ++i) {
      AppendLook(_run, *_clear[i].Shape);
      if (i + 1 == _clear.size() || _clear[i + 1].Mesh != _clear[i].Mesh) _meshes.Draw(_run, _clear[i].Mesh);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  // The HUD as one texture, rows from the bottom as GL keeps them; the tiles it touches, joined along their rows; and
  // the mask of every pixel it covers whole.
  void PrepareHud(const engine::Image& hud) {
    if (hud.Width != _width || hud.Height != _height)
      Fail(fmt::format("the HUD is {}x{}, the frame {}x{}", hud.Width, hud.Height, _width, _height));
    const auto alpha = [&](int x, int y) { return hud.At(x, _height - 1 - y)[3]; };
    std::vector<uint8_t> rows(hud.Pixels.size());
    const size_t row = static_cast<size_t>(_width) * 4;
    for (int y = 0; y < _height; ++y)
      std::copy_n(hud.Pixels.begin() + static_cast<ptrdiff_t>((_height - 1 - y) * row), row,
                  rows.begin() + static_cast<ptrdiff_t>(y * row));
    glGenTextures(1, &_hudTexture);
    glBindTexture(GL_TEXTURE_2D, _hudTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    const int across = (_width + kHudTile - 1) / kHudTile, down = (_height + kHudTile - 1) / kHudTile;
    std::vector<bool> touched(static_cast<size_t>(across * down));
    for (int y = 0; y < _height; ++y)
      for (int x = 0; x < _width; ++x)
        if (alpha(x, y) > 0) touched[static_cast<size_t>(y / kHudTile * across + x / kHudTile)] = true;
    std::vector<Rect> tiles =
        Cover(across, down, 1, [&](int x, int y) { return touched[static_cast<size_t>(y * across + x)]; });
    for (Rect& tile : tiles)
      tile = {tile.X0 * kHudTile, tile.Y0 * kHudTile, std::min(tile.X1 * kHudTile, _width),
              std::min(tile.Y1 * kHudTile, _height)};
    _hud.emplace(tiles);
    _mask.emplace(Cover(_width, _height, kShortestMask, [&](int x, int y) { return alpha(x, y) == 255; }));
    _hudProgram = Program(kRectVertex, kHudFragment);
    glUseProgram(_hudProgram);
    glUniform1i(glGetUniformLocation(_hudProgram, "uHud"), 0);
  }

  // The nearest depth where the HUD covers every pixel, so that nothing is shaded there.
  void MaskHud() const {
    if (!_mask) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glUseProgram(_rects);
    glUniform2f(glGetUniformLocation(_rects, "uPixels"), static_cast<float>(_width), static_cast<float>(_height));
    _mask->Draw();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }

  const Frame& _frame;
  bool _high;
  Meshes _meshes;
  std::array<GLuint, 4> _lit{};
  GLuint _depth, _sky, _rects, _post = 0, _hudProgram = 0;
  int _shadowSize;
  GLuint _shadowMap, _shadowTarget;
  int _width, _height;
  GLuint _empty = 0, _sampled = 0, _resolved = 0, _resolvedTexture = 0, _hudTexture = 0;
  std::optional<Rects> _hud, _mask;
  std::vector<Sorted> _solid, _clear;
  // The lit groups' batches, by mesh: shadowed matt, shadowed glossy, matt, glossy.
  std::array<std::array<std::vector<float>, kMeshes>, 4> _groups;
  std::vector<float> _run;
};

// ---- The program ----

// The back buffer of the last frame, rows from the top.
engine::Image Picture(int width, int height) {
  engine::Image image(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(image.Pixels.begin() + static_cast<ptrdiff_t>(y * row),
                     image.Pixels.begin() + static_cast<ptrdiff_t>((y + 1) * row),
                     image.Pixels.begin() + static_cast<ptrdiff_t>((height - 1 - y) * row));
  for (size_t i = 3; i < image.Pixels.size(); i += 4) image.Pixels[i] = 255;
  return image;
}

// The largest difference in a colour channel between the two pictures and the first pixel that has it, and how many
// pixels differ by more than 2 and by more than 16.
std::string Compare(const engine::Image& ours, const engine::Image& game) {
  if (ours.Width != game.Width || ours.Height != game.Height) Fail("the pictures differ in size");
  int largest = 0, atX = 0, atY = 0, over2 = 0, over16 = 0;
  for (int y = 0; y < ours.Height; ++y)
    for (int x = 0; x < ours.Width; ++x) {
      int most = 0;
      for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(ours.At(x, y)[c] - game.At(x, y)[c]));
      over2 += most > 2;
      over16 += most > 16;
      if (most > largest) {
        largest = most;
        atX = x;
        atY = y;
      }
    }
  return fmt::format(", \"largestDifference\": {}, \"at\": [{}, {}], \"over2\": {}, \"over16\": {}", largest, atX, atY,
                     over2, over16);
}

}  // namespace

int main(int argc, char** argv) {
  constexpr const char* kUsage =
      "usage: bench_bare_draw DRAWN.json low|high FRAMES [--plain] [--size WIDTHxHEIGHT] [--shot FILE.png] "
      "[--against GAME.png]";
  if (argc < 4) Fail(kUsage);
  const std::string quality = argv[2];
  if (quality != "low" && quality != "high") Fail(kUsage);
  const bool high = quality == "high";
  const int frames = std::stoi(argv[3]);
  bool plain = false;
  Vec2 size(0);
  std::string shot, against;
  for (int i = 4; i < argc; ++i) {
    const std::string flag = argv[i];
    const bool valued = i + 1 < argc;
    if (flag == "--plain") {
      plain = true;
    } else if (flag == "--size" && valued) {
      int width = 0, height = 0;
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
        Fail("the size reads WIDTHxHEIGHT");
      size = {static_cast<float>(width), static_cast<float>(height)};
    } else if (flag == "--shot" && valued) {
      shot = argv[++i];
    } else if (flag == "--against" && valued) {
      against = argv[++i];
    } else {
      Fail(kUsage);
    }
  }
  const Frame frame = ReadFrame(argv[1], size);
  const int width = static_cast<int>(frame.View.Pixels.x), height = static_cast<int>(frame.View.Pixels.y);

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

  std::optional<PlainFloor> plainFloor;
  std::optional<LookFloor> lookFloor;
  if (plain)
    plainFloor.emplace(frame, high);
  else
    lookFloor.emplace(frame, high);
  std::string compared;
  const auto start = std::chrono::steady_clock::now();
  for (int at = 0; at < frames; ++at) {
    if (plain)
      plainFloor->Draw();
    else
      lookFloor->Draw();
    if (at + 1 == frames && (!shot.empty() || !against.empty())) {
      const engine::Image picture = Picture(width, height);
      if (!shot.empty() && !picture.SavePng(shot)) Fail(fmt::format("cannot write {}", shot));
      if (!against.empty()) compared = Compare(picture, ReadPng(against));
    }
    SDL_GL_SwapWindow(window);
  }
  // The software GL draws a frame or two behind the program: the time and the count include the last of them.
  glFinish();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fmt::print("{{\"msPerFrame\": {:.3f}, \"shapes\": {}{}}}\n", seconds * 1000 / std::max(frames, 1),
             frame.Shapes.size(), compared);
  return 0;
}
