#include "sandbox/objects/common_obj.h"

#include "engine/content/fields.h"
#include "engine/physics/collider.h"

namespace sandbox {

REGISTER_TYPE(CommonObj);

namespace {
// What a hard knock deals: enough for anything.
constexpr float kKnockDamage = 999;
// Seconds a dead prop stays, hidden, before it goes.
constexpr float kRemoveDelay = 1;
}  // namespace

void CommonObj::Describe(Fields& fields) {
  AbstractObject::Describe(fields);
  FIELD(_destroyOnCollide);
  FIELD(_forceToDestroy);
  FIELD(_immortal);
  FIELD(_hitScanBlocking);
  FIELD(AcceptAiDamage);
  fields.Check(_forceToDestroy >= 0, "_forceToDestroy may not be negative");
}

void CommonObj::EnableStep() {
  _health.Enable(false);
  _health.OnDied()->Subscribe(*this, [this] { OnDied(); });
}

void CommonObj::DisableStep() { _health.Disable(); }

void CommonObj::GetDamage(world::DamageArgs& args) {
  if (_health.IsDead() || _immortal) return;
  _health.GetDamage(args);
}

void CommonObj::CollisionEnter(const Collision& collision) {
  if (!_destroyOnCollide || glm::length(collision.RelativeVelocity) <= _forceToDestroy) return;
  const Vec3 point = collision.Contacts.empty() ? Self().Position() : collision.Contacts.front().Point;
  _health.Died(world::DamageArgs(kKnockDamage, this, point, world::HitType::HitObject));
}

void CommonObj::OnDied() {
  if (_immortal) return;
  Self().Destroy(kRemoveDelay);
  Self().SetActive(false);
}

}  // namespace sandbox
