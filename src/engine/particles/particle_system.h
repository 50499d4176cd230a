#pragma once

// Sparks, dust and splashes: many short-lived points simulated on the CPU and drawn as tiny instanced shapes, or as
// soft round sprites that face the camera (smoke, glows). They can bounce off the floor plane and off colliders, and
// tell of each hit so that game code can relay it.

#include <deque>
#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/math/random.h"
#include "engine/reactive/signal.h"
#include "engine/render/scenery.h"
#include "engine/render/shape.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace engine {

class Collider;

enum class EmitterShape { Point, Sphere, Cone, Box };
// Shapes are lit rounded boxes; sprites are unlit discs that face the camera and blend.
enum class ParticleLook { Shapes, Sprites };

struct ParticleBurst {
  // Seconds after the start of each cycle.
  float Time = 0;
  int Count = 10;

  void Describe(Fields& fields);
};

// A second pair of start colours that every system naming it takes instead of its own while it is switched on: the
// game's green blood recolours all its sprays at once this way. Content as loaded; whether it is on is asked of
// ParticleSwaps at each emission.
class ParticleColors final : public DataAsset {
 public:
  void Describe(Fields& fields) override;

  Color A;
  Color B;
};

// Whoever owns the switch of a swap (the game's cheats) answers whether it is on.
class IParticleSwapSwitch : public Interface {
 public:
  virtual bool IsSwapped(const ParticleColors& swap) const = 0;
};

// The world's one answerer for colour swaps: SystemOf<ParticleSwaps>(). The owner of the switch sets itself here and
// keeps the state; once it is gone, or while none was set, every system keeps its own colours.
class ParticleSwaps final : public Object {
 public:
  void SetSwitch(Ref<IParticleSwapSwitch> owner) { _owner = owner; }
  bool IsOn(const ParticleColors& swap) const { return _owner && _owner->IsSwapped(swap); }

 private:
  Ref<IParticleSwapSwitch> _owner;
};

// A piece that a burst throws instead of its plain bits: a box of this size and colour, tumbling as it flies.
struct ParticlePiece {
  Vec3 Size{0.1f};
  Color Tint;
  float CornerRadius = 0;
};

struct ParticleHit {
  Vec3 Point;
  // Empty for the floor plane.
  Ref<Collider> Collider;
};

class ParticleSystem : public Component, public ShapeSource, public FacingSource {
 public:
  void Describe(Fields& fields) override;
  void EnableStep() override;
  void DisableStep() override;

  // Starts a cycle from the beginning; a system plays on enable unless `_playOnEnable` is off.
  void Play();
  // Emits no more; the living particles run out their lives.
  void Stop() { _playing = false; }
  // Removes every living particle at once; playing goes on as it was.
  void Clear() { _particles.clear(); }
  void Emit(int count);
  bool IsPlaying() const { return _playing; }
  // One cycle's length in seconds, as the content gives it.
  float Duration() const { return _duration; }
  // Scales the speed of the particles emitted from now on; 1 unless the game changes it.
  float StartSpeedMultiplier() const { return _startSpeedMultiplier; }
  void SetStartSpeedMultiplier(float multiplier) { _startSpeedMultiplier = multiplier; }
  // Scale the size of the particles emitted from now on, along x (a sprite's width on screen, a shape's width and
  // depth) and along y (a sprite's height, a shape's height); 1 unless the game changes them, never below 0.
  Vec2 StartSizeMultiplier() const { return _startSizeMultiplier; }
  void SetStartSizeXMultiplier(float multiplier) { _startSizeMultiplier.x = std::max(0.0f, multiplier); }
  void SetStartSizeYMultiplier(float multiplier) { _startSizeMultiplier.y = std::max(0.0f, multiplier); }
  int Count() const { return static_cast<int>(_particles.size()); }
  // From the next emission on, each particle is one of these pieces, picked at random, at the piece's own size (times
  // the size over life) and colour (times the colour over life); until the system is switched off.
  void SetPieces(std::vector<ParticlePiece> pieces) { _pieces = std::move(pieces); }
  const Signal<ParticleHit>& Collided() const { return _collided; }

  void CollectShapes(ShapeList& into) const override;
  void CollectFacing(FacingList& into) const override;

 private:
  struct Particle {
    Vec3 Position;
    Vec3 Velocity;
    float Age = 0;
    float Life = 1;
    float Size = 0.1f;
    // The start-size multipliers it was born with, along x and y.
    Vec2 Stretch{1};
    Color Tint;
    // Of _pieces, or -1 for a plain bit.
    int Piece = -1;
    Vec3 SpinAxis{0, 0, 1};
  };

  void Advance(float seconds);
  // Where each living particle shows now, with its size and tint; null when it does not show.
  template <class Visit>
  void ForEachShown(Visit visit) const;
  void Move(Particle& particle, float seconds);
  Pose Frame() const;

  // Emission.
  float _rate = 0;
  std::vector<ParticleBurst> _bursts;
  float _duration = 1;
  bool _looping = false;
  bool _playOnEnable = true;
  // A one-shot system destroys its object once it has played and its last particle has died.
  bool _destroyWhenDone = false;
  EmitterShape _shape = EmitterShape::Point;
  float _radius = 0.2f;
  // The cone's half angle, in degrees, about the object's +y.
  float _angle = 25;
  Vec3 _boxSize{1};
  bool _worldSpace = true;
  // Each particle.
  Vec2 _lifetime{0.6f, 1};
  Vec2 _speed{2, 4};
  float _startSpeedMultiplier = 1;
  Vec2 _startSizeMultiplier{1};
  Vec2 _size{0.05f, 0.1f};
  Color _colorA;
  Color _colorB;
  Asset<ParticleColors> _swap;
  // Multiplies the start colour over the particle's life, keys spread evenly.
  std::vector<Color> _colorOverLife;
  // Multiplies the start size over life, 0..1.
  Curve _sizeOverLife{{{0, 1}}};
  float _gravity = 1;
  float _drag = 0;
  float _cornerRadius = 0.5f;
  float _emissive = 0;
  ParticleLook _look = ParticleLook::Shapes;
  // For sprites: how much of the disc fades toward its edge, 0 hard to 1 soft from the centre.
  float _softness = 0.8f;
  // Collision.
  bool _floor = false;
  bool _colliders = false;
  LayerMask _layers = LayerMask::All();
  float _bounce = 0.3f;

  std::vector<ParticlePiece> _pieces;
  std::vector<Particle> _particles;
  Signal<ParticleHit> _collided;
  RandomSource _dice{1};
  float _clock = 0;
  float _owed = 0;
  size_t _nextBurst = 0;
  bool _playing = false;
  bool _played = false;
  // Played and not yet told to PlayedEffects, which hears of it once it first moves on screen.
  bool _unannounced = false;
  ActivityHandle _ticking;
};

// The names of the effects that have shown since the world began, oldest first, the last kRemembered of them:
// SystemOf<PlayedEffects>(). An effect is named by its object: a pooled one after its file ("wound_spray"), one
// inside a template after its place there ("Flash"). One played and put away before it ever moved is not counted,
// as a pool's copies made ahead of need are not.
class PlayedEffects final : public Object {
 public:
  static constexpr size_t kRemembered = 1000;

  void Add(std::string name);
  const std::deque<std::string>& Names() const { return _names; }

 private:
  std::deque<std::string> _names;
};

}  // namespace engine
