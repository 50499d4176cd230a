/*
 * Moves an upright capsule by sweeping it through the physics world and writing the resulting
 * position straight to its object. Move leaves the drawn pose and syncs the world, then clears
 * overlaps, steps or slides, looks for ground and reports its hits last. FollowStep later carries
 * the mover by how far its ground point travelled and records the end of the step in _stepped.
 * ShowBetweenSteps draws between the last two such ends, which has to be undone before the
 * position counts as true again. Sweep, Slide, StepAlong and Depenetrate work on the capsule's
 * centre alone; PlaceCentre turns the result into an object position.
 */
#include "engine/physics/character_mover.h"

#include "engine/content/fields.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/queries.h"
#include "engine/scene/layers.h"

namespace engine {
namespace {

// Bounds the work in a corner; what is left of the move after the last pass is dropped.
constexpr int kSlidePasses = 4;
constexpr int kDepenetrationPasses = 4;
// Shorter moves are rounding, and are left undone.
constexpr float kLeastMove = 1e-5f;
// How far past touching an overlap is pushed out, so that the next sweep starts clear.
constexpr float kClearance = 1e-4f;

// Counts the root itself as within, then climbs parent by parent until none is left.
bool IsWithin(const SceneObject& object, const SceneObject& root) {
  for (const SceneObject* at = &object; at; at = at->Parent().Get()) {
    if (at == &root) return true;
  }
  return false;
}

// The nearest solid thing the swept capsule meets.
struct ClosestBlock : btCollisionWorld::ConvexResultCallback {
  explicit ClosestBlock(const CharacterMover& mover) : mover(mover) {}
  // Replaces Bullet's own group and mask test, so layers are judged later, by Blocks. The mover is
  // cast to Collider because untyped pointers are compared and both must name the same base.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer() !=
           static_cast<const Collider*>(&mover);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* collider = PhysicsInside::ColliderOf(result.m_hitCollisionObject, child);
    // Returning the fraction unchanged keeps the sweep as long as it was, so a collider that does
    // not block cannot hide a solid one behind it.
    if (!collider || !mover.Blocks(*collider)) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    other = collider;
    // Despite its name, Bullet gives this point in world space; only the normal may be local and
    // need turning.
    point = FromBullet(result.m_hitPointLocal);
    normal = FromBullet(normalInWorld
                            ? result.m_hitNormalLocal
                            : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal);
    return m_closestHitFraction;
  }
  const CharacterMover& mover;
  Collider* other = nullptr;
  Vec3 point;
  Vec3 normal;
};

// The deepest overlap of the capsule with something solid that does not give way: static, or kinematic. A dynamic
// body is left to the solver, which pushes it off the mover as off a wall.
struct DeepestOverlap : btCollisionWorld::ContactResultCallback {
  DeepestOverlap(const CharacterMover& mover, const btCollisionObject& probe) : mover(mover), probe(probe) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer() !=
           static_cast<const Collider*>(&mover);
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Bullet may hand over the pair in either order, so the probe is looked up before the other
    // side and the sign of the normal are chosen.
    const bool probeIsA = a->getCollisionObject() == &probe;
    const btCollisionObjectWrapper* other = probeIsA ? b : a;
    const auto* collider = static_cast<const Collider*>(other->getCollisionShape()->getUserPointer());
    // Distances are negative in an overlap. With depth at 0.02, a contact at -0.01 is passed over
    // and one at -0.05 becomes the new deepest; at the start, with depth 0, mere touching does not
    // count.
    if (!collider || point.getDistance() >= -depth || !mover.Blocks(*collider)) return 0;
    const Ref<Rigidbody> body = collider->AttachedRigidbody();
    if (body && !body->IsKinematic()) return 0;
    depth = -point.getDistance();
    // Bullet's normal points from the second object toward the first.
    out = FromBullet(point.m_normalWorldOnB) * (probeIsA ? 1.0f : -1.0f);
    return 0;
  }
  const CharacterMover& mover;
  const btCollisionObject& probe;
  float depth = 0;
  Vec3 out;
};

}  // namespace

REGISTER_TYPE(CharacterMover);

CharacterMover::CharacterMover() = default;
CharacterMover::~CharacterMover() = default;

// The capsule's fields come first, since the checks on skin and step offset compare with its
// radius and height.
void CharacterMover::Describe(Fields& fields) {
  CapsuleCollider::Describe(fields);
  fields("skin", _skin);
  fields("slopeLimit", _slopeLimit);
  fields("stepOffset", _stepOffset);
  fields("interpolate", _interpolate);
  fields.Check(!IsTrigger(), "a mover cannot be a trigger");
  fields.Check(Direction() == Axis::Y, "a mover stands along y");
  fields.Check(_skin > 0 && _skin < Radius(), "a mover's skin is thinner than its radius, and more than nothing");
  fields.Check(_slopeLimit >= 0 && _slopeLimit < 90, "a slope limit lies between 0 and 90 degrees");
  fields.Check(_stepOffset >= 0 && _stepOffset < Height(), "a step offset lies between 0 and the mover's height");
}

