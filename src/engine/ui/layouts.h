#pragma once

// Components that place their object's children: in a row or column, in a grid, or on a circle. They set the
// children's boxes in each layout pass, before the children are placed; inactive children are skipped.

#include "engine/scene/component.h"

namespace engine {

class RectBox;

class ILayoutGroup : public Interface {
 public:
  // `box` is the object's own, already placed.
  virtual void Arrange(RectBox& box) = 0;
};

enum class LayoutAlign { Start, Centre, End };

// Left to right, or top to bottom when vertical.
class RowLayout final : public Component, public ILayoutGroup {
 public:
  void Describe(Fields& fields) override;
  void Arrange(RectBox& box) override;
  float Spacing() const { return _spacing; }

 private:
  bool _vertical = false;
  float _spacing = 0;
  // Left, right, top, bottom.
  Vec4 _padding;
  LayoutAlign _align = LayoutAlign::Start;
  LayoutAlign _alignAcross = LayoutAlign::Centre;
  // Makes each child as thick as the row.
  bool _stretchAcross = false;
  // Sizes the object along the row to what it holds, as a list in a scroll view needs.
  bool _fitContent = false;
};

// Cells of one size, in rows from the top left.
class GridLayout final : public Component, public ILayoutGroup {
 public:
  void Describe(Fields& fields) override;
  void Arrange(RectBox& box) override;

 private:
  Vec2 _cellSize{100, 100};
  Vec2 _spacing;
  Vec4 _padding;
  // 0 fits as many as the width allows.
  int _columns = 0;
  LayoutAlign _align = LayoutAlign::Start;
  // Sizes the object's height to its rows.
  bool _fitContent = false;
};

// Children centred on a circle round the object's centre: from `_startAngle` (degrees clockwise from the top), each
// the same turn from the last, over `_spread` degrees.
class RadialLayout final : public Component, public ILayoutGroup {
 public:
  void Describe(Fields& fields) override;
  void Arrange(RectBox& box) override;
  float Radius() const { return _radius; }

 private:
  float _radius = 150;
  float _startAngle = -60;
  float _spread = 120;
  // Degrees between neighbours, the row centred in the arc; 0 puts the first and last child at the arc's ends.
  float _step = 0;
};

}  // namespace engine
