#include "modes/hide_n_seek/hide_n_seek_patrol_area.h"

#include "engine/content/fields.h"

namespace modes::hide_n_seek {

REGISTER_TYPE(HideNSeekPatrolArea);

void HideNSeekPatrolArea::Describe(Fields& fields) {
  FIELD(_isCycle);
  FIELD(PatrolEnemy);
  FIELD(_patrolPoints);
  FIELD(_offsetPoint);
  fields.Check(!_patrolPoints.empty(), "a patrol route needs at least one point, where its seeker starts");
}

Vec3 HideNSeekPatrolArea::WorldPoint(int index) const {
  return Self().ToWorld(_patrolPoints[static_cast<size_t>(index)] + _offsetPoint);
}

Vec3 HideNSeekPatrolArea::GetNextPoint() {
  const int count = PointCount();
  ++_given;
  if (_isCycle) {
    const int point = _lastGiven = _currentPoint;
    _currentPoint = (_currentPoint + 1) % count;
    return WorldPoint(point);
  }
  // Off either end: step back onto it and turn round, so the end is given a second time.
  if (_currentPoint < 0 || _currentPoint >= count) {
    _currentPoint -= _dir;
    _dir = -_dir;
  }
  const int point = _lastGiven = _currentPoint;
  _currentPoint += _dir;
  return WorldPoint(point);
}

}  // namespace modes::hide_n_seek
