#pragma once

// The world's UI: its canvases, laid out once a frame in the presentation phase, drawn by the application after the
// scene, and asked by the input system what a finger lands on.

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {

class Canvas;
class Painter;
class SceneObject;
struct Rect;

// One element as the script tool sees it.
struct UiElement {
  std::string Name;
  // The centre of its visible part, in pixels from the bottom left.
  float X = 0;
  float Y = 0;
  // Empty unless it shows text.
  std::string Text;
};

// SystemOf<Ui>().
class Ui final : public Object {
 public:
  Ui();

  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);

  // Places every box for the current screen; runs by itself in the presentation phase.
  void LayOut();
  void Draw(Painter& painter);
  // The topmost object with a graphic that takes touches at that point (pixels from the bottom left), or none.
  Ref<SceneObject> Pick(Vec2 point) const;
  // Every active element with a graphic that shows on screen, in draw order, topmost last.
  std::vector<UiElement> VisibleElements() const;

 private:
  std::vector<Canvas*> Sorted() const;

  std::vector<Ref<Canvas>> _canvases;
};

}  // namespace engine
