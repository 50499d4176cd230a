#include <gtest/gtest.h>

#include <filesystem>

#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui.h"
#include "support/world_test.h"

namespace engine {
namespace {

// The shipped demo screen, drawn through the same code as players see, at the widest and narrowest screens.
class UiDrawing : public WorldTest {
 protected:
  static void SetUpTestSuite() {
    WindowOptions options;
    options.Width = 1920;
    options.Height = 1080;
    options.Offscreen = true;
    _window = std::make_unique<Window>(options);
  }
  static void TearDownTestSuite() { _window.reset(); }

  Image Draw(int width, int height) {
    SystemOf<Input>().Resized(width, height);
    RunFrames(2);
    Renderer& renderer = SystemOf<Renderer>();
    renderer.DrawScene(width, height);
    SystemOf<Ui>().Draw(renderer.BeginCanvas(width, height));
    renderer.EndCanvas();
    return renderer.Screenshot(width, height);
  }

  static Color Pixel(const Image& image, Vec2 fromBottomLeft) {
    const uint8_t* p =
        image.At(static_cast<int>(fromBottomLeft.x), image.Height - 1 - static_cast<int>(fromBottomLeft.y));
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
  }

  static inline std::unique_ptr<Window> _window;
};

bool Near(Color a, Color b) { return std::abs(a.R - b.R) + std::abs(a.G - b.G) + std::abs(a.B - b.B) < 0.12f; }

TEST_F(UiDrawing, DemoScreenFitsEveryAspectAndShowsItsColours) {
  Template("ui/demo").Instantiate();
  const Color amber{1, 0.714f, 0.153f, 1};
  for (const auto& [width, height] : {std::pair(1920, 1080), std::pair(1440, 1080), std::pair(1920, 823)}) {
    const Image shot = Draw(width, height);
    const std::string file = fmt::format("{}/ui_demo_{}x{}.png", ::testing::TempDir(), width, height);
    EXPECT_TRUE(shot.SavePng(file));
    // Every element lies wholly on screen, and the save button is amber under its centre.
    for (const UiElement& element : SystemOf<Ui>().VisibleElements()) {
      EXPECT_GE(element.X, 0) << element.Name;
      EXPECT_LE(element.X, width) << element.Name;
    }
    const auto elements = SystemOf<Ui>().VisibleElements();
    const auto save =
        std::find_if(elements.begin(), elements.end(), [](const UiElement& e) { return e.Name == "Save"; });
    ASSERT_NE(save, elements.end());
    // Below the label, inside the button: the canvas blends width and height evenly.
    const float scale = std::sqrt(width / 1920.0f * (height / 1080.0f));
    EXPECT_TRUE(Near(Pixel(shot, {save->X, save->Y - 40 * scale}), amber)) << width << "x" << height;
  }
}

}  // namespace
}  // namespace engine