void CharacterMover::SetSkin(float skin) {
  RefuseNonFinite(skin, "skin");
  if (skin <= 0) throw std::invalid_argument("a mover's skin must be more than nothing");
  _skin = skin;
}

// Stays below 90 degrees, where the cosine reaches zero and IsWalkable would take an upright wall
// for ground.
void CharacterMover::SetSlopeLimit(float degrees) {
  RefuseNonFinite(degrees, "slope limit");
  _slopeLimit = Clamp(degrees, 0, 89.9f);
}

// A negative height becomes 0, which turns stepping off in Move.
void CharacterMover::SetStepOffset(float height) {
  RefuseNonFinite(height, "step offset");
  _stepOffset = std::max(height, 0.0f);
}

// Forgets the ground and the recorded poses, so that enabling again does not carry or draw the
// mover from old places. _drawn goes together with _stepped, because PutBackTruePose reads
// _stepped whenever _drawn is set.
void CharacterMover::DisableStep() {
  CapsuleCollider::DisableStep();
  _ground = {};
  _grounded = false;
  _stepped.reset();
  _drawn.reset();
}

bool CharacterMover::Blocks(const Collider& other) const {
  if (&other == this || !other.IsActiveAndEnabled() || other.IsTrigger()) return false;
  if (!LayersTouching(Self().Layer()).Has(other.Self().Layer()) || IsIgnoringCollision(*this, other)) return false;
  return !IsWithin(other.Self(), Self());
}

// Compares the upward part of a unit normal with the cosine of the limit. At 45 degrees that is
// about 0.707: a 30 degree slope has 0.866 and passes, a 60 degree one has 0.5 and does not.
bool CharacterMover::IsWalkable(Vec3 normal) const { return normal.y >= std::cos(Radians(_slopeLimit)) - kEpsilon; }

Vec3 CharacterMover::CapsuleCentre() const { return Self().ToWorld(Center()); }

// Shifts the object by as much as its centre must move, which keeps the collider's offset from the
// object intact. A zero shift writes no pose.
void CharacterMover::PlaceCentre(Vec3 centre) {
  const Vec3 shift = centre - CapsuleCentre();
  if (LengthSquared(shift) > 0) Self().SetPosition(Self().Position() + shift);
}

// Sweeps with no rotation, so the capsule stays upright however its object is turned. The distance
// returned is up to contact; callers reach one skin further and take the skin off again.
std::optional<CharacterMover::Cast> CharacterMover::Sweep(Vec3 from, Vec3 direction, float distance) const {
  const auto [radius, halfLine] = Scaled(Self().Scale());
  btCapsuleShape shape(radius, 2 * halfLine);
  ClosestBlock closest(*this);
  Physics().World.convexSweepTest(&shape, ToBullet(from, Quat()), ToBullet(from + direction * distance, Quat()),
                                  closest);
  if (!closest.other) return std::nullopt;
  Vec3 normal = Normalized(closest.normal);
  // The normal has to face against the motion, as sliding and the ground test rely on its side.
  if (Dot(normal, direction) > 0) normal = -normal;
  return Cast{closest.other, closest.point, normal, closest.m_closestHitFraction * distance};
}

// Takes the deepest overlap, moves out along its normal and tests again, since leaving one solid
// can press into another. An overlap of 0.05 moves the centre by 0.0501. When the passes run out,
// the last centre is returned as it is.
Vec3 CharacterMover::Depenetrate(Vec3 centre) const {
  const auto [radius, halfLine] = Scaled(Self().Scale());
  btCapsuleShape shape(radius, 2 * halfLine);
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  for (int pass = 0; pass < kDepenetrationPasses; ++pass) {
    probe.setWorldTransform(ToBullet(centre, Quat()));
    DeepestOverlap deepest(*this, probe);
    Physics().World.contactTest(&probe, deepest);
    if (deepest.depth <= 0) break;
    centre += deepest.out * (deepest.depth + kClearance);
  }
  return centre;
}

