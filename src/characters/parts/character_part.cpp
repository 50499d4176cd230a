/*
 * Ties one muscle of a puppet to the character that owns it, and keeps the part's own state: its
 * cut-off flag, its wound count and its drag. SetUp must run first, because damage, stuns and
 * cutting go straight through the references it fills. Damage arrives from outside through
 * GetDamage or from a hard knock through the muscle relay and HitObject, and both ways end at the
 * character's damage handler. Disconnect and Reconnect work as a pair on the same muscle, layer
 * and z lock. ActivateBlendShape decides which parts show a wound, and ShowWound finds its place
 * from the collider and the drawn shape.
 */
#include "characters/parts/character_part.h"

#include "characters/character.h"
#include "characters/damage/character_damage_handler.h"
#include "characters/locomotion/custom_character_controller.h"
#include "characters/parts/character_drag.h"
#include "characters/props/character_prop_handler.h"
#include "characters/props/custom_prop.h"
#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/muscle_relay.h"
#include "engine/ragdoll/puppet.h"
#include "engine/render/shape.h"
#include "engine/scene/layers.h"
#include "frame/effects/vfx_factory.h"
#include "world/paint/paint_link.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(CharacterPart);

CharacterPart::CharacterPart() = default;
CharacterPart::~CharacterPart() = default;

void CharacterPart::Describe(Fields& fields) {
  REQUIRED_FIELD(_partType);
  FIELD(PartMaterial);
  FIELD(_hitScanBlocking);
  FIELD(_hitDamage);
  FIELD(_connectedTarget);
  FIELD(_overrideHitFX);
  FIELD(_overrideHitSound);
  FIELD(_disableDetach);
  FIELD(_overrideMeatFX);
  FIELD(_overridedMeatFXName);
  FIELD(_sparkleParticleSystem);
  // Without a name ActivateBlendShape would skip the spray without a word, so the gap is reported
  // when the fields are read.
  fields.Check(!_overrideMeatFX || !_overridedMeatFXName.empty(), "a part that overrides its wound spray names it");
}

void CharacterPart::SetUp(Character& character, Puppet& rig, Ref<frame::IVFXFactory> vfxFactory) {
  _vfxFactory = std::move(vfxFactory);
  _muscleBroadcaster = Self().Get<MuscleRelay>();
  if (!Self().Children().empty()) _child = Self().Children().front()->Get<CharacterPart>();
  _rigidbody = Self().Get<Rigidbody>();
  _collider = Self().Get<Collider>();
  _puppet = &rig;
  _character = &character;
  _muscle = _rigidbody ? rig.MuscleIndexOf(*_rigidbody) : -1;
  // A missing rigidbody and one that is no muscle both end here as -1. The check has to come
  // before the drag is made, which dereferences `_rigidbody`, and Sever and Reconnect later rely
  // on a valid index.
  if (_muscle < 0) throw std::runtime_error("a body part must sit on one of its puppet's muscles");
  _drag = std::make_unique<CharacterDrag>(character, *_rigidbody, Self());
  // Kept off until PlaySparkle switches it on again.
  if (_partType == world::PartType::Head && _sparkleParticleSystem) _sparkleParticleSystem->Self().SetActive(false);
  if (_muscleBroadcaster) {
    _muscleBroadcaster->Collided().Subscribe(_subscriptions, [this](const MuscleCollision& hit) {
      // The impulse must be strictly above ForceToHit, and a relay report without a contact does
      // no damage.
      if (hit.Contact && hit.Impulse > _character->ForceToHit) HitObject(*hit.Contact);
    });
  }
}

void CharacterPart::DisableStep() {
  // The drag is stopped but kept. It is null when the part is disabled before SetUp.
  if (_drag) _drag->Dispose();
}

// 0 stands for a part that no character has set up yet.
uint32_t CharacterPart::CharacterId() const { return _character ? _character->CharacterId() : 0; }

void CharacterPart::GetDamage(world::DamageArgs& args) { _character->DamageHandler().GetDamage(args, *this); }

