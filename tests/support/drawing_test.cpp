/*
 * Opens one offscreen window for a whole suite and gives its tests helpers to draw a frame, read
 * pixels back and compare colours.
 */
#include "support/drawing_test.h"

#include "engine/render/renderer.h"

namespace engine {

void DrawingTest::SetUpTestSuite() {
  WindowOptions options;
  options.Width = 1280;
  options.Height = 720;
  options.Offscreen = true;
  _window = std::make_unique<Window>(options);
}

void DrawingTest::TearDownTestSuite() { _window.reset(); }

Renderer& DrawingTest::Drawing() { return SystemOf<Renderer>(); }

Image DrawingTest::DrawFrame() {
  Renderer& renderer = Drawing();
  // The scene comes first, then an empty canvas pass, and the read-back last, so the image holds
  // the finished frame.
  renderer.DrawScene(kWidth, kHeight);
  renderer.BeginCanvas(kWidth, kHeight);
  renderer.EndCanvas();
  return renderer.Screenshot(kWidth, kHeight);
}

Color DrawingTest::Pixel(const Image& image, int x, int y) {
  const uint8_t* p = image.At(x, y);
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool DrawingTest::Near(Color a, Color b, float tolerance) {
  // Channels run from 0 to 1, so a tolerance of 12 becomes about 0.047.
  const float limit = tolerance / 255;
  return std::abs(a.R - b.R) <= limit && std::abs(a.G - b.G) <= limit && std::abs(a.B - b.B) <= limit;
}

Color DrawingTest::Hex(uint32_t rgb) {
  // For example, 0xFF8000 gives red 1, green 128 / 255, about 0.502, and blue 0.
  return {(rgb >> 16 & 0xFF) / 255.0f, (rgb >> 8 & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1};
}

}  // namespace engine
