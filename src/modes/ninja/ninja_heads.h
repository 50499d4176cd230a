#pragma once

// What the blade mode launches: heads, which split into their pieces with a spray and a cut sound when the blade
// meets them, and bombs, which go off. Both fly on the play plane, their bodies locked to it, while their looks spin
// about a random axis.
//
//   head->Cut(knife.SliceDir());   // the pieces fly apart across the slice; the head is gone 3 s later

#include <vector>

#include "engine/content/asset.h"
#include "engine/content/template.h"
#include "engine/scene/component.h"
#include "modes/ninja/ninja_data.h"

namespace engine {
class AudioSource;
class Collider;
class ParticleSystem;
class Rigidbody;
class SoundClip;
}  // namespace engine

namespace modes::ninja {

// The turn of a launched thing's look: about a random axis, 180 degrees of Euler angles a second along it.
class Spin {
 public:
  // A new random axis: the Euler angles of a random rotation, normalised.
  void Start();
  void Stop() { _spinning = false; }
  // Turns `look` in its own space by this frame's share.
  void Turn(SceneObject& look, float seconds) const;
  Vec3 Axis() const { return _axis; }

 private:
  Vec3 _axis{0};
  bool _spinning = true;
};

class Head final : public Component {
 public:
  static constexpr float kGoneAfter = 3;

  void Describe(Fields& fields) override;
  void StartStep() override { _spin.Start(); }
  void FrameStep() override;

  // Splits the head across `sliceDir` (screen pixels; its length does not matter): the main model goes, the pieces
  // fly apart, the spray and a cut sound play, and the whole head is destroyed 3 s later. A second cut does nothing.
  void Cut(Vec2 sliceDir);
  bool IsCut() const { return _cut; }

  Ref<engine::Rigidbody> Rigidbody2D;

 private:
  std::vector<Asset<SoundClip>> _clips;
  Ref<AudioSource> _source;
  Ref<ParticleSystem> _bloodSprayFX;
  // The pieces' bodies, under the holder, which stays off until the cut.
  std::vector<Ref<engine::Rigidbody>> _parts;
  Ref<SceneObject> _partsHolder;
  // The whole head, with the collider the blade meets: hidden at the cut, so that it is counted once.
  Ref<SceneObject> _mainModel;
  // What spins; within the main model.
  Ref<SceneObject> _look;
  // How hard the pieces are thrown up.
  float _multiplayer1 = 40;
  Spin _spin;
  bool _cut = false;
};

class Bomb final : public Component {
 public:
  static constexpr float kGoneAfter = 4;

  void Describe(Fields& fields) override;
  void StartStep() override { _spin.Start(); }
  void FrameStep() override;

  // Goes off once: its collider is switched off, the blast plays and its look hides; destroyed 4 s later.
  void Explode();
  bool HasExploded() const { return _exploded; }
  // How far the camera jolts when it goes off, in metres.
  float Shake() const { return _shake; }

  Ref<engine::Rigidbody> Rigidbody2D;

 private:
  float _shake = 0;
  Ref<ParticleSystem> _explodeFx;
  Ref<AudioSource> _source;
  Ref<Collider> _collider;
  Ref<SceneObject> _mesh;
  Spin _spin;
  bool _exploded = false;
};

// The head or bomb a collider belongs to, if any.
Ref<Head> HeadOf(const Collider& collider);
Ref<Bomb> BombOf(const Collider& collider);

class IHeadFactory : public Interface {
 public:
  // A new head of that kind under the holder; throws std::out_of_range for a kind the head data lacks.
  virtual Ref<Head> Create(HeadType type) = 0;
  virtual Ref<Bomb> CreateBomb() = 0;
};

// Makes what is launched under one object, "HeadHolder". A later entry of the head data for a kind replaces an earlier
// one.
class HeadFactory final : public Service, public IHeadFactory {
 public:
  explicit HeadFactory(const IHeadData& headData);

  Ref<Head> Create(HeadType type) override;
  Ref<Bomb> CreateBomb() override;
  Ref<SceneObject> Holder() const { return _headParent; }

 private:
  std::map<HeadType, HeadInfo> _heads;
  Template _bomb;
  Ref<SceneObject> _headParent;
};

}  // namespace modes::ninja
