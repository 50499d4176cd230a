#pragma once

// Small helpers over GL objects, for engine/render alone.

#include <GLES3/gl3.h>

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "engine/render/image.h"

namespace engine::gl {

// A linked shader program; throws std::runtime_error with the compiler's log when a shader does not build, which
// is always our own fault.
class Program {
 public:
  Program(std::string_view vertex, std::string_view fragment);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program();

  void Use() const { glUseProgram(_handle); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(_handle, name); }
  GLuint Handle() const { return _handle; }

 private:
  GLuint _handle = 0;
};

// A shader's source with each name defined after its version line: one source, a variant for each set of names.
std::string WithDefines(std::string_view source, std::span<const std::string_view> names);

// One vertex array with its vertex and index buffers.
struct Mesh {
  GLuint Array = 0;
  GLuint Vertices = 0;
  GLuint Indices = 0;

  Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;
  ~Mesh();
};

// Float attributes laid one after another in an interleaved buffer, its first vertex `start` bytes in; call with the
// mesh's array bound.
void FloatAttributes(std::initializer_list<int> sizes, int divisor = 0, int firstLocation = 0, size_t start = 0);

// The bound read framebuffer's pixels of `width` x `height`, top row first as in pictures (GL reads bottom up).
Image ReadPixels(int width, int height);

}  // namespace engine::gl
