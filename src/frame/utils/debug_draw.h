#pragma once

// Lines for looking at what the game tests: casts of attacks, avoidance and rockets, and boxes. They are kept in
// SystemOf<DebugLines>() for their time, for a development view to draw; play never reads them.

#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace frame {

using engine::Color;
using engine::Quat;
using engine::Vec3;

struct Bounds;

class DebugLines final : public engine::Object {
 public:
  struct Line {
    Vec3 From, To;
    Color Color;
    // The real time after which it goes; a line of no duration lasts its frame.
    double Until = 0;
  };

  void Add(Vec3 from, Vec3 to, Color color, float duration);
  // The lines still due, dropping those whose time has passed.
  const std::vector<Line>& Current();

 private:
  std::vector<Line> _lines;
};

inline const Color kMagenta{1, 0, 1, 1};

// `segments` pieces round a circle in the rotation's x-y plane; nothing for no radius or no segments.
void DrawCircle(Vec3 position, Quat rotation, float radius, int segments, Color color, float duration = 0);
// Meridians and parallels of a sphere, at least two of each.
void DrawSphere(Vec3 position, Quat orientation, float radius, Color color, float duration = 0, int segments = 4);
// The box's twelve edges in magenta.
void DrawBounds(const Bounds& bounds, float time = 0);
// A ray from `pos` along `direction` with an arrow head at its tip.
void ForDebug(Vec3 pos, Vec3 direction, float arrowHeadLength = 0.25f, float arrowHeadAngle = 20,
              Color color = Color{1, 1, 1, 1});

// The same lines: there is no separate editor view to draw them in.
inline void ForGizmo(Vec3 pos, Vec3 direction, float arrowHeadLength = 0.25f, float arrowHeadAngle = 20,
                     Color color = Color{1, 1, 1, 1}) {
  ForDebug(pos, direction, arrowHeadLength, arrowHeadAngle, color);
}

}  // namespace frame
