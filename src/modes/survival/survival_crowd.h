#pragma once

// The crowd's arithmetic: each frame the control service walks every enemy straight at the hero, starts its attack
// when the hero is in reach, and pushes overlapping circles apart; area hits ask the physic service for the enemies
// a circle touches. No physics engine, no spatial partition: squared distances over the lists, one pass a frame.

#include <span>
#include <vector>

#include "engine/container/scope.h"
#include "engine/math/math.h"

namespace modes::survival {

using namespace engine;

class ISurvivalPauseService;
class ISurvivalRepository;
class IVervletCollisionBody;
class SurvivalEnemy;

// Moves and turns one enemy toward `target` over `deltaTime`; true when the target is within its reach, where the
// enemy attacks. A zero way keeps the enemy where it stands, facing as it was.
bool Steer(SurvivalEnemy& enemy, Vec3 target, float targetRadius, float deltaTime);

// Pushes every overlapping pair apart, each pair met from both sides: a movable body gives way by half the overlap,
// a fixed one not at all. Two centres on the very same spot part along +x.
void Separate(std::span<const Ref<IVervletCollisionBody>> bodies);

class ISurvivalPhysicService : public Interface {
 public:
  // The enemies whose circle touches the circle round `point` dropped to the ground, in list order, as many as fit.
  virtual int SphereCast(Vec3 point, float radius, std::span<Ref<SurvivalEnemy>> buffer) const = 0;
  // The enemies within `width` of the segment, on the ground plane, up to one fewer than the buffer holds.
  virtual int LineCast(Vec3 first, Vec3 second, float width, std::span<Ref<SurvivalEnemy>> buffer) const = 0;
};

class SurvivalPhysicService final : public Object, public ISurvivalPhysicService {
 public:
  explicit SurvivalPhysicService(ISurvivalRepository& repository) : _repository(repository) {}

  int SphereCast(Vec3 point, float radius, std::span<Ref<SurvivalEnemy>> buffer) const override;
  int LineCast(Vec3 first, Vec3 second, float width, std::span<Ref<SurvivalEnemy>> buffer) const override;

 private:
  ISurvivalRepository& _repository;
};

class SurvivalEnemiesControlService final : public Service {
 public:
  SurvivalEnemiesControlService(ISurvivalRepository& repository, ISurvivalPauseService& pauseService)
      : _repository(repository), _pauseService(pauseService) {}

  void Tick() override;
  // How far the crowd walked and was pushed in the last frame, all its steps together; 0 while paused.
  float LastStep() const { return _lastStep; }

 private:
  ISurvivalRepository& _repository;
  ISurvivalPauseService& _pauseService;
  // A copy of the enemy list, since an attack may change the list while it is walked.
  std::vector<Ref<SurvivalEnemy>> _walk;
  std::vector<Vec3> _before;
  float _lastStep = 0;
};

}  // namespace modes::survival
