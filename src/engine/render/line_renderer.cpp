/*
 * Turns lines and trails into strips of points, each with its own width and colour, and hands them
 * to a FacingList. Both renderers are in Scenery's lists while enabled. A line keeps the points it
 * is given, whereas a trail lays and ages its own in Advance, driven by the Presentation phase.
 * Collect only reads the points, so it shows what the last update left.
 */
#include "engine/render/line_renderer.h"

#include "engine/content/fields.h"
#include "engine/render/facing_list.h"
#include "engine/render/scenery.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

REGISTER_TYPE(LineRenderer);
REGISTER_TYPE(TrailRenderer);

void LineRenderer::Describe(Fields& fields) {
  FIELD(_points);
  FIELD(_width);
  FIELD(_widthOverLength);
  FIELD(_color);
  FIELD(_colors);
  FIELD(_roundEnds);
  FIELD(_worldSpace);
  FIELD(_softness);
  fields.Check(_width >= 0, "a line's width cannot be negative");
  fields.Check(_softness >= 0 && _softness <= 1, "softness is within 0..1");
}

void LineRenderer::EnableStep() { SystemOf<Scenery>().Lines.Add(this); }
void LineRenderer::DisableStep() { SystemOf<Scenery>().Lines.Remove(this); }

void LineRenderer::SetPointCount(int count) {
  const Vec3 fill = _points.empty() ? Vec3(0) : _points.back();
  _points.resize(static_cast<size_t>(std::max(count, 0)), fill);
}

void LineRenderer::SetPoint(int index, Vec3 point) {
  if (index >= 0 && index < PointCount()) _points[static_cast<size_t>(index)] = point;
}

void LineRenderer::Collect(FacingList& into) const {
  if (_points.size() < 2 || _width <= 0 || _color.A <= 0) return;
  const Pose frame = _worldSpace ? Pose{} : Self().WorldPose();
  std::vector<float> along(_points.size(), 0);
  // Running length in the points' own space: points at x = 0, 3 and 4 give 0, 3 and 4, so `at`
  // becomes 0, 0.75 and 1 below.
  for (size_t i = 1; i < _points.size(); ++i) along[i] = along[i - 1] + Distance(_points[i - 1], _points[i]);
  // Keeps the division below defined when all the points coincide.
  const float length = std::max(along.back(), kEpsilon);
  std::vector<StripPoint> strip;
  strip.reserve(_points.size());
  for (size_t i = 0; i < _points.size(); ++i) {
    const float at = along[i] / length;
    strip.push_back(
        {frame.ToWorld(_points[i]), _width * _widthOverLength.Evaluate(at), _color * ColorAlong(_colors, at)});
  }
  into.Strip(strip, _roundEnds, _softness);
}

void TrailRenderer::Describe(Fields& fields) {
  FIELD(_time);
  FIELD(_width);
  FIELD(_widthOverLength);
  FIELD(_color);
  FIELD(_colors);
  FIELD(_minDistance);
  FIELD(_emitting);
  FIELD(_roundEnds);
  FIELD(_softness);
  fields.Check(_time > 0, "a trail needs a time above 0 to fade over");
  fields.Check(_width >= 0 && _minDistance >= 0, "a trail's width and point spacing cannot be negative");
  fields.Check(_softness >= 0 && _softness <= 1, "softness is within 0..1");
}

void TrailRenderer::EnableStep() {
  SystemOf<Scenery>().Trails.Add(this);
  // Disabling leaves the old points in place, so they are dropped here, or the trail would streak
  // from where it was last enabled.
  _points.clear();
  _ticking = OnPhase(Phase::Presentation).Subscribe(*this, [this] { Advance(DeltaTime()); });
}

void TrailRenderer::DisableStep() {
  SystemOf<Scenery>().Trails.Remove(this);
  _ticking.Cancel();
}

void TrailRenderer::Restart() {
  _points.clear();
  if (_emitting) _points.push_back({Self().Position(), 0});
}

void TrailRenderer::Advance(float seconds) {
  // Ageing comes first, so a point laid below starts at 0 and is not aged by the update that laid
  // it. Spacing is measured from the newest point still alive; once all have expired, an emitting
  // trail lays the next one at once, even standing still.
  for (Point& point : _points) point.Age += seconds;
  std::erase_if(_points, [this](const Point& point) { return point.Age >= _time; });
  const Vec3 here = Self().Position();
  if (_emitting && (_points.empty() || Distance(_points.back().Position, here) >= _minDistance))
    _points.push_back({here, 0});
}

void TrailRenderer::Collect(FacingList& into) const {
  if (_points.empty() || _width <= 0) return;
  std::vector<StripPoint> strip;
  strip.reserve(_points.size() + 1);
  const auto add = [&](Vec3 position, float age) {
    // With a `_time` of 0.5, an age of 0.25 gives 0.5, and the point keeps half its alpha. The
    // division is why Describe checks that `_time` is above 0.
    const float at = Clamp01(age / _time);
    const Color tint = _color * ColorAlong(_colors, at);
    strip.push_back({position, _width * _widthOverLength.Evaluate(at), tint.WithAlpha(tint.A * (1 - at))});
  };
  // From the object back to the oldest point, so that the width and colour run from the head.
  if (_emitting) add(Self().Position(), 0);
  for (auto point = _points.rbegin(); point != _points.rend(); ++point) add(point->Position, point->Age);
  into.Strip(strip, _roundEnds, _softness);
}

}  // namespace engine