Vec3 CharacterMover::Slide(Vec3 centre, Vec3 displacement, std::vector<MoverHit>* hits,
                           std::optional<Cast>* ground) const {
  Vec3 remaining = displacement;
  Vec3 lastNormal;
  for (int pass = 0; pass < kSlidePasses; ++pass) {
    const float length = Length(remaining);
    if (length < kLeastMove) break;
    const Vec3 direction = remaining / length;
    // Looks one skin past the end of the move, so that a wall just beyond it still gets its gap.
    const std::optional<Cast> hit = Sweep(centre, direction, length + _skin);
    if (!hit) {
      centre += remaining;
      break;
    }
    // With a skin of 0.02, a move of 1 that meets a wall at 0.52 travels 0.5 and has 0.5 left. A
    // wall already nearer than the skin gives 0, not a step back.
    const float travel = Clamp(hit->Distance - _skin, 0, length);
    centre += direction * travel;
    remaining = direction * (length - travel);
    if (hits)
      hits->push_back(
          {hit->Other, hit->Other->AttachedRigidbody(), hit->Point, hit->Normal, direction, length - travel});
    const bool walkable = IsWalkable(hit->Normal);
    if (walkable && ground) *ground = hit;

    Vec3 slid = ProjectOnPlane(remaining, hit->Normal);
    // Sliding must not climb what is too steep to stand on; the move itself may, as up a ladder.
    if (!walkable && slid.y > std::max(remaining.y, 0.0f)) {
      // Treats the steep face as an upright wall. Moving (1, 0, 0) into a 60 degree face would
      // slide to about (0.25, 0.43, 0), which climbs; against the level part of the normal nothing
      // remains and the slide ends.
      const Vec3 flat = Normalized(WithY(hit->Normal, 0));
      slid = flat == Vec3() ? WithY(slid, std::max(remaining.y, 0.0f)) : ProjectOnPlane(remaining, flat);
    }
    // Caught between two surfaces, it goes along their crease.
    if (lastNormal != Vec3() && Dot(slid, lastNormal) < 0) {
      const Vec3 crease = Normalized(Cross(lastNormal, hit->Normal));
      slid = crease * Dot(slid, crease);
    }
    // Never back against the move: that is how a mover jitters in a corner.
    if (Dot(slid, displacement) <= 0) break;
    remaining = slid;
    lastNormal = hit->Normal;
  }
  return centre;
}

// An empty result means no step is possible and Move slides plainly instead. A position with empty
// ground means the mover got along but has nothing to stand on.
std::optional<Vec3> CharacterMover::StepAlong(Vec3 from, Vec3 along, std::vector<MoverHit>& hits,
                                              std::optional<Cast>& ground) const {
  const std::optional<Cast> above = Sweep(from, kUp, _stepOffset + _skin);
  // A low ceiling shortens the rise: met at 0.12 with a skin of 0.02, it leaves 0.1 of a 0.3 step.
  const float rise = above ? Clamp(above->Distance - _skin, 0, _stepOffset) : _stepOffset;
  Vec3 centre = Slide(from + kUp * rise, along, &hits, nullptr);
  // Goes down no further than it went up; falling is left to the vertical slide in Move.
  const std::optional<Cast> below = Sweep(centre, -kUp, rise + _skin);
  if (!below) {
    ground.reset();
    return centre - kUp * rise;
  }
  centre -= kUp * Clamp(below->Distance - _skin, 0, rise);
  ground = below;
  if (!IsWalkable(below->Normal)) {
    // Landing on a ledge's edge gives a slanted normal; what counts is the face beyond it.
    const std::optional<RaycastHit> face = FaceBelow(below->Point + Normalized(along) * (2 * _skin), rise + _skin);
    const auto [radius, halfLine] = Scaled(Self().Scale());
    // The bottom of the capsule before the step, from which the height of the ledge is measured.
    const float feet = from.y - halfLine - radius;
    if (face && IsWalkable(face->Normal) && face->Point.y <= feet + _stepOffset + kLeastMove) {
      // Only the normal is taken from the face; collider and contact point stay those of the
      // sweep, and Move later rides on them.
      ground->Normal = face->Normal;
    } else if (centre.y > from.y + kLeastMove) {
      return std::nullopt;
    } else {
      ground.reset();
    }
  }
  // The rounded foot slides up an edge a little past the rise: what ends higher than a step is no step.
  if (centre.y > from.y + _stepOffset + kLeastMove) return std::nullopt;
  return centre;
}

// The filter knows layers only, so each hit also goes through Blocks, which leaves out ignored
// pairs and the mover's own children. The ray ends two skins below the point.
std::optional<RaycastHit> CharacterMover::FaceBelow(Vec3 point, float above) const {
  const QueryFilter solid{.Layers = LayersTouching(Self().Layer()), .HitTriggers = false};
  for (const RaycastHit& hit : RaycastAll({point + kUp * above, -kUp}, above + 2 * _skin, solid)) {
    if (Blocks(*hit.Collider)) return hit;
  }
  return std::nullopt;
}

