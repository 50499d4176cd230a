#pragma once

// The two widgets that the sandbox's buttons and cells are made of: a round or square button with an icon and a
// highlight ring, and an inventory cell with its rendered picture.

#include <memory>
#include <string>

#include "engine/ui/graphic.h"

namespace engine {
class Button;
class Icon;
namespace ui {
class Image;
}
}  // namespace engine

namespace sandbox {

using namespace engine;

// The inventory's tabs, the select menu's buttons and many others.
class ButtonWidget final : public Component {
 public:
  void Describe(Fields& fields) override;

  Ref<engine::Button> Button;
  Ref<ui::Image> BG;
  Ref<engine::Icon> Ico;
  // The ring of something new; off unless highlighted.
  Ref<SceneObject> HighlightedCircle;
};

// An item's own template drawn as its picture, once, while the cell is shown; the size is in pixels of the picture,
// which the cell then scales.
class ItemPicture final : public Graphic {
 public:
  ItemPicture() { _takesTouches = false; }
  void Describe(Fields& fields) override;
  // The picture is drawn the first time the cell is.
  void Draw(Painter& painter, const Rect& place, float scale) override;

  const std::string& TemplatePath() const { return _template; }
  void SetTemplate(std::string path);

 private:
  std::string _template;
  int _size = 192;
  std::shared_ptr<Texture> _picture;
  bool _drawn = false;
};

// One inventory cell.
class DragNDropWidget final : public Component {
 public:
  void Describe(Fields& fields) override;
  // The template whose picture the cell shows.
  void SetUp(std::string icon);

  Ref<ItemPicture> ImageIco() const { return _imageIco; }
  // The cell's touch surface.
  Ref<ui::Image> MainImage() const { return _mainImage; }

  // The item's unlock key, as a label.
  std::string Name;
  // Shown while the cell refuses to create.
  Ref<SceneObject> WhiteBG;
  Ref<SceneObject> HighlightCircle;
  // The badge of a locked cell, hidden on the others; its glyph is the item's locked icon, or LockGlyph.
  Ref<engine::Icon> LockIco;
  std::string LockGlyph = "lock";
  // The picture's tint on a locked cell.
  Color LockedTint;

 private:
  Ref<ItemPicture> _imageIco;
  Ref<ui::Image> _mainImage;
};

}  // namespace sandbox
