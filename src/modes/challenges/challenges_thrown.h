#pragma once

// The character the slingshot throws, and the drag of its limbs.
//
// Loaded, it hangs by its hands in the slingshot's bands and a finger pulls it back by a limb. Thrown, it flies in
// its pose; 0.2 s later it starts listening to its muscles' contacts, and at its first contact with anything but
// another thrown character it goes limp, loses its designated limbs and breaks up to `_canBreakCount` props.

#include <vector>

#include "engine/content/asset.h"
#include "engine/math/math.h"
#include "engine/reactive/signal.h"
#include "engine/scene/component.h"
#include "world/drag/draggable.h"

namespace engine {
class AudioSource;
class Puppet;
class Rigidbody;
class SoundClip;
struct MuscleCollision;
}  // namespace engine

namespace modes::challenges {

using namespace engine;

class ThrowableCharacter;

// A limb that a finger drags by velocity, toward where the finger has moved since the drag began, its x kept between
// -7 and the character's bound and its speed below `_maxDistance`. It is held: driven again every physics step while
// the finger stays down. A second finger on a dragged limb is ignored.
class ChallengesCharDrag final : public Component, public world::IDraggable, public world::IHoldDraggable {
 public:
  static constexpr float kLeftBound = -7;

  void Describe(Fields& fields) override;

  Ref<SceneObject> DraggedObject() const override { return &Self(); }
  void OnBeginDrag(const world::DragArgs& args) override;
  void OnDrag(const world::DragArgs& args) override;
  void OnEndDrag(const world::DragArgs& args) override;

  void SetUp(Vec3 target, float maxDistance, ThrowableCharacter& character);
  // When the drag of this limb ends.
  const Signal<>& OnRelease() const { return _onRelease; }
  bool IsDragged() const { return _dragIsActive; }

 private:
  Vec3 FingerPoint(const world::DragArgs& args) const;
  // The drag's own point: `_transform`, or the body's object.
  Ref<SceneObject> Reference() const;

  float _forceAmount = 500;
  // Unless set, the body's object.
  Ref<SceneObject> _transform;
  Ref<Rigidbody> _rigidbody;
  Ref<ThrowableCharacter> _character;
  Signal<> _onRelease;
  float _selectionDistance = 0;
  Vec3 _originalRigidbodyPos;
  Vec3 _originalScreenTargetPosition;
  bool _dragIsActive = false;
  int _pointerId = 0;
  Vec3 _target;
  float _maxDistance = 10;
};

class ThrowableCharacter final : public Component {
 public:
  static constexpr float kListenDelay = 0.2f;

  void Describe(Fields& fields) override;
  void StartStep() override;

  // Listens to its muscles' contacts from 0.2 s of real time on.
  void SetUpFly();
  // When a drag of one of its limbs ends, and when the keyboard throws.
  const Signal<Ref<ThrowableCharacter>>& OnShoot() const { return _onShoot; }
  // When a drag of one of its limbs begins.
  const Signal<Ref<ThrowableCharacter>>& OnBegin() const { return _onBegin; }
  void RaiseShoot() { _onShoot.Emit(this); }
  void RaiseBegin() { _onBegin.Emit(this); }

  // Every body, the reference body first: the pull is measured from it and the preview starts at it.
  const std::vector<Ref<Rigidbody>>& Rigidbodies() const { return _rigidbodies; }
  const Ref<Puppet>& RagdollRig() const { return _ragdollRig; }
  const Ref<Rigidbody>& LeftHand() const { return _leftHand; }
  const Ref<Rigidbody>& RightHand() const { return _rightHand; }
  bool IsFlying() const { return _flying; }
  bool HasLanded() const { return !_firstCollision; }
  int BreakCount() const { return _currentBreakCount; }

 private:
  void OnMuscleCollided(const MuscleCollision& hit);
  void GoLimp();

  // The bodies whose joints are cut at the first impact, with everything below them.
  std::vector<Ref<Rigidbody>> _breakable;
  std::vector<Ref<Rigidbody>> _rigidbodies;
  std::vector<Ref<ChallengesCharDrag>> _drags;
  Ref<Puppet> _ragdollRig;
  Vec3 _dragTarget;
  float _maxLength = 10;
  Ref<Rigidbody> _leftHand;
  Ref<Rigidbody> _rightHand;
  int _canBreakCount = 1;
  int _currentBreakCount = 0;
  std::vector<Asset<SoundClip>> _clips;
  Ref<AudioSource> _audioSource;
  bool _firstCollision = true;
  bool _flying = false;
  Signal<Ref<ThrowableCharacter>> _onShoot;
  Signal<Ref<ThrowableCharacter>> _onBegin;
};

}  // namespace modes::challenges
