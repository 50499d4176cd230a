/*
 * Keeps the settings of colliders and passes each change on to the physics world at the least cost
 * that covers it. A null _native means the collider is not in that world, and setters then only
 * store their value. Moves and new sizes are merely marked for a later sync, while a trigger
 * change takes the collider out and adds it again. Each shape derives its Bullet shape, closest
 * point and volume from the same scaled sizes, so the three agree.
 */
#include "engine/physics/collider.h"

#include "engine/content/fields.h"
#include "engine/physics/bullet_world.h"

namespace engine {
namespace {

// One shared instance, so that Material can return a reference even when no material is set.
const PhysicsMaterial kDefaultMaterial;

// Ignores signs, so a mirrored scale still gives a positive size: (1, -3, 2) yields 3.
float Largest(Vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// The finite test is needed as well, because NaN is not less than 0 and would pass the second one.
// Zero is allowed.
void CheckSize(float size) {
  RefuseNonFinite(size, "collider size");
  if (size < 0) throw std::invalid_argument("a collider's size cannot be negative");
}

}  // namespace

REGISTER_TYPE(PhysicsMaterial);
REGISTER_TYPE(BoxCollider);
REGISTER_TYPE(SphereCollider);
REGISTER_TYPE(CapsuleCollider);

void PhysicsMaterial::Describe(Fields& fields) {
  fields("friction", Friction);
  fields("bounciness", Bounciness);
  fields.Check(Friction >= 0, "friction cannot be negative");
  fields.Check(Bounciness >= 0 && Bounciness <= 1, "bounciness lies between 0 and 1");
}

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::Describe(Fields& fields) {
  fields("trigger", _isTrigger);
  fields("passesThrough", _passesThrough);
  fields("center", _center);
  fields("material", _material);
}

// A sync looks only at colliders that moved, so each one hears of its moves.
void Collider::CreateStep() { WatchPose(); }

void Collider::EnableStep() { Physics().Add(*this); }

void Collider::PoseChanged() {
  if (_native) Physics().MarkChanged(*this);
}

void Collider::DisableStep() {
  if (_native) Physics().Remove(*this);
}

// A new parent can put the collider under another body, which marking a changed pose would not
// cover.
void Collider::AncestryChanged() {
  if (!_native) return;
  Physics().Reparented = true;
  Physics().Restructure();
  Physics().EveryLayerMoves();
}

// Pairs judged under the old layer are forgotten, so that they are judged anew.
void Collider::LayerChanged() {
  if (!_native) return;
  Physics().ForgetPairs(*this);
  Physics().EveryLayerMoves();
  if (_native->Body) PhysicsInside::NoteSolidLayers(*_native->Body);
}

// The exchange stores the new group in any case; only a real change in the world drops pairs.
void Collider::SetGroup(int group) {
  if (std::exchange(_group, group) != group && _native) Physics().ForgetPairs(*this);
}

// Outside the world there is no recorded body, so the parents are searched instead.
Ref<Rigidbody> Collider::AttachedRigidbody() const {
  if (_native) return _native->Body;
  return Self().GetInParents<Rigidbody>();
}

void Collider::SetTrigger(bool trigger) {
  if (std::exchange(_isTrigger, trigger) == trigger || !_native) return;
  // Solid and trigger colliders live in different Bullet objects.
  Physics().Remove(*this);
  Physics().Add(*this);
}

void Collider::SetCenter(Vec3 center) {
  RefuseNonFinite(center, "collider centre");
  _center = center;
  if (_native) Physics().MarkChanged(*this);
}

const PhysicsMaterial& Collider::Material() const { return _material ? *_material : kDefaultMaterial; }

void Collider::SetMaterial(Asset<PhysicsMaterial> material) { _material = std::move(material); }

// The flag asks for a new shape, where SetCenter gets by with the mark alone.
void Collider::Reshape() {
  if (!_native) return;
  _native->NeedsShape = true;
  Physics().MarkChanged(*this);
}

// Undoes position and rotation but not scale, which is handed on instead: distances then stay in
// world units, and uneven scale cannot distort which point is nearest. A point inside comes back
// as it was.
Vec3 Collider::ClosestPoint(Vec3 point) const {
  RefuseNonFinite(point, "point");
  const Pose& pose = Self().WorldPose();
  const Vec3 centre = pose.ToWorld(_center);
  const Vec3 local = Inverse(pose.Rotation) * (point - centre);
  return centre + pose.Rotation * ClosestLocal(local, pose.Scale);
}

float Collider::Volume() const { return VolumeAt(Self().Scale()); }

void BoxCollider::Describe(Fields& fields) {
  Collider::Describe(fields);
  fields("size", _size);
  fields.Check(_size.x >= 0 && _size.y >= 0 && _size.z >= 0, "a box's size cannot be negative");
}

void BoxCollider::SetSize(Vec3 size) {
  CheckSize(size.x), CheckSize(size.y), CheckSize(size.z);
  _size = size;
  Reshape();
}

// Takes absolute extents, as scale may mirror. If the smallest extent read is 0.02, the margin
// becomes 0.011; from 0.078 up it stays at 0.04.
std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vec3 scale) const {
  auto shape = std::make_unique<btBoxShape>(ToBullet(glm::abs(_size * scale) / 2.0f));
  // Bullet's margin rounds the corners inward; a thin box keeps a thin margin.
  shape->setMargin(
      std::min(0.04f, std::min({shape->getHalfExtentsWithoutMargin().x(), shape->getHalfExtentsWithoutMargin().y(),
                                shape->getHalfExtentsWithoutMargin().z()}) *
                              0.5f +
                          0.001f));
  return shape;
}

// Clamps each axis on its own: with halves of 1, (3, 0.5, -2) becomes (1, 0.5, -1).
Vec3 BoxCollider::ClosestLocal(Vec3 point, Vec3 scale) const {
  const Vec3 half = glm::abs(_size * scale) / 2.0f;
  return glm::clamp(point, -half, half);
}

float BoxCollider::VolumeAt(Vec3 scale) const {
  const Vec3 size = glm::abs(_size * scale);
  return size.x * size.y * size.z;
}

void SphereCollider::Describe(Fields& fields) {
  Collider::Describe(fields);
  fields("radius", _radius);
  fields.Check(_radius >= 0, "a sphere's radius cannot be negative");
}

void SphereCollider::SetRadius(float radius) {
  CheckSize(radius);
  _radius = radius;
  Reshape();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vec3 scale) const {
  return std::make_unique<btSphereShape>(_radius * Largest(scale));
}

// A point at the very centre counts as inside, so a zero vector is never normalized here.
Vec3 SphereCollider::ClosestLocal(Vec3 point, Vec3 scale) const {
  const float radius = _radius * Largest(scale);
  return LengthSquared(point) <= radius * radius ? point : Normalized(point) * radius;
}

float SphereCollider::VolumeAt(Vec3 scale) const {
  const float radius = _radius * Largest(scale);
  return 4.0f / 3.0f * kPi * radius * radius * radius;
}

void CapsuleCollider::Describe(Fields& fields) {
  Collider::Describe(fields);
  fields("radius", _radius);
  fields("height", _height);
  fields("direction", _direction);
  fields.Check(_radius >= 0 && _height >= 0, "a capsule's size cannot be negative");
}

void CapsuleCollider::SetSize(float radius, float height) {
  CheckSize(radius), CheckSize(height);
  _radius = radius;
  _height = height;
  Reshape();
}

std::pair<float, float> CapsuleCollider::Scaled(Vec3 scale) const {
  scale = glm::abs(scale);
  const int along = static_cast<int>(_direction);
  const float across = std::max(scale[(along + 1) % 3], scale[(along + 2) % 3]);
  const float radius = _radius * across;
  return {radius, std::max(0.0f, _height * scale[along] / 2 - radius)};
}

// Bullet measures a capsule's height between the cap centres, hence twice the half line and not
// the full height.
std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vec3 scale) const {
  const auto [radius, halfLine] = Scaled(scale);
  switch (_direction) {
    case Axis::X:
      return std::make_unique<btCapsuleShapeX>(radius, 2 * halfLine);
    case Axis::Y:
      return std::make_unique<btCapsuleShape>(radius, 2 * halfLine);
    case Axis::Z:
      break;
  }
  return std::make_unique<btCapsuleShapeZ>(radius, 2 * halfLine);
}

