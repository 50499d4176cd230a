/*
 * Carries out what happens to heads and bombs between launch and removal. The factory instantiates
 * both under one holder object, each spins its look every frame, and a hit found through a
 * collider leads back to the component to cut or explode. Both endings follow one pattern: a flag
 * lets them run once, the body is frozen, the look is hidden, effects play, and the object is
 * destroyed after a delay.
 */
#include "modes/ninja/ninja_heads.h"

#include <stdexcept>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"
#include "frame/utils/collections.h"

namespace modes::ninja {

REGISTER_TYPE(Head);
REGISTER_TYPE(Bomb);

namespace {
constexpr float kDegreesPerSecond = 180;
constexpr Vec2 kPitch{0.8f, 1.3f};
// The pieces' push sideways and their spin, as forces over one step.
constexpr float kPieceSideForce = 2;
constexpr float kPieceSpinForce = 200;

// An effect waits switched off under what it belongs to, and plays from its start when switched on.
void Burst(ParticleSystem& effect) {
  effect.Self().SetActive(true);
  effect.Play();
}

// Stops a launched thing where it is: the body goes kinematic and still.
void Hold(engine::Rigidbody& body) {
  // The speeds are cleared while the body is still dynamic, so it carries no motion into its
  // kinematic state.
  body.SetVelocity({});
  body.SetAngularVelocity({});
  body.SetKinematic(true);
}
}  // namespace

void Spin::Start() {
  _axis = Normalized(EulerAngles(Random().Rotation()));
  _spinning = true;
}

void Spin::Turn(SceneObject& look, float seconds) const {
  // Spinning is on by default, so before Start it is the zero axis that keeps the look still.
  if (!_spinning || _axis == Vec3(0)) return;
  // Multiplying on the right applies the turn in the look's own space. For an axis of (0, 1, 0),
  // half a second adds 90 degrees about its up.
  look.SetLocalRotation(look.LocalRotation() * Euler(_axis * (seconds * kDegreesPerSecond)));
}

void Head::Describe(Fields& fields) {
  REQUIRED_FIELD(Rigidbody2D);
  FIELD(_clips);
  REQUIRED_FIELD(_source);
  REQUIRED_FIELD(_bloodSprayFX);
  REQUIRED_FIELD(_parts);
  REQUIRED_FIELD(_partsHolder);
  REQUIRED_FIELD(_mainModel);
  REQUIRED_FIELD(_look);
  FIELD(_multiplayer1);
  fields.Check(!_parts.empty(), "a head splits into pieces");
}

void Head::FrameStep() { _spin.Turn(*_look, Time().Delta()); }

void Head::Cut(Vec2 sliceDir) {
  // Reads the old flag and sets it in one step, so a repeated cut leaves before it touches
  // anything.
  if (std::exchange(_cut, true)) return;
  _spin.Stop();
  _mainModel->SetActive(false);
  // The cut runs along the slice: the holder's up. Pieces lie either side of it along its right, and fly upward.
  Vec3 up = Normalized(Vec3(sliceDir.x, sliceDir.y, 0));
  // A downward slice is flipped to the same line pointing up: (3, -4) normalises to (0.6, -0.8)
  // and becomes (-0.6, 0.8). This keeps the holder from being turned upside down.
  if (up.y < 0) up = {-up.x, -up.y, up.z};
  // A slice of no length has no direction, so the holder keeps the rotation it had.
  if (up != Vec3(0)) _partsHolder->SetRotation(FromToRotation(kUp, up));
  // The holder is turned and switched on before the forces are applied, because each piece's right
  // is read from its turned pose and its body is off until now.
  _partsHolder->SetActive(true);
  Hold(*Rigidbody2D);
  for (const Ref<engine::Rigidbody>& part : _parts) {
    SceneObject& piece = part->Self();
    part->AddForce(piece.Right() * kPieceSideForce + kUp * _multiplayer1);
    // The force acts away from the piece's centre, one unit up and one back, which is what makes
    // it tumble.
    part->AddForceAtPosition(piece.Right() * kPieceSpinForce, piece.Position() + piece.Up() - kForward);
  }
  Burst(*_bloodSprayFX);
  _source->SetPitch(Random().Range(kPitch.x, kPitch.y));
  // Clips are optional in content; a head without them is cut silently.
  if (!_clips.empty()) _source->Play(frame::GetRandom(_clips, "_clips"));
  // The delay leaves the pieces, spray and sound time to play out, since destroying the head takes
  // its children with it.
  Self().Destroy(kGoneAfter);
}

void Bomb::Describe(Fields& fields) {
  REQUIRED_FIELD(Rigidbody2D);
  REQUIRED_FIELD(_explodeFx);
  REQUIRED_FIELD(_source);
  REQUIRED_FIELD(_collider);
  REQUIRED_FIELD(_mesh);
  fields.Required("shake", _shake);
  fields.Check(_shake >= 0 && _shake <= 2, "a bomb's shake is how far the camera jolts, from 0 to 2 metres");
}

void Bomb::FrameStep() { _spin.Turn(*_mesh, Time().Delta()); }

void Bomb::Explode() {
  if (std::exchange(_exploded, true)) return;
  // Switched off first, so the blade cannot meet the bomb again while the blast plays.
  _collider->SetEnabled(false);
  Burst(*_explodeFx);
  Hold(*Rigidbody2D);
  _mesh->SetActive(false);
  _source->Play();
  Self().Destroy(kGoneAfter);
  _spin.Stop();
}

// The search goes through the body, so the collider may sit on a child, but the Head has to be on
// the same object as its rigidbody.
Ref<Head> HeadOf(const Collider& collider) {
  const Ref<engine::Rigidbody> body = collider.AttachedRigidbody();
  return body ? body->Self().Get<Head>() : Ref<Head>();
}

Ref<Bomb> BombOf(const Collider& collider) {
  const Ref<engine::Rigidbody> body = collider.AttachedRigidbody();
  return body ? body->Self().Get<Bomb>() : Ref<Bomb>();
}

// Copies the entries into a map by kind, and makes the holder once, for everything this factory
// creates.
HeadFactory::HeadFactory(const IHeadData& headData)
    : _bomb(headData.Bomb), _headParent(SceneObject::Create("HeadHolder")) {
  for (const HeadInfo& info : headData.HeadInfos) _heads.insert_or_assign(info.HeadType, info);
}

Ref<Head> HeadFactory::Create(HeadType type) {
  const auto found = _heads.find(type);
  if (found == _heads.end()) throw std::out_of_range(fmt::format("the head data has no {} head", EnumName(type)));
  return found->second.HeadPrefab.Instantiate<Head>({.Parent = _headParent});
}

Ref<Bomb> HeadFactory::CreateBomb() { return _bomb.Instantiate<Bomb>({.Parent = _headParent}); }

}  // namespace modes::ninja
