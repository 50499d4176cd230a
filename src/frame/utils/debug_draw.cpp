/*
 * Turns shapes into timed line segments in the one shared DebugLines store. The draw functions
 * only add lines; expired ones are removed when Current is called.
 */
#include "frame/utils/debug_draw.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/world.h"
#include "frame/utils/scene_queries.h"

namespace frame {

using namespace engine;

void DebugLines::Add(Vec3 from, Vec3 to, engine::Color color, float duration) {
  _lines.push_back({from, to, color, Time().Now(TimeBase::Real) + duration});
}

const std::vector<DebugLines::Line>& DebugLines::Current() {
  const double now = Time().Now(TimeBase::Real);
  // The strict comparison keeps a line of zero duration while the clock still reads the time it
  // was added.
  std::erase_if(_lines, [now](const Line& line) { return line.Until < now; });
  return _lines;
}

void DrawCircle(Vec3 position, Quat rotation, float radius, int segments, engine::Color color, float duration) {
  if (radius <= 0 || segments <= 0) return;
  DebugLines& lines = SystemOf<DebugLines>();
  const auto point = [&](int i) {
    const float angle = Radians(static_cast<float>(i) * 360.0f / static_cast<float>(segments));
    return rotation * Vec3(std::cos(angle) * radius, std::sin(angle) * radius, 0) + position;
  };
  // The last piece ends at point(segments), a full 360 degrees, which closes the ring. Four
  // segments join 0, 90, 180, 270 and 360 degrees.
  for (int i = 0; i < segments; ++i) lines.Add(point(i), point(i + 1), color, duration);
}

void DrawSphere(Vec3 position, Quat orientation, float radius, engine::Color color, float duration, int segments) {
  const int s = std::max(segments, 2);
  const Vec3 up = orientation * kUp;
  for (int i = 0; i < s; ++i) {
    // Each meridian is a full circle, so half a turn covers the sphere; a step at 180 degrees
    // would repeat the first. Four segments give 0, 45, 90 and 135 degrees.
    const Quat meridian = orientation * AngleAxis(static_cast<float>(i) * 180.0f / static_cast<float>(s), kUp);
    DrawCircle(position, meridian, radius, 2 * s, color, duration);
  }
  // Starts at 1 and stops before s because a parallel at either pole has no radius. For s = 4 the
  // heights are about 0.71, 0 and -0.71 of the radius; for s = 2 only the equator is drawn.
  for (int i = 1; i < s; ++i) {
    const float angle = Radians(static_cast<float>(i) * 180.0f / static_cast<float>(s));
    DrawCircle(position + up * std::cos(angle) * radius, orientation * AngleAxis(90, kRight), std::sin(angle) * radius,
               2 * s, color, duration);
  }
}

void DrawBounds(const Bounds& bounds, float time) {
  DebugLines& lines = SystemOf<DebugLines>();
  const Vec3 min = bounds.Min(), max = bounds.Max();
  const auto corner = [&](int i) { return Vec3(i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z); };
  // Corners one bit apart share an edge.
  for (int i = 0; i < 8; ++i) {
    for (const int bit : {1, 2, 4}) {
      // Drawing only from the corner whose bit is clear adds each edge once: corner 5 has just bit
      // 2 clear, giving edge 5 to 7.
      if ((i & bit) == 0) lines.Add(corner(i), corner(i | bit), kMagenta, time);
    }
  }
}

void ForDebug(Vec3 pos, Vec3 direction, float arrowHeadLength, float arrowHeadAngle, engine::Color color) {
  DebugLines& lines = SystemOf<DebugLines>();
  const Vec3 tip = pos + direction;
  lines.Add(pos, tip, color, 0);
  const Quat look = LookRotation(direction);
  // Turns near 180 degrees point the strokes back from the tip; the default 20 gives 200 and 160.
  for (const float turn : {180 + arrowHeadAngle, 180 - arrowHeadAngle})
    lines.Add(tip, tip + look * AngleAxis(turn, kUp) * kForward * arrowHeadLength, color, 0);
}

}  // namespace frame