Vec3 CapsuleCollider::ClosestLocal(Vec3 point, Vec3 scale) const {
  const auto [radius, halfLine] = Scaled(scale);
  const int along = static_cast<int>(_direction);
  Vec3 spine;
  spine[along] = Clamp(point[along], -halfLine, halfLine);
  const Vec3 out = point - spine;
  return LengthSquared(out) <= radius * radius ? point : spine + Normalized(out) * radius;
}

// A cylinder plus two caps that together make one sphere; with no half line only the sphere is
// left.
float CapsuleCollider::VolumeAt(Vec3 scale) const {
  const auto [radius, halfLine] = Scaled(scale);
  return kPi * radius * radius * (2 * halfLine + 4.0f / 3.0f * radius);
}

void IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  PhysicsInside& inside = Physics();
  // The lower slot goes first, so both orders of arguments name the same pair: slots 7 and 3
  // become 3 and 7.
  const PairKey key = a.Id().Slot < b.Id().Slot ? PairKey{a.Id(), b.Id()} : PairKey{b.Id(), a.Id()};
  if (ignore) {
    inside.Ignored.insert(key);
  } else {
    inside.Ignored.erase(key);
  }
  // Pairs already judged under the old setting are dropped for both colliders.
  inside.ForgetPairs(a);
  inside.ForgetPairs(b);
}

bool IsIgnoringCollision(const Collider& a, const Collider& b) {
  // Has to order the key just as IgnoreCollision does, or a stored pair would not be found.
  const PairKey key = a.Id().Slot < b.Id().Slot ? PairKey{a.Id(), b.Id()} : PairKey{b.Id(), a.Id()};
  return Physics().Ignored.contains(key);
}

}  // namespace engine
