#pragma once

// A seeker's beat: the route it walks, in the area's own space, and the seeker the level service spawns for it at
// the route's first point. A cyclic route loops (0, 1, 2, 0, ...); the other kind walks back and forth and gives
// each end twice in a row (0, 1, 2, 2, 1, 0, 0, 1, ...), so a seeker pauses at the ends of its beat.
//
//   "HideNSeekPatrolArea": {"_isCycle": false, "PatrolEnemy": "modes/hide_n_seek/seekers/seeker",
//                           "_patrolPoints": [[0, 0, 0], [6, 0, 0], [6, 0, 4]], "_offsetPoint": [0, 0, 0]}

#include <vector>

#include "engine/content/template.h"
#include "engine/scene/component.h"

namespace modes::hide_n_seek {

using namespace engine;

class HideNSeekPatrolArea final : public Component {
 public:
  void Describe(Fields& fields) override;

  // Where the route starts, in the world: where its seeker is spawned.
  Vec3 StartPoint() const { return WorldPoint(0); }
  // The next point of the route, in the world.
  Vec3 GetNextPoint();
  int PointCount() const { return static_cast<int>(_patrolPoints.size()); }
  // How many points the route has given, and the index of the last one: what the journeys follow.
  int Given() const { return _given; }
  int LastGiven() const { return _lastGiven; }
  bool IsCycle() const { return _isCycle; }

  // The seeker to spawn for this area; none spawns nothing.
  Template PatrolEnemy;

 private:
  Vec3 WorldPoint(int index) const;

  bool _isCycle = true;
  std::vector<Vec3> _patrolPoints;
  Vec3 _offsetPoint;
  int _currentPoint = 0;
  int _dir = 1;
  int _given = 0;
  int _lastGiven = -1;
};

}  // namespace modes::hide_n_seek
