/*
 * Spawns, moves and draws the particles of one emitter. Enabling enters it in the scenery's list
 * for its look and subscribes Advance, which releases the steady rate and the timed bursts through
 * Emit, then ages and moves the particles and drops the expired ones. Positions and velocities are
 * held in the space that Frame gives, so Emit, Move and the drawing have to agree on it.
 * CollectShapes and CollectFacing share ForEachShown, and each answers only for its own look.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/content/fields.h"
#include "engine/physics/queries.h"
#include "engine/render/facing_list.h"
#include "engine/scene/world.h"

namespace engine {

REGISTER_TYPE(ParticleSystem);

namespace {
constexpr float kGravity = 9.81f;
// Degrees a second that a thrown piece tumbles through.
constexpr float kPieceSpin = 540;
// Metres a second toward a surface, below which a touch is resting rather than a hit.
constexpr float kRestingSpeed = 0.3f;
}  // namespace

void ParticleBurst::Describe(Fields& fields) {
  fields("time", Time);
  fields("count", Count);
  fields.Check(Time >= 0 && Count >= 0, "a burst needs a time and a count of at least 0");
}

REGISTER_TYPE(ParticleColors);

void ParticleColors::Describe(Fields& fields) {
  fields("colorA", A);
  // Set before colorB is read, so that data naming only colorA gives a single colour.
  B = A;
  fields("colorB", B);
}

void ParticleSystem::Describe(Fields& fields) {
  FIELD(_rate);
  FIELD(_bursts);
  FIELD(_duration);
  FIELD(_looping);
  FIELD(_playOnEnable);
  FIELD(_destroyWhenDone);
  FIELD(_shape);
  FIELD(_radius);
  FIELD(_angle);
  FIELD(_boxSize);
  FIELD(_worldSpace);
  FIELD(_lifetime);
  FIELD(_speed);
  FIELD(_size);
  FIELD(_colorA);
  _colorB = _colorA;
  FIELD(_colorB);
  FIELD(_swap);
  FIELD(_colorOverLife);
  FIELD(_sizeOverLife);
  FIELD(_gravity);
  FIELD(_drag);
  FIELD(_cornerRadius);
  FIELD(_emissive);
  FIELD(_look);
  FIELD(_softness);
  FIELD(_floor);
  FIELD(_colliders);
  FIELD(_layers);
  FIELD(_bounce);
  fields.Check(_rate >= 0 && _duration > 0, "the rate is at least 0 and the duration above 0");
  fields.Check(_lifetime.x > 0 && _lifetime.y >= _lifetime.x, "lifetimes are a rising range above 0");
  fields.Check(_size.x >= 0 && _size.y >= _size.x && _speed.y >= _speed.x, "sizes and speeds are rising ranges");
  fields.Check(_drag >= 0 && _bounce >= 0 && _bounce <= 1, "drag is at least 0, and bounce within 0..1");
  fields.Check(_softness >= 0 && _softness <= 1, "softness is within 0..1");
}

void ParticleSystem::EnableStep() {
  if (_look == ParticleLook::Sprites) {
    SystemOf<Scenery>().FacingSources.Add(this);
  } else {
    SystemOf<Scenery>().Sources.Add(this);
  }
  // A stream of its own, so that effects never shift the game's dice.
  _dice = RandomSource(Self().Serial() * 0x9E3779B97F4A7C15ull + 1);
  _ticking = OnPhase(Phase::Presentation).Subscribe(*this, [this] { Advance(DeltaTime()); });
  if (_playOnEnable) Play();
}

void ParticleSystem::DisableStep() {
  // Taken out of both lists, whichever look it was added under; the particles themselves are kept,
  // and only the pieces go.
  SystemOf<Scenery>().Sources.Remove(this);
  SystemOf<Scenery>().FacingSources.Remove(this);
  _ticking.Cancel();
  _pieces.clear();
}

// Restarts the clock and the bursts without touching particles still alive. The effect's name is
// reported by the next Advance rather than here.
void ParticleSystem::Play() {
  _playing = _played = _unannounced = true;
  _clock = _owed = 0;
  _nextBurst = 0;
}

// For world space the identity, so that ToLocal and ToWorld change nothing and particles stay
// behind when the emitter moves; otherwise they travel with it.
Pose ParticleSystem::Frame() const { return _worldSpace ? Pose{} : Self().WorldPose(); }

void ParticleSystem::Emit(int count) {
  // Born where the emitter stands, in world or local space.
  const Pose emitter = Self().WorldPose();
  const Pose frame = Frame();
  const bool swapped = _swap && SystemOf<ParticleSwaps>().IsOn(*_swap);
  for (int i = 0; i < count; ++i) {
    Vec3 local, direction = kUp;
    switch (_shape) {
      case EmitterShape::Point:
        direction = _dice.OnUnitSphere();
        break;
      case EmitterShape::Sphere:
        local = _dice.InsideUnitSphere() * _radius;
        direction = Normalized(local);
        // A point at the very centre, as with a radius of 0, has no way outward, so a random one
        // is taken.
        if (LengthSquared(direction) == 0) direction = _dice.OnUnitSphere();
        break;
      case EmitterShape::Cone: {
        // The square root spreads directions nearly evenly over the cone instead of crowding its
        // axis: a draw of 0.25 at 30 degrees gives 15, so a quarter of them fall in the inner
        // half.
        const float spread = Radians(_angle) * std::sqrt(_dice.Value()), turn = _dice.Range(0.0f, 2 * kPi);
        direction = {std::sin(spread) * std::cos(turn), std::cos(spread), std::sin(spread) * std::sin(turn)};
        local = Vec3(direction.x, 0, direction.z) * _radius;
        break;
      }
      case EmitterShape::Box:
        local = Vec3(_dice.Range(-0.5f, 0.5f), _dice.Range(-0.5f, 0.5f), _dice.Range(-0.5f, 0.5f)) * _boxSize;
        break;
    }
    Particle particle;
    const Vec3 worldPoint = emitter.ToWorld(local);
    const Vec3 worldDirection = emitter.Rotation * direction;
    particle.Position = frame.ToLocal(worldPoint);
    particle.Velocity =
        Inverse(frame.Rotation) * worldDirection * (_dice.Range(_speed.x, _speed.y) * _startSpeedMultiplier);
    particle.Life = _dice.Range(_lifetime.x, _lifetime.y);
    particle.Size = _dice.Range(_size.x, _size.y);
    particle.Stretch = _startSizeMultiplier;
    particle.Tint = LerpUnclamped(swapped ? _swap->A : _colorA, swapped ? _swap->B : _colorB, _dice.Value());
    if (!_pieces.empty()) {
      particle.Piece = _dice.Range(0, static_cast<int>(_pieces.size()));
      particle.Tint = _pieces[particle.Piece].Tint;
      particle.SpinAxis = _dice.OnUnitSphere();
    }
    _particles.push_back(particle);
  }
}

void ParticleSystem::Move(Particle& particle, float seconds) {
  const Pose frame = Frame();
  particle.Velocity += Inverse(frame.Rotation) * Vec3(0, -kGravity * _gravity, 0) * seconds;
  // Dividing, rather than subtracting, keeps drag from reversing a particle, however long the
  // frame: a drag of 2 over 0.1 s leaves 1 / 1.2 = 0.83 of the speed.
  particle.Velocity *= 1 / (1 + _drag * seconds);
  const Vec3 from = frame.ToWorld(particle.Position);
  Vec3 to = frame.ToWorld(particle.Position + particle.Velocity * seconds);
  std::optional<ParticleHit> hit;
  Vec3 normal;
  if (_colliders && Distance(from, to) > kEpsilon) {
    QueryFilter filter{_layers, false, 1};
    if (const auto found = Raycast({from, to - from}, Distance(from, to), filter)) {
      hit = ParticleHit{found->Point, found->Collider};
      normal = found->Normal;
    }
  }
  // Only a crossing from above counts, so a particle born under the floor moves on freely, and a
  // collider's hit comes first. From 0.3 to -0.1, t is 0.3 / 0.4 = 0.75 of the way.
  if (!hit && _floor && to.y < 0 && from.y >= 0) {
    const float t = from.y / (from.y - to.y);
    hit = ParticleHit{WithY(from + (to - from) * t, 0), {}};
    normal = kUp;
  }
  if (hit) {
    // Reflected and slowed, resting just off the surface.
    Vec3 velocity = frame.Rotation * particle.Velocity;
    // The speed toward the surface. A drop at 4 with a bounce of 0.5 becomes -4 + 1.5 * 4 = 2
    // upward, then 2 * 0.9 = 1.8; a bounce of 0 leaves only the slide along the surface.
    const float into = -Dot(velocity, normal);
    velocity = (velocity + (1 + _bounce) * into * normal) * (1 - _bounce * 0.2f);
    particle.Velocity = Inverse(frame.Rotation) * velocity;
    to = hit->Point + normal * 1e-3f;
    // A particle that has come to rest on a surface is not hitting it again and again.
    if (into > kRestingSpeed + kGravity * std::abs(_gravity) * seconds) _collided.Emit(*hit);
  }
  particle.Position = frame.ToLocal(to);
}

void ParticleSystem::Advance(float seconds) {
  if (seconds <= 0) return;
  if (_unannounced) {
    _unannounced = false;
    SystemOf<PlayedEffects>().Add(Self().Name());
  }
  if (_playing) {
    _clock += seconds;
    _owed += _rate * seconds;
    // Only whole particles are released and the fraction is carried over: a rate of 30 at 0.02 s
    // owes 0.6, giving none, then one with 0.2 left.
    const int due = static_cast<int>(_owed);
    _owed -= static_cast<float>(due);
    // Bursts are taken in list order, so one listed after a later burst waits for it.
    int count = due;
    while (_nextBurst < _bursts.size() && _bursts[_nextBurst].Time <= _clock) count += _bursts[_nextBurst++].Count;
    Emit(count);
    if (_clock >= _duration) {
      if (_looping) {
        // The overshoot is kept, so loops do not drift: a clock of 1.03 with a duration of 1
        // starts again at 0.03.
        _clock -= _duration;
        _nextBurst = 0;
      } else {
        _playing = false;
      }
    }
  }
  for (Particle& particle : _particles) {
    particle.Age += seconds;
    if (particle.Age < particle.Life) Move(particle, seconds);
  }
  std::erase_if(_particles, [](const Particle& particle) { return particle.Age >= particle.Life; });
  // Not before the first Play, or an emitter waiting to be started would destroy itself at once.
  if (_destroyWhenDone && _played && !_playing && _particles.empty()) Self().Destroy();
}

template <class Visit>
void ParticleSystem::ForEachShown(Visit visit) const {
  const Pose frame = Frame();
  for (const Particle& particle : _particles) {
    const float life = Clamp01(particle.Age / particle.Life);
    const Color tint = _colorOverLife.empty() ? particle.Tint : particle.Tint * ColorAlong(_colorOverLife, life);
    const float size = particle.Size * _sizeOverLife.Evaluate(life);
    // Leaving out zero sizes here also means that CollectShapes can divide by particle.Size.
    if (size > 0 && tint.A > 0 && particle.Stretch.x > 0 && particle.Stretch.y > 0) {
      visit(particle, frame.ToWorld(particle.Position), size, tint);
    }
  }
}

void ParticleSystem::CollectShapes(ShapeList& into) const {
  if (_look != ParticleLook::Shapes) return;
  ForEachShown([&](const Particle& particle, Vec3 position, float size, Color tint) {
    // A bit whose piece went with the last burst's pieces is drawn plain.
    if (particle.Piece < 0 || particle.Piece >= static_cast<int>(_pieces.size())) {
      const Pose pose{position, {}, Vec3(1)};
      const Vec3 extent = size * Vec3(particle.Stretch.x, particle.Stretch.y, particle.Stretch.x);
      const float corner = std::min({extent.x, extent.y}) * _cornerRadius;
      into.Add({ShapeKind::Box, PoseMatrix(pose), extent, corner, {tint, _emissive, 0.2f}, false});
      return;
    }
    const ParticlePiece& piece = _pieces[particle.Piece];
    // Only the size curve's factor, since a piece brings its own dimensions: 0.2 shown at 0.1
    // gives 0.5.
    const float grown = size / particle.Size;
    const Pose pose{position, AngleAxis(particle.Age * kPieceSpin, particle.SpinAxis), Vec3(1)};
    into.Add({ShapeKind::Box,
              PoseMatrix(pose),
              piece.Size * grown * Vec3(particle.Stretch.x, particle.Stretch.y, particle.Stretch.x),
              piece.CornerRadius * grown,
              {tint, _emissive, 0.2f},
              true});
  });
}

void ParticleSystem::CollectFacing(FacingList& into) const {
  if (_look != ParticleLook::Sprites) return;
  ForEachShown([&](const Particle& particle, Vec3 position, float size, Color tint) {
    into.Sprite(position, size * particle.Stretch, tint, _softness);
  });
}

void PlayedEffects::Add(std::string name) {
  _names.push_back(std::move(name));
  // Drops the oldest name past the limit, so the list stays bounded in a long game.
  if (_names.size() > kRemembered) _names.pop_front();
}

}  // namespace engine