bool CharacterPart::IsStunned() const { return _character->Locomotion().IsStunned(); }

void CharacterPart::Stun(float power, world::StunType) {
  _character->Locomotion().Stun(power, world::StunType::Default);
}

void CharacterPart::OnBeginDrag(const world::DragArgs& args) {
  if (!_isBlockDrag && _drag) _drag->OnBeginDrag(args);
}

void CharacterPart::OnDrag(const world::DragArgs& args) {
  if (!_isBlockDrag && _drag) _drag->OnDrag(args);
}

void CharacterPart::OnEndDrag(const world::DragArgs& args) {
  if (_isBlockDrag || !_drag) return;
  _drag->OnEndDrag(args);
  _character->OnEndDrag();
}

void CharacterPart::OnPointerDown(const world::DragArgs& args) {
  if (!_isBlockDrag && _drag) _drag->OnPointerDown(args);
}

void CharacterPart::OnPointerUp(const world::DragArgs& args) {
  if (!_isBlockDrag && _drag) _drag->OnPointerUp(args);
}

void CharacterPart::DisableColliders() { _character->DisableColliders(); }
void CharacterPart::EnableColliders() { _character->EnableColliders(); }

bool CharacterPart::PickUp(SceneObject& prop) {
  // An object without a CustomProp is refused here. Otherwise the answer is the hand's own, which
  // is false when it is full or the character may not pick up.
  const Ref<CustomProp> held = prop.Get<CustomProp>();
  return held && _character->PropHandler().PickUp(held);
}

void CharacterPart::Disconnect() {
  if (_disableDetach) return;
  // The flag goes down the whole limb, while the cut, the layer and the z lock are applied to this
  // part alone.
  RecursiveSetDisconnect(true);
  _puppet->Sever(_muscle);
  Self().SetLayer(LayerNamed("DisconnectedPart"));
  const Vec3 velocity = _rigidbody->Velocity();
  _rigidbody->SetVelocity({velocity.x, velocity.y, 0});
  // The lock is added to those already set. With the z speed cleared above and z put to 0 below,
  // the loose part can only move within the play plane.
  _rigidbody->SetLocks(_rigidbody->Locks() | AxisLocks::PositionZ);
  const Vec3 position = Self().Position();
  Self().SetPosition({position.x, position.y, 0});
}

void CharacterPart::Reconnect() {
  if (_disableDetach) return;
  _rigidbody->SetVelocity({});
  _rigidbody->SetAngularVelocity({});
  // Takes away the z lock alone and leaves the others, so the rejoined part can leave the play
  // plane with the rest of the body.
  _rigidbody->SetLocks(_rigidbody->Locks() & ~AxisLocks::PositionZ);
  RecursiveSetDisconnect(false);
  _puppet->Reconnect(_muscle);
  Self().SetLayer(LayerNamed("Ragdoll"));
}

void CharacterPart::RecursiveSetDisconnect(bool status) {
  // Follows the `_child` links, this part included. SetUp takes each link from the first scene
  // child only, so the walk ends where that child is absent or is no part, and parts under later
  // children keep their flag.
  for (CharacterPart* part = this; part; part = part->_child.Get()) part->Disconnected = status;
}

void CharacterPart::PlaySparkle() {
  if (!_sparkleParticleSystem) return;
  _sparkleParticleSystem->Self().SetActive(true);
  _sparkleParticleSystem->Play();
}

