#pragma once

// A walking character's body, moved by the game rather than by forces: a capsule standing up its object's y axis
// that collides and slides along whatever solid it meets, static or moving, and never ends a move inside it.
//
//   mover->Hit().Subscribe(*this, [this](const MoverHit& hit) { Bump(hit); });
//   mover->Move(velocity * Time().PhysicsStep() + gravity);  // in a physics step; it has no gravity of its own
//   if (mover->IsGrounded()) ...
//
// It is a collider without a body: rays and swept shapes find it on its object's layer, bodies bump into it as
// into a wall, and it sets off triggers, also those without a body. Ground it stands on carries it along, and a
// kinematic body that walks into it pushes it aside, after each physics step. Turn its object about y only; turn a
// model below it any way.
//
// Slopes and ladders: a slide never climbs a surface steeper than the slope limit (it slides along it, or down it),
// but the mover goes up such a face when the move itself asks to, so a ladder is a move up against it. A ledge no
// higher than the step offset is stepped onto while moving along the ground.

#include <optional>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/reactive/signal.h"

namespace engine {

// What a move ran into, told in the order met, before Move returns.
struct MoverHit {
  Ref<Collider> Collider;
  // Empty for a static collider.
  Ref<Rigidbody> Body;
  Vec3 Point;
  // Out of the surface, toward the mover.
  Vec3 Normal;
  // The way the mover was going when it hit, unit length.
  Vec3 MoveDirection;
  // How much of the move was left at the hit.
  float MoveLength = 0;
};

class CharacterMover final : public CapsuleCollider {
 public:
  CharacterMover();
  ~CharacterMover() override;

  // The gap kept between the capsule and what it touches.
  float Skin() const { return _skin; }
  void SetSkin(float skin);
  // Degrees from level ground that still count as ground.
  float SlopeLimit() const { return _slopeLimit; }
  void SetSlopeLimit(float degrees);
  // The highest ledge walked onto without a jump.
  float StepOffset() const { return _stepOffset; }
  void SetStepOffset(float height);
  // Whether a frame between physics steps draws it between where the last two steps left it, as bodies are drawn.
  // Frame code then sees the drawn pose; a move starts from the true one.
  bool Interpolates() const { return _interpolate; }
  void SetInterpolate(bool interpolate) { _interpolate = interpolate; }

  // Moves the object by `displacement`, sliding along what is in the way in a few passes, raising Hit for each
  // thing met. A non-finite displacement throws; a mover switched off does not move.
  void Move(Vec3 displacement);
  // Whether the last move touched ground or ended standing on it; a move upward leaves the ground.
  bool IsGrounded() const { return _grounded; }
  // The normal of that ground, up when there is none.
  Vec3 GroundNormal() const { return _groundNormal; }
  // How far the last move took the object.
  Vec3 LastMotion() const { return _lastMotion; }
  const Signal<const MoverHit&>& Hit() const { return _hit; }
  // Whether a move stops at `other`: a solid collider of a layer its own touches, not its own object's or below.
  bool Blocks(const Collider& other) const;

  void Describe(Fields& fields) override;
  void DisableStep() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsInside;

  // The first thing a sweep of the capsule meets.
  struct Cast {
    Ref<Collider> Other;
    Vec3 Point;
    Vec3 Normal;
    float Distance = 0;
  };

  // After each physics step: rides the ground and leaves what a moving body pushed into it.
  void FollowStep();
  // In Phase::Interpolate and in the next frame's Phase::Input. A pose written by anyone else in between is a
  // teleport, and stays.
  void ShowBetweenSteps(float fraction);
  void RestoreTruePose();
  // Back from the drawn pose to the true one, before a move.
  void PutBackTruePose();
  bool StandsAt(Vec3 position) const;
  // Slides the capsule's centre from `from` and returns where it ends. What it meets is added to `hits`, when
  // given, and the last ground met is kept in `ground`.
  Vec3 Slide(Vec3 from, Vec3 displacement, std::vector<MoverHit>* hits, std::optional<Cast>* ground) const;
  // Up by the step offset, along, and down again, for a move along the ground; nothing when it would climb a
  // surface too steep to stand on.
  std::optional<Vec3> StepAlong(Vec3 from, Vec3 along, std::vector<MoverHit>& hits, std::optional<Cast>& ground) const;
  std::optional<Cast> Sweep(Vec3 from, Vec3 direction, float distance) const;
  // The first solid face straight below a point, looking from `above` it.
  std::optional<RaycastHit> FaceBelow(Vec3 point, float above) const;
  // The nearest place to `centre` that overlaps nothing solid that is static or kinematic.
  Vec3 Depenetrate(Vec3 centre) const;
  bool IsWalkable(Vec3 normal) const;
  Vec3 CapsuleCentre() const;
  void PlaceCentre(Vec3 centre);

  float _skin = 0.02f;
  float _slopeLimit = 45;
  float _stepOffset = 0.3f;
  bool _interpolate = true;
  bool _grounded = false;
  Vec3 _groundNormal{0, 1, 0};
  Vec3 _lastMotion;
  // What the mover stands on, and the point of it that carries the mover, in its object's space and where it was
  // last seen in the world.
  Ref<Collider> _ground;
  Vec3 _groundLocal;
  Vec3 _groundSeen;
  // Where the last two steps left the object, and the pose drawn between them.
  std::optional<Vec3> _stepped;
  Vec3 _beforeStep;
  std::optional<Vec3> _drawn;
  Signal<const MoverHit&> _hit;
};

}  // namespace engine
