#pragma once

// Makes a dragged thing stick to what it touches: on a contact with a collider of the right tag, the thing turns
// kinematic, stops colliding with the target, moves onto the contact point on the play plane and rides with it (on a
// character, the animated bone behind the part it touched, every frame). A new drag pulls it off again; collisions
// with the old target come back half a second of real time later, and until then it sticks to nothing.

#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/physics/collision.h"
#include "engine/scene/component.h"

namespace engine {
class Collider;
class Rigidbody;
class SoundClip;
}  // namespace engine

namespace frame {
class IAudioService;
}

namespace world {
class AbstractDraggable;
}

namespace cast {

class Snap : public engine::Component, public engine::ICollisionListener {
 public:
  static constexpr float kRestoreDelay = 0.5f;

  void Describe(engine::Fields& fields) override;
  void LateStep() override;
  void CollisionEnter(const engine::Collision& collision) override;

  // The owner calls it on its start.
  void Init(engine::Ref<frame::IAudioService> audioService);
  bool IsSnapped() const { return _snapped; }
  bool IsSnappedToChar() const { return _snappedToChar; }

 protected:
  virtual void OnDetach() {}
  virtual bool IsValidSnap(const engine::Collision& col) const;
  virtual void SnapToDefault(const engine::Collision& col);
  // Onto the contact, on the play plane.
  void SetTarget(engine::Vec3 point, engine::Vec3 normal);
  // Stops the own colliders from meeting `target` until the restore after a detach.
  void IgnoreWith(engine::Collider& target);

  // The own colliders kept off the target while stuck, and the body that turns kinematic.
  std::vector<engine::Ref<engine::Collider>> _collidersToDeactivate;
  engine::Ref<engine::Rigidbody> _rigidbody;

 private:
  void SnapToCharacter(const engine::Collision& col);
  void Detach();
  engine::Task<> Restore();
  void PlayHere(const engine::Asset<engine::SoundClip>& clip);

  engine::Asset<engine::SoundClip> _attachSound;
  engine::Asset<engine::SoundClip> _detachSound;
  engine::Ref<engine::SceneObject> _model;
  engine::Ref<world::AbstractDraggable> _abstractDraggable;
  bool _rotateOnSnap = false;
  bool _checkRotation = false;
  std::string _tagToCompare = "C4Target";

  bool _snapped = false;
  bool _snappedToChar = false;
  engine::Vec3 _targetPosition{};
  engine::Quat _targetRight{};
  std::vector<engine::Ref<engine::Collider>> _listWithCashedColliders;
  engine::Ref<frame::IAudioService> _audioService;
  bool _hasInterpolait = false;
  engine::Subscription _onBegin;
  // The delayed restores after detaching; a new snap drops those still waiting.
  engine::Lifetime _restores;
};

}  // namespace cast
