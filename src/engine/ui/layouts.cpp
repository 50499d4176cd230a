/*
 * Computes where a row, a grid or a circle puts its children and writes that into their boxes.
 * Each Arrange collects the active children that have a RectBox, works in canvas units from the
 * parent's top left with y down, and places them through PutAt. With _fitContent, a row or grid
 * first resizes its own box and places it again, because the positions that follow depend on the
 * new size.
 */
#include "engine/ui/layouts.h"

#include <cmath>

#include "engine/content/fields.h"
#include "engine/ui/rect_box.h"

namespace engine {
namespace {

REGISTER_TYPE(RowLayout);
REGISTER_TYPE(GridLayout);
REGISTER_TYPE(RadialLayout);

// The part of the leftover space that goes before the content: none, half or all of it.
float Share(LayoutAlign align) { return align == LayoutAlign::Start ? 0 : align == LayoutAlign::Centre ? 0.5f : 1; }

std::vector<RectBox*> Laid(const RectBox& box) {
  std::vector<RectBox*> children;
  for (SceneObject* child : box.Self().Children()) {
    if (!child->IsActiveSelf()) continue;
    if (const Ref<RectBox> childBox = child->Get<RectBox>()) children.push_back(childBox.Get());
  }
  return children;
}

// Puts a child's centre at `centre`, in units from the parent's top left (x right, y down).
void PutAt(RectBox& child, Vec2 centre, Vec2 size) {
  // Both anchors on one point make the box's size its whole size, whatever the parent measures.
  // Anchors the child had before are overwritten.
  child.SetAnchors({0, 1}, {0, 1});
  child.SetPivot({0.5f, 0.5f});
  // Offsets count y upward, so the downward distance is negated.
  child.SetOffset({centre.x, -centre.y});
  child.SetSize(size);
}

}  // namespace

void RowLayout::Describe(Fields& fields) {
  FIELD(_vertical);
  FIELD(_spacing);
  FIELD(_padding);
  FIELD(_align);
  FIELD(_alignAcross);
  FIELD(_stretchAcross);
  FIELD(_fitContent);
}

void RowLayout::Arrange(RectBox& box) {
  const std::vector<RectBox*> children = Laid(box);
  const int along = _vertical ? 1 : 0;
  const int across = 1 - along;
  // Padding is stored left, right, top, bottom, so x and z open the two axes and y and w close
  // them.
  const Vec2 padStart{_padding.x, _padding.z};
  const Vec2 padEnd{_padding.y, _padding.w};
  float total = 0;
  for (const RectBox* child : children) total += child->Size()[along];
  // The count is unsigned: without the floor of 1, an empty row would wrap round to a huge number
  // of gaps.
  total += _spacing * static_cast<float>(std::max<size_t>(children.size(), 1) - 1);
  if (_fitContent) {
    Vec2 size = box.Size();
    size[along] = total + padStart[along] + padEnd[along];
    box.SetSize(size);
    box.Replace();
  }
  const Vec2 inner = box.UnitSize() - padStart - padEnd;
  // With 400 units inside and 300 of content, a centred row starts 50 past the padding. Content
  // that is too long makes this negative and spills over both ends evenly.
  float at = padStart[along] + (inner[along] - total) * Share(_align);
  for (RectBox* child : children) {
    Vec2 size = child->Size();
    if (_stretchAcross) size[across] = inner[across];
    Vec2 centre;
    centre[along] = at + size[along] / 2;
    centre[across] = padStart[across] + (inner[across] - size[across]) * Share(_alignAcross) + size[across] / 2;
    PutAt(*child, centre, size);
    at += size[along] + _spacing;
  }
}

void GridLayout::Describe(Fields& fields) {
  FIELD(_cellSize);
  FIELD(_spacing);
  FIELD(_padding);
  FIELD(_columns);
  FIELD(_align);
  FIELD(_fitContent);
  fields.Check(_cellSize.x > 0 && _cellSize.y > 0, "a grid's cells need a size");
  fields.Check(_columns >= 0, "_columns cannot be negative");
}

void GridLayout::Arrange(RectBox& box) {
  const std::vector<RectBox*> children = Laid(box);
  const float innerWidth = box.UnitSize().x - _padding.x - _padding.y;
  const int columns =
      _columns > 0 ? _columns : std::max(1, static_cast<int>((innerWidth + _spacing.x) / (_cellSize.x + _spacing.x)));
  // Rounds up: 9 children in 4 columns need 12 / 4 = 3 rows.
  const int rows = (static_cast<int>(children.size()) + columns - 1) / columns;
  if (_fitContent) {
    box.SetSize({box.Size().x, _padding.z + _padding.w + rows * _cellSize.y + std::max(rows - 1, 0) * _spacing.y});
    box.Replace();
  }
  const float used = columns * _cellSize.x + (columns - 1) * _spacing.x;
  const float left = _padding.x + (innerWidth - used) * Share(_align);
  for (size_t i = 0; i < children.size(); ++i) {
    const auto column = static_cast<float>(static_cast<int>(i) % columns);
    const auto row = static_cast<float>(static_cast<int>(i) / columns);
    const Vec2 corner{left + column * (_cellSize.x + _spacing.x), _padding.z + row * (_cellSize.y + _spacing.y)};
    PutAt(*children[i], corner + _cellSize / 2.0f, _cellSize);
  }
}

void RadialLayout::Describe(Fields& fields) {
  FIELD(_radius);
  FIELD(_startAngle);
  FIELD(_spread);
  FIELD(_step);
}

void RadialLayout::Arrange(RectBox& box) {
  const std::vector<RectBox*> children = Laid(box);
  const size_t count = children.size();
  // A full circle shares the turn out evenly and an arc puts the first and last child at its ends; with a step of its
  // own, a few children gather in the middle of the arc instead.
  float step = _step;
  // A spread of 360 over 4 children steps by 90, since a fifth place would fall on the first; 120
  // over 3 steps by 60. A single child has no step and sits at the start angle.
  if (step == 0 && count >= 2) step = std::abs(_spread) >= 360 ? _spread / count : _spread / (count - 1);
  const float first =
      _step != 0 && count > 0 ? _startAngle + (_spread - _step * static_cast<float>(count - 1)) / 2 : _startAngle;
  const Vec2 middle = box.UnitSize() / 2.0f;
  for (size_t i = 0; i < count; ++i) {
    const float angle = Radians(first + step * static_cast<float>(i));
    // Angle 0 points up, which is negative y here.
    const Vec2 centre = middle + Vec2(std::sin(angle), -std::cos(angle)) * _radius;
    PutAt(*children[i], centre, children[i]->Size());
  }
}

}  // namespace engine
