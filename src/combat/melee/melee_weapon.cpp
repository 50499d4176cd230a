/*
 * Makes a held weapon hurt what it strikes, and keeps it within a depth band and squared to the
 * view. StartStep maps each collider to the handle's or the blade's data, and a collision looks up
 * that map to decide whether the blow counts and how much it does. A blow on a character may also
 * leave paint on the nearest surface. While the stabber holds something, dragging is blocked and
 * the depth limit rests.
 */
#include "combat/melee/melee_weapon.h"

#include <algorithm>

#include "combat/stabbing/stabber.h"
#include "engine/content/fields.h"
#include "engine/paint/decal_style.h"
#include "engine/paint/decals.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"
#include "engine/tasks/task.h"
#include "world/damage/char_provider.h"
#include "world/drag/drag_behaviours.h"

namespace cast {

REGISTER_TYPE(MeleeWeapon);

void MeleePartData::Describe(Fields& fields) {
  FIELD(Damage);
  FIELD(VelocityToDamage);
  FIELD(MeleeDamageType);
  fields.Check(Damage >= 0 && VelocityToDamage >= 0, "a strike's damage and speed may not be negative");
}

void MeleeWeapon::Describe(Fields& fields) {
  Weapon::Describe(fields);
  FIELD(_zBounding);
  FIELD(_onCollisionDamage);
  FIELD(_handle);
  FIELD(_blade);
  FIELD(_handleData);
  FIELD(_bladeData);
  FIELD(Paintables);
  FIELD(_paint);
  FIELD(_stabber);
  // PaintBlade dereferences _paint without a test and relies on this check.
  fields.Check(Paintables.empty() || _paint != nullptr, "a melee weapon with paint surfaces needs its \"_paint\"");
  fields.Check(_zBounding >= 0, "the depth band's half-width may not be negative");
}

void MeleeWeapon::CreateStep() { Rigidbody = Self().Get<engine::Rigidbody>(); }

void MeleeWeapon::StartStep() {
  // The entries point at the weapon's own data members instead of copying them. The handle is
  // mapped first, so a collider listed in both parts counts as handle.
  _damageTypes.clear();
  const auto map = [this](const std::vector<Ref<engine::Collider>>& colliders, const MeleePartData& data) {
    for (const Ref<engine::Collider>& collider : colliders) {
      if (!PartOf(collider.Get())) _damageTypes.emplace_back(collider, &data);
    }
  };
  map(_handle, _handleData);
  map(_blade, _bladeData);
  // Squared to the view again once its last stab is over.
  if (_stabber) {
    _stabber->UnStabbed().Subscribe(*this, [this] {
      if (!_stabber->IsStabbing()) FixRotation();
    });
  }
}

void MeleeWeapon::EnableStep() {
  Weapon::EnableStep();
  if (const Ref<MultiTouchDrag> drag = Drag().As<MultiTouchDrag>()) drag->Enable();
  // Old subscriptions end first, so enabling the weapon again does not square it twice for one
  // grab.
  _dragEvents.EndActivities();
  if (!Drag()) return;
  Drag()->OnBegin().Subscribe(_dragEvents, [this] { FixRotation(); });
  Drag()->OnRelease().Subscribe(_dragEvents, [this] { FixRotation(); });
}

void MeleeWeapon::DisableStep() {
  Weapon::DisableStep();
  _dragEvents.EndActivities();
  if (const Ref<MultiTouchDrag> drag = Drag().As<MultiTouchDrag>()) drag->Disable();
}

void MeleeWeapon::FrameStep() {
  const bool stuck = _stabber && _stabber->IsStabbing();
  if (Drag()) stuck ? Drag()->BlockDrag() : Drag()->UnBlockDrag();
  // A stuck weapon is left at the depth where the stab holds it.
  if (stuck) return;
  Vec3 position = Self().Position();
  if (std::abs(position.z) > _zBounding) {
    // With a half-width of 0.5, a depth of 0.8 becomes 0.5 and -0.3 is left alone. A half-width of
    // 0 pins the weapon to the zero plane.
    position.z = std::clamp(position.z, -_zBounding, _zBounding);
    Self().SetPosition(position);
  }
}

void MeleeWeapon::FixRotation() {
  // Leftover spin would turn the weapon away again right after it was squared.
  if (Rigidbody) Rigidbody->SetAngularVelocity(Vec3(0));
  const Vec3 target = Drag() && Drag()->IsFlipped ? kForward : -kForward;
  // The turn that carries the right axis onto the target is applied on top of the present
  // rotation. Flipping the drag reverses the side shown.
  Self().SetRotation(FromToRotation(Self().Right(), target) * Self().Rotation());
}

void MeleeWeapon::CollisionEnter(const Collision& collision) {
  if (!_onCollisionDamage || !collision.Other) return;
  Ref<IDamagable> damagable = collision.Other->Self().Get<IDamagable>();
  // The struck collider's own receiver comes first, and its rigidbody's is the fallback.
  if (!damagable && collision.OtherBody) damagable = collision.OtherBody->Self().Get<IDamagable>();
  if (damagable) DamageToDamagable(collision, *damagable);
}

void MeleeWeapon::DamageToDamagable(const Collision& collision, IDamagable& damagable) {
  const MeleePartData* part = PartOf(collision.This.Get());
  // Speed is a threshold and not a factor: with a limit of 5, a blow at 5 does nothing and one at
  // 5.1 does the part's full damage. Colliders in neither list do no harm.
  if (!part || Length(collision.RelativeVelocity) <= part->VelocityToDamage) return;
  world::MeleeCustomData& details =
      world::MeleeCustomData::GetOne(this, NameKey(), true, true, true, false, part->MeleeDamageType, collision.Other);
  // A collision may carry no contacts, in which case the weapon's position and the collision's
  // overall normal serve.
  const Vec3 point = collision.Contacts.empty() ? Self().Position() : collision.Contacts.front().Point;
  const Vec3 normal = collision.Contacts.empty() ? collision.Normal : collision.Contacts.front().Normal;
  DamageArgs args(part->Damage, this, point, world::HitType::Melee, {}, normal, world::DamageType::Default, &details);
  // Given back however the receiver ends, so a slip in it costs no record of the pool.
  const Finally giveBack([&details] { details.Release(); });
  damagable.GetDamage(args);
  // The contact's normal points into the weapon; the splat faces out of it.
  if (_paintEnabled && dynamic_cast<world::ICharProvider*>(&damagable)) PaintBlade(point, -normal);
}

void MeleeWeapon::PaintBlade(Vec3 point, Vec3 normal) {
  const auto nearest = std::ranges::min_element(Paintables, {}, [point](const Ref<SceneObject>& surface) {
    // An empty entry counts as infinitely far, so it can win only when there is no real surface,
    // which the next check catches.
    return surface ? Distance(surface->Position(), point) : kInfinity;
  });
  if (nearest == Paintables.end() || !*nearest) return;
  SystemOf<Decals>().Paint(*_paint, point, normal, *nearest);
}

// Null means that the collider belongs to neither part. StartStep also uses this while filling the
// map, to skip colliders already entered.
const MeleePartData* MeleeWeapon::PartOf(const engine::Collider* collider) const {
  if (!collider) return nullptr;
  const auto found =
      std::ranges::find_if(_damageTypes, [collider](const auto& entry) { return entry.first.Get() == collider; });
  return found == _damageTypes.end() ? nullptr : found->second;
}

}  // namespace cast
