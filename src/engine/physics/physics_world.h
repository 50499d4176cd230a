#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/reactive/signal.h"

namespace engine {

// The simulation: one per world, reached by SystemOf<PhysicsWorld>(). It steps in Phase::Simulate by the clock's
// physics step, reports contacts in Phase::Contacts and writes drawn poses in Phase::Interpolate. Everything is
// visited in creation order, so the same start gives the same run.
struct PhysicsInside;

class PhysicsWorld final : public Object {
 public:
  static constexpr float kGravity = -9.81f;

  PhysicsWorld();
  ~PhysicsWorld() override;

  Vec3 Gravity() const { return _gravity; }
  void SetGravity(Vec3 gravity);
  // Each physics step is cut into this many solver steps: more gives stiffer joints and piles.
  int SubSteps() const { return _subSteps; }
  void SetSubSteps(int count);
  int SolverIterations() const { return _iterations; }
  void SetSolverIterations(int count);
  // Fires before each solver step with its length, once the game's poses are in: drives and pins go here.
  const Signal<float>& BeforeSubStep() const { return _beforeSubStep; }

  // A hash of every body's pose and velocity, in creation order.
  uint64_t StateHash() const;
  // Seconds spent inside Bullet's own stepping in the last frame, callbacks excluded.
  double LastFrameStepSeconds() const { return _lastFrameStepSeconds; }
  // What Bullet's solver steps of the last frame had to solve, summed over them: contact manifolds holding a point,
  // their points, and the solver's rows for contacts, friction and joints. Divided by the steps, it tells how much
  // touching a scene does, beside a plain Bullet scene counted the same way.
  struct SolverLoad {
    int Steps = 0;
    int Manifolds = 0;
    int Points = 0;
    int ContactRows = 0;
    int FrictionRows = 0;
    int JointRows = 0;
  };
  const SolverLoad& LastFrameLoad() const { return _lastFrameLoad; }
  int BodyCount() const;

  // Brings Bullet up to date with the scene now, rather than at the next step. Queries do this themselves.
  void Sync();

  // Bullet's side, for engine/physics and engine/ragdoll (see bullet_world.h).
  PhysicsInside& Native() { return *_inside; }

 private:
  void Simulate();
  void Interpolate();
  void RestoreTruePoses();
  void CountLoad(PhysicsInside& inside);

  std::unique_ptr<PhysicsInside> _inside;
  Vec3 _gravity{0, kGravity, 0};
  int _subSteps = 1;
  int _iterations = 10;
  double _lastFrameStepSeconds = 0;
  double _stepSecondsThisFrame = 0;
  SolverLoad _loadThisFrame, _lastFrameLoad;
  int64_t _frameOfSeconds = -1;
  Signal<float> _beforeSubStep;
};

}  // namespace engine
