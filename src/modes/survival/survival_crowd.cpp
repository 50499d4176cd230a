/*
 * Moves the enemy crowd and answers hit queries by walking the repository's lists. An unpaused
 * tick with a hero copies the enemy list and notes the positions, steers the enemies that can move
 * and starts attacks, then separates overlapping bodies and sums how far the enemies ended from
 * where they began. Steering, separation and the line query ignore height, while the circle query
 * counts it.
 */
#include "modes/survival/survival_crowd.h"

#include "modes/survival/survival_enemy.h"
#include "modes/survival/survival_hero.h"
#include "modes/survival/survival_pause.h"
#include "modes/survival/survival_repository.h"

namespace modes::survival {

namespace {
// How fast an enemy turns toward the hero: the part of the turn covered per second.
constexpr float kTurnRate = 10;

// The componentwise blend of two rotations, normalised: a cheap turn that never overshoots.
Quat Blend(Quat from, Quat to, float t) {
  // A quaternion and its negation are the same rotation. Flipping the sign on a negative dot makes
  // the blend take the shorter way round and keeps the sum away from zero length.
  if (glm::dot(from, to) < 0) to = -to;
  return Normalized(Quat(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                         from.z + (to.z - from.z) * t));
}
}  // namespace

bool Steer(SurvivalEnemy& enemy, Vec3 target, float targetRadius, float deltaTime) {
  SceneObject& body = enemy.Self();
  const Vec3 position = body.Position();
  const Vec3 way{target.x - position.x, 0, target.z - position.z};
  // Reach is tested from the position before this frame's step. Radii of 0.5 and 0.5 with an
  // attack distance of 1 give 2 units, compared as squares.
  const float reach = enemy.Radius() + targetRadius + enemy.AttackDist();
  const bool inReach = way.x * way.x + way.z * way.z <= reach * reach;
  const float length = Length(way);
  if (length > kEpsilon) {
    const Vec3 direction = way / length;
    // The share of the turn is capped at 1: a frame of 0.02 s covers 0.2 of it, and one of 0.1 s
    // or longer finishes it.
    body.SetPositionAndRotation(position + direction * enemy.Speed() * deltaTime,
                                Blend(body.Rotation(), LookRotation(direction), std::min(1.0f, deltaTime * kTurnRate)));
  }
  return inReach;
}

void Separate(std::span<const Ref<IVervletCollisionBody>> bodies) {
  for (const Ref<IVervletCollisionBody>& one : bodies) {
    if (!one) continue;
    for (const Ref<IVervletCollisionBody>& other : bodies) {
      if (!other || other == one) continue;
      SceneObject& first = one->MainTransform();
      SceneObject& second = other->MainTransform();
      // Positions are read afresh for each pair, because an earlier pair may have moved either
      // body.
      const Vec3 a = first.Position();
      const Vec3 b = second.Position();
      const Vec2 apart{a.x - b.x, a.z - b.z};
      const float squared = apart.x * apart.x + apart.y * apart.y;
      const float reach = one->Radius() + other->Radius();
      if (squared >= reach * reach) continue;
      const float distance = std::sqrt(squared);
      const Vec2 direction = distance > 0 ? apart / distance : Vec2(1, 0);
      // Radii of 1 and 1 with centres 1.5 apart overlap by 0.5, so each movable body gives way by
      // 0.25 and the two just touch. Against a fixed body the movable one moves 0.25 at the first
      // meeting and 0.125 at the second, if nothing else pushes it in between.
      const Vec2 push = direction * (reach - distance) * 0.5f;
      if (one->IsMovable()) first.SetPosition({a.x + push.x, a.y, a.z + push.y});
      if (other->IsMovable()) second.SetPosition({b.x - push.x, b.y, b.z - push.y});
    }
  }
}

int SurvivalPhysicService::SphereCast(Vec3 point, float radius, std::span<Ref<SurvivalEnemy>> buffer) const {
  size_t count = 0;
  for (const Ref<SurvivalEnemy>& enemy : _repository.Enemies()) {
    if (count >= buffer.size()) break;
    if (!enemy) continue;
    const Vec3 at = enemy->Self().Position();
    const float reach = enemy->Radius() + radius;
    const float dx = at.x - point.x;
    const float dz = at.z - point.z;
    // The enemy's height over the ground counts: at a reach of 2, an enemy 1 unit up is found only
    // within about 1.73 units along the floor.
    if (dx * dx + at.y * at.y + dz * dz <= reach * reach) buffer[count++] = enemy;
  }
  return static_cast<int>(count);
}

int SurvivalPhysicService::LineCast(Vec3 first, Vec3 second, float width, std::span<Ref<SurvivalEnemy>> buffer) const {
  const Vec2 u{first.x - second.x, first.z - second.z};
  const float length = Length(u);
  size_t count = 0;
  for (const Ref<SurvivalEnemy>& enemy : _repository.Enemies()) {
    if (count + 1 >= buffer.size()) break;
    if (!enemy || length <= 0) continue;
    const Vec3 at = enemy->Self().Position();
    const Vec2 fromFirst{at.x - first.x, at.z - first.z};
    const Vec2 fromSecond{at.x - second.x, at.z - second.z};
    // `u` points from `second` back to `first`, hence the signs. For a segment from (0, 0) to (10,
    // 0) and an enemy at (4, 3) the dots are -40 and 60, so it lies between the ends, and the
    // cross product of 30 over the length of 10 puts it 3 off the line. The enemy's radius is not
    // added.
    const bool between = glm::dot(fromFirst, u) <= 0 && glm::dot(fromSecond, u) >= 0;
    const float off = std::abs(u.x * fromFirst.y - u.y * fromFirst.x) / length;
    if (between && off <= width) buffer[count++] = enemy;
  }
  return static_cast<int>(count);
}

void SurvivalEnemiesControlService::Tick() {
  _lastStep = 0;
  if (_pauseService.PauseStatus()) return;
  const Ref<SurvivalPlayerScope> hero = _repository.Player();
  if (!hero) return;
  const Vec3 target = hero->Self().Position();
  const float deltaTime = DeltaTime();
  _walk = _repository.Enemies();
  _before.clear();
  // Null enemies get an entry too, so that `_before` and `_walk` share their indices in the last
  // loop.
  for (const Ref<SurvivalEnemy>& enemy : _walk) _before.push_back(enemy ? enemy->Self().Position() : Vec3());
  for (const Ref<SurvivalEnemy>& enemy : _walk) {
    if (!enemy || enemy->IsStunned() || !enemy->IsMoving()) continue;
    if (Steer(*enemy, target, hero->Radius(), deltaTime)) enemy->Attack(*hero);
  }
  Separate(_repository.CollisionBodies());
  for (size_t i = 0; i < _walk.size(); ++i) {
    if (_walk[i]) _lastStep += Distance(_walk[i]->Self().Position(), _before[i]);
  }
}

}  // namespace modes::survival