void CharacterMover::Move(Vec3 displacement) {
  RefuseNonFinite(displacement, "move");
  if (!IsActiveAndEnabled()) return;
  PutBackTruePose();
  // Brings the physics world up to date with changed poses before the first sweep asks it
  // anything.
  SystemOf<PhysicsWorld>().Sync();
  const Vec3 start = CapsuleCentre();
  Vec3 centre = Depenetrate(start);
  std::vector<MoverHit> hits;
  std::optional<Cast> ground;

  const Vec3 along = WithY(displacement, 0);
  const Vec3 vertical{0, displacement.y, 0};
  std::optional<Vec3> stepped;
  // _grounded still holds the result of the previous move here, so a mover in the air never steps
  // up.
  if (_stepOffset > 0 && _grounded && displacement.y <= 0 && LengthSquared(along) > kLeastMove * kLeastMove) {
    stepped = StepAlong(centre, along, hits, ground);
    // Hits of an abandoned step belong to a path not taken and must not be reported.
    if (!stepped) hits.clear();
  }
  if (stepped) {
    centre = Slide(*stepped, vertical, &hits, &ground);
  } else {
    centre = Slide(centre, displacement, &hits, &ground);
  }
  // Ending just over ground counts as standing on it, unless the move went up.
  if (!ground && displacement.y <= 0) {
    // A resting mover hovers one skin above its ground, so the probe reaches two.
    const std::optional<Cast> below = Sweep(centre, -kUp, 2 * _skin);
    if (below && IsWalkable(below->Normal)) ground = below;
  }
  centre = Depenetrate(centre);

  _grounded = ground.has_value();
  _groundNormal = ground ? ground->Normal : kUp;
  _ground = ground ? ground->Other : Ref<Collider>();
  if (ground) {
    _groundSeen = ground->Point;
    // The same point is kept in world and in ground space; FollowStep compares the two to see how
    // far the ground went.
    _groundLocal = ground->Other->Self().ToLocal(ground->Point);
  }
  _lastMotion = centre - start;
  PlaceCentre(centre);
  // Handlers run once position and ground are settled, so they read the finished move.
  for (const MoverHit& hit : hits) {
    if (hit.Collider) _hit.Emit(hit);
  }
}

void CharacterMover::FollowStep() {
  const Vec3 start = CapsuleCentre();
  Vec3 centre = start;
  if (_ground && _ground->IsActiveAndEnabled()) {
    // The point is fixed in the ground's own space, so turning ground carries the mover as well as
    // sliding ground.
    const Vec3 seen = _ground->Self().ToWorld(_groundLocal);
    const Vec3 carried = seen - _groundSeen;
    _groundSeen = seen;
    // Ground that jumps further than the mover is wide in one step was put somewhere else, not moved: the mover
    // stays, as a pose written by code is a teleport for a body. An arena that shifts its floor under the hero
    // must not take the hero along.
    const auto [radius, halfLine] = Scaled(Self().Scale());
    if (LengthSquared(carried) > radius * radius) {
      _ground = {};
    } else if (LengthSquared(carried) > kLeastMove * kLeastMove) {
      // Riding slides like a move and stops at walls, but raises no Hit and leaves the ground as
      // it was.
      centre = Slide(centre, carried, nullptr, nullptr);
    }
  }
  centre = Depenetrate(centre);
  PlaceCentre(centre);
  // On the first step there is no earlier end, so both poses are the same and nothing is blended.
  _beforeStep = _stepped.value_or(Self().Position());
  _stepped = Self().Position();
}

bool CharacterMover::StandsAt(Vec3 position) const {
  const Vec3 now = Self().Position();
  return Distance(now, position) <= 1e-5f * std::max(1.0f, Length(position));
}

// Draws only from the recorded end of a step; an object that was moved since stays where it is.
// From x 1 to x 2, a fraction of 0.25 shows 1.25.
void CharacterMover::ShowBetweenSteps(float fraction) {
  if (!_interpolate || !_stepped || !StandsAt(*_stepped)) return;
  Self().SetPosition(LerpUnclamped(_beforeStep, *_stepped, fraction));
  _drawn = Self().Position();
}

void CharacterMover::PutBackTruePose() {
  if (!_drawn) return;
  if (StandsAt(*_drawn)) {
    Self().SetPosition(*_stepped);
  } else {
    // Put somewhere else since it was drawn: that is where it is, and where the next step starts.
    _stepped = _beforeStep = Self().Position();
  }
  _drawn.reset();
}

void CharacterMover::RestoreTruePose() {
  if (_drawn) {
    PutBackTruePose();
  } else if (_stepped && !StandsAt(*_stepped)) {
    // Both ends become the present place, so the next drawing does not sweep across a teleport.
    _stepped = _beforeStep = Self().Position();
  }
}

void PhysicsInside::FollowMovers() {
  // Loops over a copy, so a change to Movers on the way does not upset the iteration.
  for (CharacterMover* mover : std::vector(Movers)) {
    if (mover->IsActiveAndEnabled()) Guarded(mover, [&] { mover->FollowStep(); });
  }
}

}  // namespace engine
