/*
 * Builds shader programs and meshes as objects that free their GL names when destroyed, with
 * helpers for shader variants, vertex layouts and reading pixels back. A Program compiles both
 * stages through Compile, then links them. Apart from WithDefines, which only edits text,
 * everything here needs a current GL context, the destructors included.
 */
#include "engine/render/gl_program.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"

namespace engine::gl {
namespace {

GLuint Compile(GLenum kind, std::string_view source) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.data();
  // A string_view need not end in a null, so its length is passed along with the pointer.
  const auto length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint done = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &done);
  if (!done) {
    std::string log(4096, '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteShader(shader);
    throw std::runtime_error(fmt::format("a shader does not compile: {}", log.c_str()));
  }
  return shader;
}

}  // namespace

Program::Program(std::string_view vertex, std::string_view fragment) {
  const GLuint vertexShader = Compile(GL_VERTEX_SHADER, vertex);
  const GLuint fragmentShader = Compile(GL_FRAGMENT_SHADER, fragment);
  _handle = glCreateProgram();
  glAttachShader(_handle, vertexShader);
  glAttachShader(_handle, fragmentShader);
  glLinkProgram(_handle);
  // A shader still attached is only marked for deletion here; it goes when the program does.
  glDeleteShader(vertexShader);
  glDeleteShader(fragmentShader);
  GLint done = 0;
  glGetProgramiv(_handle, GL_LINK_STATUS, &done);
  if (!done) {
    std::string log(4096, '\0');
    glGetProgramInfoLog(_handle, static_cast<GLsizei>(log.size()), nullptr, log.data());
    // The destructor does not run when a constructor throws, so the program is deleted here.
    glDeleteProgram(_handle);
    throw std::runtime_error(fmt::format("a shader program does not link: {}", log.c_str()));
  }
}

std::string WithDefines(std::string_view source, std::span<const std::string_view> names) {
  // The defines go in after the first line because GLSL ES accepts #version only at the very
  // start.
  const size_t firstLine = source.find('\n') + 1;
  std::string result(source.substr(0, firstLine));
  for (std::string_view name : names) result += fmt::format("#define {}\n", name);
  result += source.substr(firstLine);
  return result;
}

Program::~Program() { glDeleteProgram(_handle); }

Mesh::Mesh() {
  glGenVertexArrays(1, &Array);
  glGenBuffers(1, &Vertices);
  glGenBuffers(1, &Indices);
}

Mesh::~Mesh() {
  glDeleteBuffers(1, &Indices);
  glDeleteBuffers(1, &Vertices);
  glDeleteVertexArrays(1, &Array);
}

// Sizes {3, 3, 2} give a stride of 32 bytes, offsets 0, 12 and 24 past `start`, and locations
// counting up from `firstLocation`. Each pointer call captures the buffer then bound to
// GL_ARRAY_BUFFER, so bind that first. Divisor 0 steps per vertex, 1 per instance.
void FloatAttributes(std::initializer_list<int> sizes, int divisor, int firstLocation, size_t start) {
  int stride = 0;
  for (int size : sizes) stride += size * static_cast<int>(sizeof(float));
  size_t offset = start;
  GLuint location = static_cast<GLuint>(firstLocation);
  for (int size : sizes) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(location, static_cast<GLuint>(divisor));
    offset += static_cast<size_t>(size) * sizeof(float);
    ++location;
  }
}

Image ReadPixels(int width, int height) {
  Image image(width, height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
  const size_t row = static_cast<size_t>(width) * 4;
  // Swaps rows from both ends toward the middle: with a height of 5, row 0 with 4 and 1 with 3,
  // while row 2 stays.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(image.Pixels.begin() + y * row, image.Pixels.begin() + (y + 1) * row,
                     image.Pixels.begin() + (height - 1 - y) * row);
  return image;
}

}  // namespace engine::gl
