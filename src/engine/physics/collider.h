#pragma once

#include <memory>

#include "engine/content/asset.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

struct PhysicsInside;

class Rigidbody;

// How a surface grips and bounces. Two touching colliders average their friction and take the larger bounciness.
struct PhysicsMaterial : DataAsset {
  float Friction = 0.6f;
  float Bounciness = 0;

  void Describe(Fields& fields) override;
};

// A shape that things touch. It lies on the nearest Rigidbody above it (its own object's included); with none it is
// static. A trigger only reports what enters and leaves it. Its object's layer picks what it touches, and the
// object's world scale sizes it. It may also pass through more layers than its own layer does ("passesThrough"):
// passing through all of them makes it a query volume, which rays, sweeps and overlap tests find but which pairs
// with nothing, so it touches nothing, sets off nothing and costs a step nothing.
class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  // The body it moves with, or none for a static collider.
  Ref<Rigidbody> AttachedRigidbody() const;
  bool IsTrigger() const { return _isTrigger; }
  void SetTrigger(bool trigger);
  // For a collider on no body: the group of the figure it belongs to (see Rigidbody::SetGroup), so that it never
  // pairs with that figure's own bodies; 0 for none.
  int Group() const { return _group; }
  void SetGroup(int group);
  // The layers it passes through besides those its layer passes through.
  LayerMask PassesThrough() const { return _passesThrough; }
  bool IsQueryVolume() const { return _passesThrough == LayerMask::All(); }
  // The shape's centre in its object's space.
  Vec3 Center() const { return _center; }
  void SetCenter(Vec3 center);
  const PhysicsMaterial& Material() const;
  void SetMaterial(Asset<PhysicsMaterial> material);

  // The point of the shape nearest to `point`, which is `point` itself when inside.
  Vec3 ClosestPoint(Vec3 point) const;
  bool Contains(Vec3 point) const { return LengthSquared(ClosestPoint(point) - point) <= kEpsilon * kEpsilon; }
  // The volume in world units, for the centre of mass.
  float Volume() const;

  void Describe(Fields& fields) override;
  void CreateStep() override;
  void EnableStep() override;
  void DisableStep() override;
  void PoseChanged() override;
  void AncestryChanged() override;
  void LayerChanged() override;

 protected:
  // The shape in the object's space with `scale` applied, centred on the origin.
  virtual std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const = 0;
  // The same in the object's unscaled space, around the origin: for ClosestPoint and Volume.
  virtual Vec3 ClosestLocal(Vec3 point, Vec3 scale) const = 0;
  virtual float VolumeAt(Vec3 scale) const = 0;
  // The shape has a new size.
  void Reshape();

 private:
  friend class PhysicsWorld;
  friend struct PhysicsInside;
  struct Native;

  bool _isTrigger = false;
  int _group = 0;
  LayerMask _passesThrough;
  Vec3 _center;
  Asset<PhysicsMaterial> _material;
  std::unique_ptr<Native> _native;
};

class BoxCollider final : public Collider {
 public:
  Vec3 Size() const { return _size; }
  void SetSize(Vec3 size);
  void Describe(Fields& fields) override;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
  Vec3 ClosestLocal(Vec3 point, Vec3 scale) const override;
  float VolumeAt(Vec3 scale) const override;

 private:
  Vec3 _size{1};
};

// Scaled by the largest axis of its object's scale.
class SphereCollider final : public Collider {
 public:
  float Radius() const { return _radius; }
  void SetRadius(float radius);
  void Describe(Fields& fields) override;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
  Vec3 ClosestLocal(Vec3 point, Vec3 scale) const override;
  float VolumeAt(Vec3 scale) const override;

 private:
  float _radius = 0.5f;
};

enum class Axis { X, Y, Z };

// A rounded rod along one axis; `height` is its whole length, caps included.
class CapsuleCollider : public Collider {
 public:
  float Radius() const { return _radius; }
  float Height() const { return _height; }
  Axis Direction() const { return _direction; }
  void SetSize(float radius, float height);
  void Describe(Fields& fields) override;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
  Vec3 ClosestLocal(Vec3 point, Vec3 scale) const override;
  float VolumeAt(Vec3 scale) const override;
  // The scaled radius and half the length of the straight part.
  std::pair<float, float> Scaled(Vec3 scale) const;

 private:
  float _radius = 0.5f;
  float _height = 2;
  Axis _direction = Axis::Y;
};

// Stops two colliders touching each other, or lets them touch again. Either may be static.
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
bool IsIgnoringCollision(const Collider& a, const Collider& b);

}  // namespace engine
