#pragma once

#include "engine/platform/window.h"
#include "engine/render/image.h"
#include "support/world_test.h"

namespace engine {

class Renderer;

// A world with an offscreen window whose GL context the renderer draws through, the same code as players see.
// The window is shared by a suite's tests and outlives each test's world, which holds the GL objects.
class DrawingTest : public WorldTest {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;

  static void SetUpTestSuite();
  static void TearDownTestSuite();

  Renderer& Drawing();
  // Draws a frame of the current scene, with the canvas empty, and reads it back.
  Image DrawFrame();
  // A pixel's colour, counting rows from the top.
  static Color Pixel(const Image& image, int x, int y);
  // Whether two colours are within `tolerance` of 255 per channel, alpha aside.
  static bool Near(Color a, Color b, float tolerance = 12);
  // #RRGGBB.
  static Color Hex(uint32_t rgb);

  static inline std::unique_ptr<Window> _window;
};

}  // namespace engine
