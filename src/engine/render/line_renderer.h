#pragma once

// Lines and trails: ribbons that turn about their length to face the camera, for aim lines, trajectories, tracers
// and blade trails. Both draw unlit, in the scene's haze, sorted by distance with the transparent shapes.

#include <span>
#include <vector>

#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {

class FacingList;

// A line through points. In content:
// {"LineRenderer": {"_points": [[0, 1, 0], [3, 2, 0]], "_width": 0.08, "_colors": ["amber", "red"], "_roundEnds":
// true}}
class LineRenderer : public Component {
 public:
  void Describe(Fields& fields) override;
  void EnableStep() override;
  void DisableStep() override;

  // In world space, or in the object's own space when `_worldSpace` is off.
  void SetPoints(std::span<const Vec3> points) { _points.assign(points.begin(), points.end()); }
  const std::vector<Vec3>& Points() const { return _points; }
  int PointCount() const { return static_cast<int>(_points.size()); }
  // Keeps the first points; new ones start where the last one is, or at the origin.
  void SetPointCount(int count);
  // Ignored outside 0..PointCount().
  void SetPoint(int index, Vec3 point);

  // Multiplies the colours along the line; its alpha fades the whole line.
  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }

  void Collect(FacingList& into) const;

 private:
  std::vector<Vec3> _points;
  float _width = 0.1f;
  // Multiplies the width, from the first point (0) to the last (1) by length along the line.
  Curve _widthOverLength{{{0, 1}}};
  Color _color;
  // Keys spread evenly from the first point to the last; none is white.
  std::vector<Color> _colors;
  bool _roundEnds = false;
  bool _worldSpace = true;
  // How much of the width fades at the edges: a little keeps them smooth, 1 makes a soft glow.
  float _softness = 0.2f;
};

// A ribbon left behind a moving object, whose points fade out over `_time` seconds of game time. While the object
// stands still it leaves nothing new, so the trail shrinks away. In content:
// {"TrailRenderer": {"_time": 0.4, "_width": 0.12, "_colors": ["cream", "amber"], "_widthOverLength": [[0, 1], [1,
// 0]]}}
class TrailRenderer : public Component {
 public:
  void Describe(Fields& fields) override;
  void EnableStep() override;
  void DisableStep() override;

  // Forgets every point and starts again from where the object now is, so that a trail moved somewhere new does not
  // streak from where it was, and begins right where it was put even if it moves off before the next frame.
  void Restart();
  // Points laid so far, the object's own place aside.
  int PointCount() const { return static_cast<int>(_points.size()); }
  // Seconds a point takes to fade: how long the trail outlasts the object's last move.
  float FadeTime() const { return _time; }

  void Collect(FacingList& into) const;

 private:
  struct Point {
    Vec3 Position;
    float Age = 0;
  };
  void Advance(float seconds);

  float _time = 0.5f;
  float _width = 0.1f;
  // Multiplies the width from the object (0) to the tail's end (1), by age.
  Curve _widthOverLength{{{0, 1}, {1, 0}}};
  Color _color;
  // Keys spread evenly from the object to the tail's end, by age; none is white. Alpha also fades with age.
  std::vector<Color> _colors;
  // How far the object moves before another point is laid.
  float _minDistance = 0.05f;
  // While off, no points are added; those there fade as usual.
  bool _emitting = true;
  bool _roundEnds = false;
  float _softness = 0.2f;

  std::vector<Point> _points;
  ActivityHandle _ticking;
};

}  // namespace engine