void CharacterPart::ActivateBlendShape(world::DamageArgs& args) {
  // For two parts that name each other, the first hit takes both counts from 0 to 1, a second on
  // either takes both to 2, and a third stops here.
  if (!ShowsWounds() || _blendShapeActivateCount > 1) return;
  const std::string& name = _overrideMeatFX ? _overridedMeatFXName : _character->MeatFxName;
  Ref<ParticleSystem> effect;
  if (_vfxFactory && !name.empty() && _vfxFactory->TryGetParticle(name, effect)) {
    // Turns the effect's up axis onto the hit normal, so it sprays away from the surface.
    effect->Self().SetPositionAndRotation(args.HitPoint, FromToRotation(kUp, Normalized(args.Normal)));
    effect->Play();
    _vfxFactory->AutoRelease(name, effect);
  }
  ShowWound(args.HitPoint);
  if (_partType == world::PartType::Head) {
    // Jumps straight to the limit, so a head takes a single wound and spreads none.
    _blendShapeActivateCount = 2;
    return;
  }
  // The first wound shows on both neighbours, spreading onto the second from the side nearest the hit; a second one
  // on either completes it, and then they take no more.
  const Ref<CharacterPart> neighbour = _connectedTarget;
  ++_blendShapeActivateCount;
  if (!neighbour) return;
  if (neighbour->ShowsWounds() && neighbour->_blendShapeActivateCount <= 1) {
    neighbour->ShowWound(args.HitPoint);
  }
  // Counted outside the test above, so a neighbour that is not drawn still uses up its share, and
  // the pair's counts rise together.
  ++neighbour->_blendShapeActivateCount;
}

bool CharacterPart::ShowsWounds() const { return _collider && DrawnShape(); }

void CharacterPart::ShowWound(Vec3 near) {
  const Ref<world::PaintLink> paint = _character ? _character->Painter() : nullptr;
  const Ref<Shape> drawn = DrawnShape();
  if (!paint || !_collider || !drawn) return;
  // On the limb's side toward the player's camera, level with the hit, as a dent in the limb would show: a shot along
  // the play plane strikes a face that the side view sees edge on.
  const Vec3 point = _collider->ClosestPoint({near.x, near.y, _collider->Self().Position().z - kWoundReach});
  // Raised from the collider to the front of the drawn limb, which stands a little proud of it.
  const ShapeInstance shape = drawn->Instance();
  float depth = 0;
  // Half the depth of the turned box along z: each axis adds its half size times the z part of its
  // direction. An unscaled box of 0.2 x 0.6 x 0.2 gives 0.1 when unturned, and about 0.14 when
  // turned 45 degrees about its y axis.
  for (int axis = 0; axis < 3; ++axis) depth += std::abs(shape.Transform[axis].z) * shape.Size[axis] * 0.5f;
  const float front = shape.Transform[3].z - depth;
  // With the drawn front at z -0.10 and the collider point at -0.08 the wound is raised by 0.02. A
  // point already in front of the shape gives 0, and a shape far larger than its collider is held
  // to kMostWoundRaise.
  paint->PaintWound(point, -kForward, &Self(), std::clamp(point.z - front, 0.0f, kMostWoundRaise));
}

Ref<Shape> CharacterPart::DrawnShape() const {
  Ref<Shape> biggest;
  float most = 0;
  for (const Ref<Shape>& shape : Self().GetAll<Shape>()) {
    const Vec3 size = shape->Size();
    // Only a strictly larger volume wins, so the first of two equals stays, and a shape with no
    // volume never counts. With none left the result is null and the part shows no wounds.
    if (!shape->IsEnabled() || size.x * size.y * size.z <= most) continue;
    most = size.x * size.y * size.z;
    biggest = shape;
  }
  return biggest;
}

void CharacterPart::HitObject(const Collision& collision) {
  // Only the first contact is used. A collision that lists none is placed at the part itself, with
  // the collision's own normal.
  const Vec3 point = collision.Contacts.empty() ? Self().Position() : collision.Contacts.front().Point;
  const Vec3 normal = collision.Contacts.empty() ? collision.Normal : collision.Contacts.front().Normal;
  world::DamageArgs args(_hitDamage, collision.Other.As<Object>(), point, world::HitType::HitObject, {}, normal);
  GetDamage(args);
}

std::optional<world::ActionList> CharacterPart::SelectableActions() {
  // Before SetUp there is no owner to ask, so the part offers no menu.
  if (!_character) return std::nullopt;
  return _character->SelectableActions();
}

engine::Ref<engine::SceneObject> CharacterPart::Transform() const {
  if (!_character) return {};
  return _character->Transform();
}

}  // namespace cast
